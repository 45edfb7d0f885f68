/*
 * Draws the cameras' views with OpenGL in two steps. PrepareFrame collects the draw commands,
 * stores each non-empty view with its commands in views_, and hashes them into a frame look and a
 * list of patches. SubmitFrame then clears and draws those stored views, runs the overlay passes
 * and frees GPU copies whose sources are gone. DrawWith takes one command through EnsureProgram,
 * GeometryFor and TextureFor. SubmitFrame without a new PrepareFrame repeats the old views, and
 * the GL work needs the context current.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/gl/DamageScissor.h"
#include "engine/render/gl/GlBackdrop.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/LookHash.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaderSource.h"

namespace engine::render {

namespace {
// Geometry up to this many vertices (16 quads) is uploaded into the shared stream buffers at each
// draw, hashed by its contents and measured without a cache. These places must agree on the limit:
// such geometry is made afresh, so its address and revision do not identify its contents.
constexpr std::size_t kStreamVertexLimit = 64;
// Where the light comes from when a scene has none: above, a little in front and to the side.
const Vector3 kDefaultLightDirection = Vector3(0.3f, -1.0f, 0.45f).normalized();

const char* Define(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "#define LIT 1\n";
        case ShaderKind::PathOverlay:
            return "#define PATH_OVERLAY 1\n";
        default:
            return "";
    }
}

// Takes the upper-left 3x3 in column order, as glUniformMatrix3fv reads it without transposing:
// m(1, 2), row 1 of column 2, lands in out[7].
void Matrix3From(const Matrix4x4& m, float out[9]) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = m(r, c);
}

// A frame's look in two parts: what moves (places, shapes, colours, views) and what only changes its
// picture in place (the frame of an animation, a scrolling texture), which may be shown at a lower rate.
struct Looks {
    LookHash motion;
    LookHash picture;
};

// Sorts the fields into the two hashes: another texture or a moved mainTexSt changes the picture
// alone, while the rest counts as motion. The texture's revision goes in beside its address, since
// pixels can change within the same object.
void AddSurface(Looks& looks, const Surface& surface) {
    looks.motion.Add(surface.shader);
    const Texture2D* texture = surface.texture.get();
    looks.picture.Add(texture);
    if (texture != nullptr) {
        looks.picture.Add(texture->revision());
        looks.picture.Add(texture->width());
        looks.picture.Add(texture->height());
        looks.picture.Add(texture->wrapMode);
        looks.picture.Add(texture->filterMode);
    }
    looks.motion.Add(surface.color);
    looks.picture.Add(surface.mainTexSt);
    looks.motion.Add(surface.rotation);
    looks.motion.Add(surface.blend);
}

void AddCommand(Looks& looks, const DrawCommand& command, std::size_t streamLimit) {
    AddSurface(looks, command.surface);
    looks.motion.Add(command.model);
    if (const Mesh* mesh = command.mesh.get(); mesh != nullptr) {
        looks.motion.Add(mesh);
        looks.motion.Add(mesh->revision());
    } else if (const Geometry* geometry = command.geometry.get(); geometry != nullptr) {
        // Small geometry is made afresh each frame (sprite quads): its contents are its look.
        if (geometry->vertices.size() <= streamLimit) {
            for (const Vertex& vertex : geometry->vertices) {
                looks.motion.Add(vertex.position);
                looks.motion.Add(vertex.normal);
                looks.motion.Add(vertex.color);
                looks.picture.Add(vertex.uv);
            }
            looks.motion.Bytes(geometry->indices.data(), geometry->indices.size() * sizeof(std::uint32_t));
        } else {
            // Large geometry is known by address and revision, which spares hashing all its
            // vertices; whoever changes the contents must bump the revision, or the frame looks
            // unchanged.
            looks.motion.Add(geometry);
            looks.motion.Add(geometry->revision);
        }
    }
}

// Normals or uvs whose count differs from the positions are ignored as a whole, and each vertex
// gets the up vector or (0, 0) instead, so indexing cannot run past a shorter array.
void MeshVertices(const Mesh& mesh, std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const bool hasNormals = normals.size() == positions.size();
    const bool hasUv = uv.size() == positions.size();
    vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 n = hasNormals ? normals[i] : Vector3::up;
        const Vector2 t = hasUv ? uv[i] : Vector2::zero;
        vertices[i] = Vertex{
            {positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {t.x, t.y}, {1, 1, 1, 1}};
    }
    indices.assign(mesh.triangles().begin(), mesh.triangles().end());
}
}  // namespace

// Sets up what later draws count on: the sprite program, the two fallback textures, the stream
// buffers and the backdrop. Other programs wait for their first use or for BuildOneMore.
GlRenderer::GlRenderer() : textures_(GlTextureCache::Shared()) {
    ok_ = EnsureProgram(ShaderKind::Sprite);
    whiteTexture_ = MakeSolidTexture(255, 255, 255);
    placeholderTexture_ = MakeSolidTexture(255, 0, 255);
    glGenVertexArrays(1, &stream_.vao);
    glGenBuffers(1, &stream_.vbo);
    glGenBuffers(1, &stream_.ibo);
    backdrop_ = std::make_unique<GlBackdrop>();
    FrameParts::SetBackdrop(backdrop_.get());
    if (!ok_) Log::Error("Render: " + error_);
}

GlRenderer::~GlRenderer() {
    // FrameParts is given a bare pointer, so it is cleared before the backdrop is destroyed, but
    // only while it still points at ours; another backdrop may have been set since.
    if (FrameParts::backdrop() == backdrop_.get()) FrameParts::SetBackdrop(nullptr);
    backdrop_.reset();
    for (Program& program : programs_) {
        if (program.id != 0) glDeleteProgram(program.id);
    }
    for (auto& [key, gpu] : geometries_) DeleteGeometry(gpu);
    DeleteGeometry(stream_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &placeholderTexture_);
}

std::string GlRenderer::description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + ", " + (version != nullptr ? version : "?");
}

// Builds a program once per kind and remembers failures too, so a broken shader is not compiled
// again at each draw. A failure turns ok_ off and keeps the driver's text in error_; while ok_ is
// off, further failures are not logged.
bool GlRenderer::EnsureProgram(ShaderKind kind) {
    const int k = static_cast<int>(kind);
    if (programTried_[k]) return programs_[k].id != 0;
    programTried_[k] = true;
    // The version line from GlslHeader must come first in a GLSL source, so the define follows it
    // and the shared body comes last.
    const std::string defines = GlslHeader() + Define(kind);
    std::string error;
    const unsigned id = BuildProgram(defines + kVertexShaderBody, defines + kFragmentShaderBody, error);
    if (id == 0) {
        if (ok_) Log::Error("Render: " + error);
        error_ = error;
        ok_ = false;
        return false;
    }
    Program& p = programs_[k];
    p.id = id;
    p.model = glGetUniformLocation(id, "uModel");
    p.viewProjection = glGetUniformLocation(id, "uViewProjection");
    p.normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    p.color = glGetUniformLocation(id, "uColor");
    p.mainTexSt = glGetUniformLocation(id, "uMainTexSt");
    p.rotation = glGetUniformLocation(id, "uRotation");
    p.lightDirection = glGetUniformLocation(id, "uLightDirection");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.ambient = glGetUniformLocation(id, "uAmbient");
    p.mainTex = glGetUniformLocation(id, "uMainTex");
    return true;
}

// Tries kinds 0 to 3 in order and builds at most one per call, which spreads the compile time over
// frames instead of stalling the first draw of each new kind.
void GlRenderer::BuildOneMore() {
    for (int k = 0; k < 4; ++k) {
        if (programTried_[k]) continue;
        EnsureProgram(static_cast<ShaderKind>(k));
        return;
    }
}

// Answers an id to bind: white for a surface without a texture, magenta when the cache answers 0.
// The warning is kept to one per texture name, since this runs at each draw.
unsigned GlRenderer::TextureFor(const std::shared_ptr<Texture2D>& texture, bool mipmaps) {
    if (!texture) return whiteTexture_;
    const unsigned id = textures_->Bind(texture, {texture->wrapMode, texture->filterMode, mipmaps});
    if (id != 0) return id;
    static std::set<std::string> reported;
    if (reported.insert(texture->name).second)
        Log::Warning("Render: texture '" + texture->name + "' has no pixels; showing magenta");
    return placeholderTexture_;
}

void GlRenderer::Upload(GpuGeometry& gpu, const std::vector<Vertex>& vertices,
                        const std::vector<std::uint32_t>& indices, bool stream) {
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Bound before the buffers, because the vertex array records the index buffer binding and the
    // attribute pointers; DrawWith then needs to bind only the array.
    glBindVertexArray(gpu.vao);
    const GLenum usage = stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Attributes 0 to 3 follow Vertex field by field: 3 + 3 + 2 + 4 floats make a 48-byte stride
    // with offsets 0, 12, 24 and 32. A change to Vertex must be made here and in the shader's
    // inputs as well.
    const GLint sizes[4] = {3, 3, 2, 4};
    const std::size_t offsets[4] = {offsetof(Vertex, position), offsetof(Vertex, normal),
                                    offsetof(Vertex, uv), offsetof(Vertex, color)};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[a])));
    }
    gpu.indexCount = static_cast<int>(indices.size());
}

void GlRenderer::DeleteGeometry(GpuGeometry& gpu) {
    if (gpu.vao != 0) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo != 0) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo != 0) glDeleteBuffers(1, &gpu.ibo);
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

// Finds or refreshes the GPU copy of a command's geometry, or answers null when it has none. Small
// geometry overwrites stream_, so the result has to be drawn before the next call.
const GlRenderer::GpuGeometry* GlRenderer::GeometryFor(const DrawCommand& command) {
    if (const Mesh* mesh = command.mesh.get(); mesh != nullptr) {
        const std::uint64_t revision = mesh->revision();
        GpuGeometry& gpu = geometries_[mesh];
        // The map is keyed by address, and a new mesh may get the address of a freed one. The weak
        // source then no longer locks to this mesh, so the stale copy is replaced even if the
        // revisions match.
        if (gpu.source.lock().get() != mesh || gpu.revision != revision) {
            std::vector<Vertex> vertices;
            std::vector<std::uint32_t> indices;
            MeshVertices(*mesh, vertices, indices);
            Upload(gpu, vertices, indices, false);
            gpu.source = command.mesh;
            gpu.revision = revision;
        }
        return &gpu;
    }
    if (!command.geometry) return nullptr;
    const Geometry& geometry = *command.geometry;
    if (geometry.vertices.size() <= kStreamVertexLimit) {
        Upload(stream_, geometry.vertices, geometry.indices, true);
        return &stream_;
    }
    GpuGeometry& gpu = geometries_[command.geometry.get()];
    if (gpu.source.lock() != command.geometry || gpu.revision != geometry.revision) {
        Upload(gpu, geometry.vertices, geometry.indices, false);
        gpu.source = command.geometry;
        gpu.revision = geometry.revision;
    }
    return &gpu;
}

void GlRenderer::Draw(const DrawCommand& command, const Matrix4x4& viewProjection) {
    lighting_ = CurrentLighting();
    DrawWith(command, viewProjection, false);
}

// Without a main light this falls back to a warm one: (1, 0.96, 0.9) at 0.8 gives (0.8, 0.768,
// 0.72). Intensity is multiplied in here, so the shader gets a single colour.
GlRenderer::Lighting GlRenderer::CurrentLighting() {
    const Light* light = Light::main();
    Lighting lighting;
    lighting.direction =
        light != nullptr ? light->transform().forward().normalized() : kDefaultLightDirection;
    const Color lc = light != nullptr ? light->color : Color(1.0f, 0.96f, 0.9f, 1.0f);
    const float intensity = light != nullptr ? light->intensity : 0.8f;
    lighting.color = Color(lc.r * intensity, lc.g * intensity, lc.b * intensity, 1.0f);
    lighting.ambient = RenderSettings::ambientLight;
    return lighting;
}

// Expects lighting_ to be set already, by Draw or PrepareFrame. A command whose program failed or
// that has no indices is skipped and not counted in the stats.
void GlRenderer::DrawWith(const DrawCommand& command, const Matrix4x4& viewProjection, bool mipmaps) {
    if (!EnsureProgram(command.surface.shader)) return;
    const Program& program = programs_[static_cast<int>(command.surface.shader)];
    const GpuGeometry* gpu = GeometryFor(command);
    if (gpu == nullptr || gpu->indexCount == 0) return;

    glUseProgram(program.id);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, command.model.m);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
    const Color& c = command.surface.color;
    glUniform4f(program.color, c.r, c.g, c.b, c.a);
    const Vector4& st = command.surface.mainTexSt;
    glUniform4f(program.mainTexSt, st.x, st.y, st.z, st.w);
    glUniform1f(program.rotation, command.surface.rotation);
    if (command.surface.shader == ShaderKind::Lit) {
        float normal[9];
        // The inverse transpose keeps normals at right angles to their surface under uneven scale,
        // where the model matrix itself would tilt them.
        Matrix3From(command.model.inverse().transpose(), normal);
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normal);
        const Vector3& direction = lighting_.direction;
        const Color& lc = lighting_.color;
        const Color& ambient = lighting_.ambient;
        glUniform3f(program.lightDirection, direction.x, direction.y, direction.z);
        glUniform3f(program.lightColor, lc.r, lc.g, lc.b);
        glUniform3f(program.ambient, ambient.r, ambient.g, ambient.b);
    }
    glActiveTexture(GL_TEXTURE0);
    // Only surfaces seen in perspective (the ground at an angle) are drawn smaller than their pictures;
    // sprites stand facing the view near their size.
    const bool wantsMipmaps = mipmaps && command.surface.shader != ShaderKind::Sprite;
    const unsigned texture = TextureFor(command.surface.texture, wantsMipmaps);
    // TextureFor hands back the white and magenta textures without binding them, so this bind is
    // needed for those.
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.mainTex, 0);

    if (command.surface.blend) {
        glEnable(GL_BLEND);
        // Colour mixes by source alpha, but alpha itself is added at full weight: 0.5 over an
        // opaque 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75. Depth writes go
        // off below, so a blended surface does not hide what is drawn after it.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Path marks lie on the very face of a block drawn elsewhere (often batched, so transformed on the CPU):
    // pull them forward a little so they never fight it for depth.
    const bool overlay = command.surface.shader == ShaderKind::PathOverlay;
    if (overlay) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    if (overlay) glDisable(GL_POLYGON_OFFSET_FILL);

    FrameStats& stats = collector_.stats();
    ++stats.drawCalls;
    if (!command.mesh && gpu != &stream_) ++stats.batchedDraws;
    stats.triangles += gpu->indexCount / 3;
}

// Gathers what SubmitFrame will draw, without drawing. Of the two hashes returned, the first
// changes with either part of the look and the second only with motion, so a caller can tell a
// mere animation step from movement.
PartLook GlRenderer::PrepareFrame(int width, int height) {
    collector_.Collect();
    width_ = width;
    height_ = height;
    lighting_ = CurrentLighting();
    views_.clear();
    patches_.clear();
    Looks looks;
    looks.motion.Add(width);
    looks.motion.Add(height);
    looks.motion.Add(lighting_);
    for (Camera* camera : Camera::allCameras()) {
        const Rect r = camera->pixelRect();
        View view;
        view.x = Mathf::RoundToInt(r.x);
        view.y = Mathf::RoundToInt(r.y);
        view.width = Mathf::RoundToInt(r.width);
        view.height = Mathf::RoundToInt(r.height);
        if (view.width <= 0 || view.height <= 0) continue;
        view.clearFlags = camera->clearFlags;
        view.background = camera->backgroundColor;
        view.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        view.perspective = !camera->orthographic;
        view.commands = collector_.CommandsFor(*camera);
        looks.motion.Add(view.x);
        looks.motion.Add(view.y);
        looks.motion.Add(view.width);
        looks.motion.Add(view.height);
        looks.motion.Add(view.clearFlags);
        looks.motion.Add(view.background);
        looks.motion.Add(view.viewProjection);
        looks.motion.Add(view.perspective);
        looks.motion.Add(view.commands.size());
        // The view's clear first (with what every command in it depends on), then each command with the
        // pixels it can reach.
        LookHash viewLook;
        viewLook.Add(width);
        viewLook.Add(height);
        viewLook.Add(lighting_);
        viewLook.Add(view.x);
        viewLook.Add(view.y);
        viewLook.Add(view.width);
        viewLook.Add(view.height);
        viewLook.Add(view.clearFlags);
        viewLook.Add(view.background);
        viewLook.Add(view.viewProjection);
        viewLook.Add(view.perspective);
        viewLook.Add(views_.size());
        patches_.push_back({viewLook.value(), view.x, view.y, view.x + view.width, view.y + view.height});
        for (std::size_t k = 0; k < view.commands.size(); ++k) {
            const DrawCommand& command = view.commands[k];
            Looks own;
            // The index makes a command that changes place in the draw order look different, as
            // order can decide what covers what.
            own.motion.Add(k);
            AddCommand(own, command, kStreamVertexLimit);
            looks.motion.Add(own.motion.value());
            looks.picture.Add(own.picture.value());
            // Mixed in only after own.motion went into the frame's motion; done earlier, an
            // animation step would count as movement. The patch needs both, as its pixels change
            // either way.
            own.motion.Add(own.picture.value());
            patches_.push_back(PatchOf(command, view, own.motion.value()));
        }
        views_.push_back(std::move(view));
    }
    // What an overlay pass draws is its own business: a frame with one always counts as changed.
    if (!overlays_.empty()) looks.motion.Add(++overlayFrames_);
    looks.picture.Add(looks.motion.value());
    return {looks.picture.value(), looks.motion.value()};
}

// Overlay passes may draw anywhere in the frame, so with one registered the list of patches could
// not be complete and none is given.
std::optional<std::vector<Patch>> GlRenderer::patches() const {
    if (!overlays_.empty()) return std::nullopt;
    return patches_;
}

// Finds the box around a command's vertices in model space, and answers false when there are none.
// Small geometry is measured each time; the rest is cached by address, with the same source and
// revision check as GeometryFor.
bool GlRenderer::LocalBounds(const DrawCommand& command, Vector3& low, Vector3& high) {
    const auto extend = [&](const float* p, bool& any) {
        const Vector3 v(p[0], p[1], p[2]);
        low = any ? Vector3::Min(low, v) : v;
        high = any ? Vector3::Max(high, v) : v;
        any = true;
    };
    bool any = false;
    if (command.geometry && command.geometry->vertices.size() <= kStreamVertexLimit) {
        for (const Vertex& vertex : command.geometry->vertices) extend(vertex.position, any);
        return any;
    }
    if (!command.mesh && !command.geometry) return false;
    const void* key = command.mesh ? static_cast<const void*>(command.mesh.get()) : command.geometry.get();
    const std::uint64_t revision = command.mesh ? command.mesh->revision() : command.geometry->revision;
    CachedBounds& cached = bounds_[key];
    const std::shared_ptr<const void> source = command.mesh ? std::shared_ptr<const void>(command.mesh)
                                                            : std::shared_ptr<const void>(command.geometry);
    if (cached.source.lock() != source || cached.revision != revision) {
        bool found = false;
        if (command.mesh) {
            for (const Vector3& v : command.mesh->vertices()) {
                const float p[3] = {v.x, v.y, v.z};
                extend(p, found);
            }
        } else {
            for (const Vertex& vertex : command.geometry->vertices) extend(vertex.position, found);
        }
        cached = CachedBounds{source, revision, low, high, found};
    }
    low = cached.low;
    high = cached.high;
    return cached.any;
}

// Works out the screen rectangle a command can touch by projecting the eight corners of its box. A
// command without vertices gets an empty rectangle but keeps its look.
Patch GlRenderer::PatchOf(const DrawCommand& command, const View& view, std::uint64_t look) {
    Patch whole{look, view.x, view.y, view.x + view.width, view.y + view.height};
    Vector3 low, high;
    if (!LocalBounds(command, low, high)) return {look, 0, 0, 0, 0};
    const Matrix4x4 toClip = view.viewProjection * command.model;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks low or high on one axis: 5 is binary 101, so high x, low y,
        // high z.
        const Vector4 p = toClip * Vector4((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                           (corner & 4) ? high.z : low.z, 1.0f);
        // Behind or at the eye the projection has no bounds: the whole view may change.
        if (p.w <= 1e-5f) return whole;
        x0 = std::min(x0, p.x / p.w);
        y0 = std::min(y0, p.y / p.w);
        x1 = std::max(x1, p.x / p.w);
        y1 = std::max(y1, p.y / p.w);
    }
    // A pixel of margin each way for rounding and for the edges that filtering reaches.
    const auto pixelX = [&](float ndc) {
        // Maps -1 to 1 onto the view's pixels: in a view 800 wide at x = 0, the span -0.5 to 0.5
        // becomes 200 to 600, which the two pixels added below widen to 198 to 602.
        return static_cast<float>(view.x) + (ndc * 0.5f + 0.5f) * static_cast<float>(view.width);
    };
    const auto pixelY = [&](float ndc) {
        return static_cast<float>(view.y) + (ndc * 0.5f + 0.5f) * static_cast<float>(view.height);
    };
    const auto clampTo = [](float value, int lo, int hi) {
        // Clamped while still a float, since a corner near the eye can project to a value far
        // outside int, where the cast would be undefined.
        return static_cast<int>(std::clamp(value, static_cast<float>(lo), static_cast<float>(hi)));
    };
    Patch patch{look, 0, 0, 0, 0};
    patch.x0 = clampTo(std::floor(pixelX(x0)) - 2.0f, whole.x0, whole.x1);
    patch.y0 = clampTo(std::floor(pixelY(y0)) - 2.0f, whole.y0, whole.y1);
    patch.x1 = clampTo(std::ceil(pixelX(x1)) + 2.0f, whole.x0, whole.x1);
    patch.y1 = clampTo(std::ceil(pixelY(y1)) + 2.0f, whole.y0, whole.y1);
    return patch;
}

void GlRenderer::SubmitFrame() {
    // Clears obey the scissor but not the viewport, so this keeps the black clear inside the area
    // being redrawn.
    ScissorToDamage();
    glViewport(0, 0, width_, height_);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    for (const View& view : views_) {
        ++collector_.stats().cameras;
        glViewport(view.x, view.y, view.width, view.height);
        ScissorWithin(view.x, view.y, view.width, view.height);
        // The last blended command of the view before may have turned depth writes off, and a
        // depth clear obeys that mask.
        glDepthMask(GL_TRUE);
        if (view.clearFlags == Camera::ClearFlags::SolidColor) {
            const Color& bg = view.background;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearFlags == Camera::ClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        for (const DrawCommand& command : view.commands)
            DrawWith(command, view.viewProjection, view.perspective);
    }

    ScissorToDamage();
    glViewport(0, 0, width_, height_);
    for (auto& [id, pass] : overlays_) pass(*this, width_, height_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Prune();
    // The first frame adds no extra program; each later one tries one that is still waiting, until
    // none is left.
    if (framesSubmitted_++ > 0) BuildOneMore();
}

void GlRenderer::RenderFrame(int width, int height) {
    PrepareFrame(width, height);
    SubmitFrame();
}

int GlRenderer::AddOverlayPass(OverlayPass pass) {
    const int id = nextOverlayId_++;
    overlays_[id] = std::move(pass);
    return id;
}

void GlRenderer::RemoveOverlayPass(int id) {
    overlays_.erase(id);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL hands rows over from the bottom up, so the first row of rgba is the lowest of the frame.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// Frees cached copies whose mesh or geometry no longer exists. It needs the current context, since
// expired weak references do not free GL objects by themselves.
void GlRenderer::Prune() {
    textures_->Prune();
    std::erase_if(bounds_, [](const auto& entry) { return entry.second.source.expired(); });
    for (auto it = geometries_.begin(); it != geometries_.end();) {
        if (it->second.source.expired()) {
            DeleteGeometry(it->second);
            it = geometries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
