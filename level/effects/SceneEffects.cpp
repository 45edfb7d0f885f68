/*
 * Small components that change one visual property of their own object: texture offset, position,
 * sorting order, mesh shape or texture coordinates. Those that work over time fetch their material
 * or mesh once in Start or Awake and do nothing in Update if there was none.
 */
#include "level/effects/SceneEffects.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "level/tiles/MapTileMono.h"

namespace level {

namespace {
constexpr std::string_view kMainTexSt = "_MainTex_ST";

std::shared_ptr<engine::Mesh> MeshOf(engine::Component& component) {
    auto* filter = component.GetComponent<engine::MeshFilter>();
    return filter != nullptr ? filter->mesh() : nullptr;
}
}  // namespace

void UVScroll::Start() {
    if (auto* renderer = GetComponent<engine::Renderer>()) _material = renderer->material();
}

// Only the offset in z and w is replaced; the tiling in x and y is carried over, or is 1 when the
// material lacks the property.
void UVScroll::Update() {
    if (!_material) return;
    engine::Vector4 st = _material->HasProperty(kMainTexSt) ? _material->GetVector(kMainTexSt)
                                                            : engine::Vector4{1.0f, 1.0f, 0.0f, 0.0f};
    const float step = scrollSpeed * engine::Time::deltaTime();
    if (horizontal) {
        scrollHorizontal += step;
        // The offset is written before the counter wraps: 0.75 plus a step of 0.25 writes 1.0,
        // then the counter restarts at 0, which looks the same on a repeating texture.
        st.z = scrollHorizontal;
        if (scrollHorizontal >= 1.0f) scrollHorizontal = 0.0f;
    }
    if (vertical) {
        scrollVertical += step;
        st.w = scrollVertical;
        if (scrollVertical >= 1.0f) scrollVertical = 0.0f;
    }
    if (horizontal || vertical) _material->SetVector(kMainTexSt, st);
}

void SetHeight::Start() {
    if (!ground) return;
    engine::RaycastHit hit;
    // The ray starts 100 above `ground` and is 1000 long, so it reaches 900 below it. The mask
    // admits the ground layer alone; without a hit the object stays where it is.
    if (engine::Physics::Raycast(ground->position() + engine::Vector3{0.0f, 100.0f, 0.0f},
                                 engine::Vector3::down, hit, 1000.0f, 1u << MapTileMono::kGroundLayer)) {
        transform().SetPosition(hit.point);
    }
}

void SetSortOrder::Apply() {
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->sortingOrder = sortOrder;
}

void SetSortOrder::Start() {
    Apply();
}

// Applied again each frame, so a changed sortOrder takes effect and other writes to the renderer
// are overridden.
void SetSortOrder::Update() {
    Apply();
}

void Skew::Awake() {
    _mesh = MeshOf(*this);
    if (_mesh) _startVerts = _mesh->vertices();
}

void Skew::Update() {
    if (!doSkew || !_mesh) return;
    engine::Log::Info("Skewed");
    // Starting from the Awake copy keeps the shear from adding up over frames. With skewDirection
    // (0.2, 0, 0) a vertex at y 0.5 moves 0.1 along x and one at y 0 stays. Clearing doSkew leaves
    // the last shape.
    std::vector<engine::Vector3> moved = _startVerts;
    for (engine::Vector3& v : moved) v = v + skewDirection * v.y;
    _mesh->SetVertices(std::move(moved));
    _mesh->RecalculateBounds();
    _mesh->RecalculateNormals();
}

void UVFinder::findUVS() {
    const std::shared_ptr<engine::Mesh> mesh = MeshOf(*this);
    if (!mesh) return;
    originalUVs = mesh->uv();
    for (std::size_t i = 0; i < originalUVs.size(); ++i) {
        std::ostringstream line;
        line << "i: " << i << " | (" << originalUVs[i].x << ", " << originalUVs[i].y << ")";
        engine::Log::Info(line.str());
    }
    // foundUVs starts as a copy to be edited and then written by TestUpdatedUVs; originalUVs keeps
    // what was read.
    foundUVs = originalUVs;
}

void UVFinder::TestUpdatedUVs() {
    const std::shared_ptr<engine::Mesh> mesh = MeshOf(*this);
    if (mesh && !foundUVs.empty()) mesh->SetUVs(foundUVs);
}

}  // namespace level
