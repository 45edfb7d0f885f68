/*
 * Turns the active objects of the scenes into draw commands in two stages. Collect runs once a
 * frame: it walks both scenes, sorts what it finds into settled and changing items, and merges the
 * settled ones into batches by layer and surface. CommandsFor then runs for each camera and only
 * reads those results, so it must follow Collect. Tracking and batches live on between frames,
 * stamped with the frame number, which is how a settled mesh is recognised and an unused batch is
 * dropped.
 */
#include "engine/render/gl/SceneCollector.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {

namespace {
// Each geometry built here takes the next number, so no two builds share a revision, even from
// different collectors.
std::atomic<std::uint64_t> g_geometryRevision{1};

struct Hasher {
    std::uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Reads raw bytes: a pointer counts by its address, not by what it points to.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof(v));
    }
};

void HashSurface(Hasher& h, const Surface& s) {
    h.Add(s.shader);
    h.Add(s.texture.get());
    h.Add(s.color);
    h.Add(s.mainTexSt);
    h.Add(s.rotation);
    h.Add(s.blend);
}

auto SurfaceTuple(const Surface& s) {
    return std::make_tuple(static_cast<int>(s.shader), s.color.r, s.color.g, s.color.b, s.color.a,
                           s.mainTexSt.x, s.mainTexSt.y, s.mainTexSt.z, s.mainTexSt.w, s.rotation, s.blend);
}

Vertex MakeVertex(Vector3 p, Vector3 n, Vector2 uv, const Color& c) {
    return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
}

// Builds the quad with the pivot at the origin. A 64 x 32 rect at 100 pixels per unit with pivot
// (0.5, 0.5) spans x from -0.32 to 0.32 and y from -0.16 to 0.16.
std::shared_ptr<Geometry> SpriteQuad(const Sprite& sprite, const SpriteRenderer& renderer) {
    auto quad = std::make_shared<Geometry>();
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    const float w = sprite.rect.width / ppu;
    const float h = sprite.rect.height / ppu;
    const float x0 = -sprite.pivot.x * w, x1 = x0 + w;
    const float y0 = -sprite.pivot.y * h, y1 = y0 + h;
    const float tw = sprite.texture ? static_cast<float>(std::max(1, sprite.texture->width())) : 1.0f;
    const float th = sprite.texture ? static_cast<float>(std::max(1, sprite.texture->height())) : 1.0f;
    float u0 = sprite.rect.x / tw, u1 = (sprite.rect.x + sprite.rect.width) / tw;
    float v0 = sprite.rect.y / th, v1 = (sprite.rect.y + sprite.rect.height) / th;
    // Flipping swaps texture coordinates only; the corners stay put, so an off-centre pivot is not
    // mirrored.
    if (renderer.flipX) std::swap(u0, u1);
    if (renderer.flipY) std::swap(v0, v1);
    const Color& c = renderer.color;
    // Faces the viewer of an unturned object, who looks along +z.
    const Vector3 n = Vector3::back;
    quad->vertices = {MakeVertex({x0, y0, 0}, n, {u0, v0}, c), MakeVertex({x1, y0, 0}, n, {u1, v0}, c),
                      MakeVertex({x1, y1, 0}, n, {u1, v1}, c), MakeVertex({x0, y1, 0}, n, {u0, v1}, c)};
    quad->indices = {0, 1, 2, 0, 2, 3};
    quad->revision = g_geometryRevision.fetch_add(1);
    return quad;
}

void AppendTransformed(Geometry& out, const Mesh& mesh, const Matrix4x4& model) {
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0) before normalizing.
    const Matrix4x4 normalMatrix = model.inverse().transpose();
    // Taken before any vertex is added: with 24 vertices already present, the mesh's index 0
    // becomes 24.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    // A list of another length counts as absent, so the loop can't read past its end; up and zero
    // stand in.
    const bool hasNormals = normals.size() == vertices.size();
    const bool hasUv = uv.size() == vertices.size();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = model.MultiplyPoint3x4(vertices[i]);
        const Vector3 n = hasNormals ? normalMatrix.MultiplyVector(normals[i]).normalized() : Vector3::up;
        out.vertices.push_back(MakeVertex(p, n, hasUv ? uv[i] : Vector2::zero, Color::white));
    }
    for (int index : mesh.triangles()) out.indices.push_back(base + static_cast<std::uint32_t>(index));
}

bool InMask(unsigned mask, int layer) {
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Mask 5 holds layers 0 and 2.
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}
}  // namespace

bool Surface::operator==(const Surface& other) const {
    return shader == other.shader && texture == other.texture && color == other.color &&
           mainTexSt == other.mainTexSt && rotation == other.rotation && blend == other.blend;
}

bool SceneCollector::BatchKey::operator<(const BatchKey& other) const {
    if (layer != other.layer) return layer < other.layer;
    // std::less gives unrelated pointers a proper order. Addresses can differ between runs, so
    // only the grouping can be relied on, not which texture comes first.
    if (surface.texture != other.surface.texture)
        return std::less<const Texture2D*>{}(surface.texture.get(), other.surface.texture.get());
    return SurfaceTuple(surface) < SurfaceTuple(other.surface);
}

bool SceneCollector::HasTranslucentPixels(const std::shared_ptr<Texture2D>& shared) const {
    return shared->seeThrough();
}

bool SceneCollector::Blends(const Surface& surface, const std::string& shaderName) const {
    // A colour alpha of 0.9985 blends and 0.9995 does not, so rounding just below 1 does not by
    // itself make a surface blended.
    if (ShaderBlends(shaderName) || surface.color.a < 0.999f) return true;
    return surface.texture && HasTranslucentPixels(surface.texture);
}

Surface SceneCollector::SurfaceFor(const Material* material, ShaderKind fallback,
                                   std::string& shaderName) const {
    Surface s;
    s.shader = fallback;
    shaderName.clear();
    // Without a material the surface keeps its defaults and the caller's fallback shader, and the
    // name stays empty.
    if (material == nullptr) return s;
    shaderName = material->shader;
    // A sprite whose material name resolves to Lit, such as Standard, is still drawn as a sprite;
    // other kinds are taken as named.
    s.shader = fallback == ShaderKind::Sprite && ShaderKindFor(material->shader) == ShaderKind::Lit
                   ? ShaderKind::Sprite
                   : ShaderKindFor(material->shader);
    s.texture = material->mainTexture();
    s.color = material->HasColor(Material::kColor) ? material->color() : Color::white;
    const auto st = material->vectors().find(kMainTexStProperty);
    if (st != material->vectors().end()) s.mainTexSt = st->second;
    s.rotation = material->GetFloat(kRotationProperty);
    return s;
}

// Counts frames in a row with the same signature: a first sighting gives 0, the next frame 1, the
// third 2, which is enough to batch. A change or a missed frame starts again at 0. Call it once
// per renderer and frame, since a second call finds lastSeen already at this frame and resets the
// count.
bool SceneCollector::Stable(int instanceId, std::uint64_t signature) {
    Tracking& t = tracking_[instanceId];
    if (t.lastSeen == frame_ - 1 && t.signature == signature) {
        ++t.stableFrames;
    } else {
        t.stableFrames = 0;
    }
    t.signature = signature;
    t.lastSeen = frame_;
    return t.stableFrames >= kFramesBeforeBatching;
}

void SceneCollector::AddMeshRenderer(const MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->triangles().empty()) return;
    const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const std::vector<std::shared_ptr<Material>>& materials = renderer.sharedMaterials();
    const std::size_t slots = std::max<std::size_t>(1, materials.size());

    std::vector<Item> items;
    Hasher h;
    h.Add(model);
    h.Add(mesh.get());
    // Catches edits made inside the same mesh object, which leave its address unchanged.
    h.Add(mesh->revision());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        std::string shaderName;
        const Material* material = slot < materials.size() ? materials[slot].get() : nullptr;
        Item item;
        item.surface = SurfaceFor(material, ShaderKind::Lit, shaderName);
        item.surface.blend = Blends(item.surface, shaderName);
        item.mesh = mesh;
        item.slot = static_cast<int>(slot);
        HashSurface(h, item.surface);
        items.push_back(std::move(item));
    }
    // Needs the hash of every slot, hence the second loop: one changed material unsettles the
    // whole renderer.
    const bool stable = Stable(renderer.GetInstanceID(), h.value);
    for (Item& item : items) {
        // A blended surface with no alpha draws nothing (a cleared highlight keeps its renderer on).
        if (item.surface.blend && item.surface.color.a <= 0.0f) continue;
        item.instanceId = renderer.GetInstanceID();
        item.signature = h.value;
        item.model = model;
        item.position = renderer.transform().position();
        item.layer = renderer.gameObject().layer;
        item.sortingLayer = renderer.sortingLayer;
        item.sortingOrder = renderer.sortingOrder;
        // Blended items stay out of batches however settled, because their order depends on the
        // camera.
        if (stable && !item.surface.blend) {
            staticItems_.push_back(std::move(item));
        } else {
            dynamic_.push_back(std::move(item));
        }
    }
}

void SceneCollector::AddSpriteRenderer(const SpriteRenderer& renderer) {
    if (!renderer.sprite || renderer.color.a <= 0.0f) return;
    std::string shaderName;
    Item item;
    item.surface = SurfaceFor(renderer.sharedMaterial().get(), ShaderKind::Sprite, shaderName);
    if (renderer.sprite->texture) item.surface.texture = renderer.sprite->texture;
    item.surface.blend = true;
    if (item.surface.color.a <= 0.0f) return;
    item.quad = SpriteQuad(*renderer.sprite, renderer);
    item.model = renderer.transform().localToWorldMatrix();
    item.position = renderer.transform().position();
    item.scale = renderer.transform().lossyScale();
    item.billboard = renderer.GetComponent<Billboard>() != nullptr;
    item.layer = renderer.gameObject().layer;
    item.sortingLayer = renderer.sortingLayer;
    item.sortingOrder = renderer.sortingOrder;
    item.instanceId = renderer.GetInstanceID();
    dynamic_.push_back(std::move(item));
}

void SceneCollector::Walk(const GameObject& object) {
    // An inactive object ends the walk for its children too, while a disabled component is skipped
    // alone.
    if (!object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component* component = object.GetComponentAt(i);
        if (!component->enabled()) continue;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component)) {
            AddMeshRenderer(*mesh);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
            AddSpriteRenderer(*sprite);
        }
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject());
}

void SceneCollector::BuildBatches() {
    std::map<BatchKey, std::vector<const Item*>> groups;
    // The groups point into staticItems_, so it must not grow until the batches are built.
    for (const Item& item : staticItems_) groups[BatchKey{item.layer, item.surface}].push_back(&item);
    for (auto& [key, members] : groups) {
        Hasher h;
        for (const Item* item : members) {
            h.Add(item->instanceId);
            h.Add(item->slot);
            h.Add(item->signature);
        }
        Batch& batch = batches_[key];
        // Stamped before the early continue; otherwise an unchanged batch would be swept away
        // below.
        batch.lastUsed = frame_;
        if (batch.geometry && batch.membership == h.value) continue;
        // A fresh object rather than an edit in place, so commands still holding the old geometry
        // stay intact.
        auto geometry = std::make_shared<Geometry>();
        for (const Item* item : members) AppendTransformed(*geometry, *item->mesh, item->model);
        geometry->revision = g_geometryRevision.fetch_add(1);
        batch.geometry = std::move(geometry);
        batch.membership = h.value;
        ++stats_.batchRebuilds;
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        it = it->second.lastUsed == frame_ ? std::next(it) : batches_.erase(it);
    }
}

void SceneCollector::Collect() {
    ++frame_;
    stats_ = FrameStats{};
    dynamic_.clear();
    staticItems_.clear();
    // With no runtime the lists stay empty, and the sweeps then drop every batch and all tracking.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        for (Scene* scene : {&runtime->activeScene(), &runtime->persistentScene()}) {
            for (GameObject* root : scene->GetRootGameObjects()) Walk(*root);
        }
    }
    BuildBatches();
    for (auto it = tracking_.begin(); it != tracking_.end();) {
        it = it->second.lastSeen == frame_ ? std::next(it) : tracking_.erase(it);
    }
}

std::vector<DrawCommand> SceneCollector::CommandsFor(const Camera& camera) const {
    const unsigned mask = camera.cullingMask;
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Quaternion facing = camera.transform().rotation();
    std::vector<DrawCommand> opaque;
    std::vector<DrawCommand> blended;
    for (const auto& [key, batch] : batches_) {
        if (!InMask(mask, key.layer)) continue;
        DrawCommand command;
        // The command's model is left at its default: the vertices are already in world space.
        command.surface = key.surface;
        command.geometry = batch.geometry;
        opaque.push_back(std::move(command));
    }
    for (const Item& item : dynamic_) {
        if (!InMask(mask, item.layer)) continue;
        DrawCommand command;
        command.surface = item.surface;
        command.mesh = item.mesh;
        command.geometry = item.quad;
        // Billboards take the camera's rotation in place of their own, so their matrix differs
        // between cameras.
        command.model = item.billboard ? Matrix4x4::TRS(item.position, facing, item.scale) : item.model;
        command.sortingLayer = item.sortingLayer;
        command.sortingOrder = item.sortingOrder;
        // View space looks down negative z, so z = -5 gives depth 5 and farther items get larger
        // values.
        command.depth = -view.MultiplyPoint3x4(item.position).z;
        (item.surface.blend ? blended : opaque).push_back(std::move(command));
    }
    // Depth only decides within one layer and order: order 1 at depth 10 still draws after order 0
    // at depth 2. Ties keep walk order, because the sort is stable.
    std::stable_sort(blended.begin(), blended.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    opaque.insert(opaque.end(), std::make_move_iterator(blended.begin()),
                  std::make_move_iterator(blended.end()));
    return opaque;
}

}  // namespace engine::render
