/*
 * Turns one cell's data into what stands on screen: ground texture, water, fences, object marker,
 * painted paths and highlight. SetTile fills tileData and edges first, because the water and fence
 * helpers it then calls read them. Later changes of ground kind arrive through InstantChange and
 * TransitionChange, and both end in ShowGroundKind. Heights are not stored but measured by
 * ProbeGround, a ray cast that turns the ground block's collider on and off around itself.
 */
#include "level/tiles/MapTileMono.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "level/tiles/SpriteScaler.h"
#include "level/tiles/VertHandler.h"
#include "puzzle/types/GroundKinds.h"

namespace level {

namespace {
using Assets::Scripts::WumpetCommon::ThingTypes::GroundKindOf;
using Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes;
using Assets::Scripts::WumpetCommon::ThingTypes::kGroundModelCount;
using engine::Color;
using engine::Vector3;

// A probe starts 100 above the given point and runs 1000 down, so it reaches ground up to 900
// below that point.
constexpr float kProbeHeight = 100.0f;
constexpr float kProbeLength = 1000.0f;
constexpr unsigned kGroundMask = 1u << MapTileMono::kGroundLayer;
constexpr int kTopFaceFirstVertex = 20;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Compares a squared length with a tiny limit, so rounding leftovers still count as clear. Opaque
// black gives 1 and does not.
bool IsClear(const Color& color) {
    return color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < 1e-10f;
}
}  // namespace

// hitPoint is written only on a hit, so callers must look at the result first. The collider ends
// up off whatever its state was before. Without a ground block the cast still runs, against
// whatever else the mask lets in.
bool MapTileMono::ProbeGround(const Vector3& point, unsigned layerMask, Vector3& hitPoint) {
    engine::MeshCollider* collider = groundCube ? groundCube->GetComponent<engine::MeshCollider>() : nullptr;
    if (collider != nullptr) collider->SetEnabled(true);
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(point + Vector3{0.0f, kProbeHeight, 0.0f}, Vector3::down, hit,
                                                kProbeLength, layerMask);
    if (collider != nullptr) collider->SetEnabled(false);
    if (found) hitPoint = hit.point;
    return found;
}

Vector3 MapTileMono::GetHeightAboveTile() {
    Vector3 point;
    if (!groundCube || !ProbeGround(groundCube->transform().position(), kGroundMask, point))
        return Vector3::zero;
    return point + Vector3{0.0f, 0.1f, 0.0f};
}

float MapTileMono::GetHeightAboveTile(const engine::Transform& fromPoint) {
    Vector3 point;
    return ProbeGround(fromPoint.position(), kGroundMask, point) ? point.y : 0.0f;
}

Vector3 MapTileMono::GetTileWorldPosition() {
    Vector3 point;
    if (!groundCube || !ProbeGround(groundCube->transform().position(), kGroundMask, point))
        return Vector3::zero;
    return point;
}

// waterRotation is not among the arguments, so it must already be in tileData when a water cell is
// set up.
void MapTileMono::SetTile(TileTexture _tileTexture, TileType _type,
                          std::shared_ptr<engine::Texture2D> _texture, TileObject _object,
                          const std::array<bool, 4>& _edges, const std::array<bool, 4>& _fences) {
    tileData.tileTexture = _tileTexture;
    tileData.tileType = _type;
    tileData.tileObject = _object;
    edges = _edges;
    tileData.fences = _fences;

    if (_type == TileType::Water) {
        SetActive(waterCube, true);
        SetUpWater();
    } else {
        SetActive(waterCube, false);
    }
    if (groundMeshRenderer) groundMeshRenderer->material()->SetMainTexture(std::move(_texture));

    Vector3 point;
    // This probe takes in every layer but the touch one, so the marker lands on the first thing
    // hit, not necessarily the ground block.
    if (groundCube && objectRenderer &&
        ProbeGround(groundCube->transform().position(), ~(1u << kTouchLayer), point)) {
        objectRenderer->transform().SetPosition(point);
    }

    if (programmingCube) {
        if (auto* filter = programmingCube->GetComponent<engine::MeshFilter>();
            filter && filter->sharedMesh()) {
            const std::shared_ptr<engine::Mesh> mesh = filter->mesh();
            std::vector<engine::Vector2> uv = mesh->uv();
            // Vertices 0 to 19 are the bottom and the sides. Pinning them to one texture corner
            // keeps the path picture on the top face, vertices 20 to 23.
            for (int i = 0; i < kTopFaceFirstVertex && i < static_cast<int>(uv.size()); ++i)
                uv[i] = {0.0f, 0.0f};
            mesh->SetUVs(std::move(uv));
        }
    }
    ClearProgrammingOverlay();
    ClearTileHighlightColor();
    SetUpFences();
}

// waterRotation picks a row in the order north, south, east, west: 2 turns the water to 180
// degrees and picks waterfall_East. The waterfall shows only if edges marks that side as the map's
// border. A value outside 0 to 3 leaves all four hidden and the rotation as it was.
void MapTileMono::SetUpWater() {
    struct Flow {
        float degrees;
        const engine::Ref<engine::GameObject>* waterfall;
    };
    const Flow flows[4] = {{90.0f, &waterfall_North},
                           {270.0f, &waterfall_South},
                           {180.0f, &waterfall_East},
                           {0.0f, &waterfall_West}};
    for (const Flow& flow : flows) SetActive(*flow.waterfall, false);
    const int32_t side = tileData.waterRotation;
    if (side < 0 || side > 3) return;
    if (waterCube) waterCube->transform().SetLocalEulerAngles({0.0f, flows[side].degrees, 0.0f});
    if (edges[static_cast<std::size_t>(side)]) SetActive(*flows[side].waterfall, true);
}

void MapTileMono::SetUpFences() {
    for (std::size_t i = 0; i < fenceObjects.size(); ++i) {
        if (tileData.fences[i]) SetActive(fenceObjects[i], true);
    }
    for (const engine::Ref<engine::GameObject>& fence : fenceObjects) {
        if (!fence) continue;
        engine::Transform& t = fence->transform();
        // The ground's height is added to where the fence stands, then a third of its local y
        // scale: from y 0 over ground at 2, with a scale of 3, it ends at 3 under an unscaled
        // parent. A miss adds 0 here.
        t.SetPosition(t.position() + Vector3{0.0f, GetHeightAboveTile(t), 0.0f});
        t.SetLocalPosition(t.localPosition() + Vector3{0.0f, t.localScale().y / 3.0f, 0.0f});
    }
}

void MapTileMono::SetObjectHeight() {
    Vector3 point;
    if (!groundCube || !ProbeGround(groundCube->transform().position(), kGroundMask, point)) return;
    if (objectRenderer) {
        engine::Transform& marker = objectRenderer->transform();
        // Set on the ground first, then lifted by 0.4375 of its local y scale: a scale of 2 gives
        // 0.875.
        marker.SetPosition(point);
        marker.SetLocalPosition(marker.localPosition() +
                                Vector3{0.0f, 0.4375f * marker.localScale().y, 0.0f});
    }
    if (overlayRenderer) overlayRenderer->transform().SetPosition(point);
}

// Hides all the models before showing the one wanted, so at most one is visible. The model number
// is the array index, and the null in slot 0 makes None show nothing.
void MapTileMono::ShowGroundKind(GroundTypes type) {
    // In GroundModel order, None first.
    const engine::Ref<engine::GameObject>* models[kGroundModelCount] = {
        nullptr,        &waterCube,    &waterRockCube, &fireObject,
        &fireOutObject, &portalObject, &shrubObject,   &shrubBurntObject};
    for (const auto* model : models)
        if (model) SetActive(*model, false);
    if (const auto* shown = models[static_cast<int>(GroundKindOf(type).model)]) SetActive(*shown, true);
}

void MapTileMono::InstantChange() {
    if (_logicalTile != nullptr) ShowGroundKind(_logicalTile->Status().Type);
}

void MapTileMono::TransitionChange(int32_t, int32_t, const GroundState& targetStatus) {
    ShowGroundKind(targetStatus.Type);
}

void MapTileMono::SetProgrammingOverlay(const std::array<std::shared_ptr<engine::Texture2D>, 5>& textures,
                                        const std::array<Color, 5>& colors, float _centerRotation) {
    if (!programmingMeshRenderer) return;
    programmingMeshRenderer->SetEnabled(true);
    static constexpr float kGateRotation[4] = {90.0f, 270.0f, 180.0f, 0.0f};
    const auto& materials = programmingMeshRenderer->materials();
    for (std::size_t i = 0; i < materials.size() && i < 5; ++i) {
        materials[i]->SetMainTexture(textures[i]);
        materials[i]->SetColor(colors[i]);
        materials[i]->SetFloat("_Rotation", i < 4 ? kGateRotation[i] : _centerRotation);
    }
}

void MapTileMono::ClearProgrammingOverlay() {
    if (!programmingMeshRenderer) return;
    // Clearing goes through SetProgrammingOverlay, which turns the renderer on, so switching it
    // off has to come after.
    SetProgrammingOverlay({}, {Color::clear, Color::clear, Color::clear, Color::clear, Color::clear}, 0.0f);
    programmingMeshRenderer->SetEnabled(false);
}

void MapTileMono::SetAdditionalProgrammingNodeTexture(std::shared_ptr<engine::Texture2D> _texture,
                                                      const Color& _color) {
    if (objectRenderer) {
        const std::shared_ptr<engine::Material> material = objectRenderer->material();
        material->SetMainTexture(std::move(_texture));
        material->SetColor(_color);
        // Scaling must come before SetObjectHeight below, which works out the marker's lift from
        // its local scale.
        if (auto* scaler = objectRenderer->GetComponent<SpriteScaler>()) scaler->ScaleRenderer();
    }
    SetObjectHeight();
}

void MapTileMono::SetTileHighlightColor(const Color& _color) {
    if (!tileHighlightRenderer) return;
    tileHighlightRenderer->SetEnabled(true);
    tileHighlightRenderer->material()->SetColor(_color);
    if (!tileHighlightTween) return;
    // A clear colour stops the pulse but leaves the renderer on; for others the pulse starts from
    // the colour's own alpha.
    const bool pulse = !IsClear(_color);
    tileHighlightTween->SetEnabled(pulse);
    if (pulse) {
        tileHighlightTween->from = _color.a;
        tileHighlightTween->ResetToBeginning();
    }
}

void MapTileMono::ClearTileHighlightColor() {
    if (!tileHighlightRenderer) return;
    tileHighlightRenderer->material()->SetColor(Color::clear);
    tileHighlightRenderer->SetEnabled(false);
    if (tileHighlightTween) tileHighlightTween->SetEnabled(false);
}

std::vector<Vector3> MapTileMono::GetVerts() const {
    if (!groundCube) return {};
    const auto* handler = groundCube->GetComponent<VertHandler>();
    return handler != nullptr ? handler->verts : std::vector<Vector3>{};
}

}  // namespace level
