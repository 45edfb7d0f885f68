#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/DrawList.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class MeshRenderer;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace engine::render {

// Counts for one frame (all cameras), for tests and benchmarks.
struct FrameStats {
    int drawCalls = 0;
    int batchedDraws = 0;   // draws of static batches
    int batchRebuilds = 0;  // static batches rebuilt this frame
    int cameras = 0;
    std::int64_t triangles = 0;
};

// Turns the loaded scenes into draw commands, per camera. Plain CPU work, no GL: tests run it headless.
//
// Opaque meshes that have not changed (transform, mesh, material) for a few frames join a static batch per
// (layer, surface): one combined mesh in world space, rebuilt only when a member changes, joins or leaves.
// So a level of hundreds of identical blocks costs a handful of draws, while anything that moves is drawn
// on its own until it settles. Blended surfaces (sprites, path overlays, translucent colours and pictures)
// are drawn one by one, back to front.
class SceneCollector {
public:
    // Frames a renderer must stay unchanged before it is batched.
    static constexpr int kFramesBeforeBatching = 2;

    // Walks the scenes once for this frame.
    void Collect();
    // The commands for one camera, opaque first, then blended back to front.
    std::vector<DrawCommand> CommandsFor(const Camera& camera) const;

    const FrameStats& stats() const { return stats_; }
    FrameStats& stats() { return stats_; }

private:
    struct Item {
        std::shared_ptr<Mesh> mesh;  // null for sprites
        int instanceId = 0;
        int slot = 0;
        std::uint64_t signature = 0;
        Surface surface;
        Matrix4x4 model;
        Vector3 position;
        int layer = 0;
        int sortingLayer = 0;
        int sortingOrder = 0;
        // Sprites only: the quad in the object's space, and whether it turns to face each camera.
        std::shared_ptr<const Geometry> quad;
        bool billboard = false;
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };
    struct Tracking {
        std::uint64_t signature = 0;
        int stableFrames = 0;
        std::int64_t lastSeen = 0;
    };
    struct BatchKey {
        int layer = 0;
        Surface surface;
        bool operator<(const BatchKey& other) const;
    };
    struct Batch {
        std::uint64_t membership = 0;
        std::shared_ptr<Geometry> geometry;
        std::int64_t lastUsed = 0;
    };

    void Walk(const GameObject& object);
    void AddMeshRenderer(const MeshRenderer& renderer);
    void AddSpriteRenderer(const SpriteRenderer& renderer);
    Surface SurfaceFor(const Material* material, ShaderKind fallback, std::string& shaderName) const;
    bool Stable(int instanceId, std::uint64_t signature);
    void BuildBatches();
    bool Blends(const Surface& surface, const std::string& shaderName) const;
    bool HasTranslucentPixels(const std::shared_ptr<Texture2D>& texture) const;

    std::int64_t frame_ = 0;
    std::vector<Item> dynamic_;
    std::vector<Item> staticItems_;
    std::unordered_map<int, Tracking> tracking_;
    std::map<BatchKey, Batch> batches_;
    FrameStats stats_;
};

}  // namespace engine::render
