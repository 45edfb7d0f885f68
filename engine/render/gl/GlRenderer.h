#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/SceneCollector.h"

namespace engine::render {

// Draws the loaded scenes through every enabled camera with OpenGL 3.3 core or OpenGL ES 3.0 (one set of
// shaders for both). Make it with the context current; it keeps GPU copies of meshes, textures and batches,
// refreshed by their revisions and freed once the engine side is gone.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders could not be built; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The GL renderer and version strings, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa".
    std::string description() const;

    // The world through every camera (by depth), then the overlay passes, into the current drawable.
    void RenderFrame(int width, int height);

    // Called after the world pass with the drawable size, in the order added: the UI canvas draws here.
    using OverlayPass = std::function<void(GlRenderer& renderer, int width, int height)>;
    int AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(int id);

    // One draw with the given view-projection: for overlay passes (a pixel-space orthographic projection
    // puts geometry in pixels). Counts in stats().
    void Draw(const DrawCommand& command, const Matrix4x4& viewProjection);

    const FrameStats& stats() const { return collector_.stats(); }

    // The drawable as RGBA rows from the bottom row up. Call after RenderFrame, before the buffers swap.
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Program {
        unsigned id = 0;
        int model = -1, viewProjection = -1, normalMatrix = -1, color = -1, mainTexSt = -1, rotation = -1;
        int lightDirection = -1, lightColor = -1, ambient = -1, mainTex = -1;
    };
    struct GpuTexture {
        std::weak_ptr<Texture2D> source;
        unsigned id = 0;
        std::uint64_t revision = 0;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
        FilterMode filter = FilterMode::Bilinear;
    };
    struct GpuGeometry {
        std::weak_ptr<const void> source;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t revision = UINT64_MAX;
        int indexCount = 0;
    };

    bool BuildPrograms();
    unsigned TextureFor(const std::shared_ptr<Texture2D>& texture);
    const GpuGeometry* GeometryFor(const DrawCommand& command);
    void Upload(GpuGeometry& gpu, const std::vector<Vertex>& vertices,
                const std::vector<std::uint32_t>& indices, bool stream);
    void DeleteGeometry(GpuGeometry& gpu);
    void Prune();

    bool ok_ = false;
    std::string error_;
    Program programs_[4];
    unsigned whiteTexture_ = 0;
    unsigned placeholderTexture_ = 0;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::unordered_map<const void*, GpuGeometry> geometries_;
    GpuGeometry stream_;
    SceneCollector collector_;
    std::map<int, OverlayPass> overlays_;
    int nextOverlayId_ = 1;
};

}  // namespace engine::render
