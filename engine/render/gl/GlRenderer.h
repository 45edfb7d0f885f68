#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/FrameParts.h"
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

    // False when a shader could not be built; error() says why. The sprite shader is built at once; the
    // others when a frame first draws with them, or one a frame once the first frame is out, so that a first
    // frame waits only for what it shows.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The GL renderer and version strings, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa".
    std::string description() const;

    // The world through every camera (by depth), then the overlay passes, into the current drawable.
    void RenderFrame(int width, int height);
    // RenderFrame in two steps: PrepareFrame walks the scenes and lays out every draw without drawing,
    // answering summaries of the frame's look (equal summaries draw equal pictures); SubmitFrame draws
    // what was laid out, any number of times, even after the objects it shows are gone.
    PartLook PrepareFrame(int width, int height);
    // What the prepared frame draws, in order, with the pixels each can reach; none while an overlay pass
    // (which says nothing of its pixels) is in.
    std::optional<std::vector<Patch>> patches() const;
    void SubmitFrame();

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
    // The light as the lit shader sees it, taken when the frame is laid out.
    struct Lighting {
        Vector3 direction;
        Color color;
        Color ambient;
    };
    struct View {
        int x = 0, y = 0, width = 0, height = 0;
        Camera::ClearFlags clearFlags = Camera::ClearFlags::SolidColor;
        Color background;
        Matrix4x4 viewProjection;
        bool perspective = false;
        std::vector<DrawCommand> commands;
    };
    struct GpuGeometry {
        std::weak_ptr<const void> source;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t revision = UINT64_MAX;
        int indexCount = 0;
    };

    struct CachedBounds {
        std::weak_ptr<const void> source;
        std::uint64_t revision = 0;
        Vector3 low, high;
        bool any = false;
    };

    // Builds the program of one kind unless it is there; false (with error_) when it cannot be built.
    bool EnsureProgram(ShaderKind kind);
    // After the first frame: one program not built yet, so that none is built while a scene needs it.
    void BuildOneMore();
    // The command's vertices' box in its own space; false when it has none.
    bool LocalBounds(const DrawCommand& command, Vector3& low, Vector3& high);
    Patch PatchOf(const DrawCommand& command, const View& view, std::uint64_t look);
    unsigned TextureFor(const std::shared_ptr<Texture2D>& texture, bool mipmaps);
    void DrawWith(const DrawCommand& command, const Matrix4x4& viewProjection, bool mipmaps);
    static Lighting CurrentLighting();
    const GpuGeometry* GeometryFor(const DrawCommand& command);
    void Upload(GpuGeometry& gpu, const std::vector<Vertex>& vertices,
                const std::vector<std::uint32_t>& indices, bool stream);
    void DeleteGeometry(GpuGeometry& gpu);
    void Prune();

    bool ok_ = false;
    std::string error_;
    Program programs_[4];
    bool programTried_[4] = {false, false, false, false};
    std::uint64_t framesSubmitted_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned placeholderTexture_ = 0;
    std::shared_ptr<class GlTextureCache> textures_;
    std::vector<View> views_;
    std::vector<Patch> patches_;
    std::unordered_map<const void*, CachedBounds> bounds_;
    Lighting lighting_;
    int width_ = 1;
    int height_ = 1;
    std::uint64_t overlayFrames_ = 0;
    std::unordered_map<const void*, GpuGeometry> geometries_;
    GpuGeometry stream_;
    SceneCollector collector_;
    // Where the frame keeps the picture under a large overlay (see FrameParts).
    std::unique_ptr<class GlBackdrop> backdrop_;
    std::map<int, OverlayPass> overlays_;
    int nextOverlayId_ = 1;
};

}  // namespace engine::render
