/*
 * Turns the laid-out canvases into one list of coloured, textured triangles and draws it with a
 * single shader. Prepare lays out, fills the vertex batch, groups it into ops by texture and clip,
 * and returns a hash of the look; Submit then draws those ops, whole or for a range of elements,
 * as often as needed until the next Prepare. Each element with visible vertices also leaves a
 * patch, its own hash and pixel bounds, which the frame collector receives when nothing was
 * uploaded. A hook object connects this to the frame loop and to SDL text input.
 */
#include "engine/ui/gl/CanvasRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/render/FrameParts.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/DamageScissor.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/LookHash.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextLayoutCache.h"
#include "engine/ui/gl/FontCache.h"

namespace engine::ui::gl {

namespace {

// Maps pixels counted from the bottom-left corner to clip space: on a screen 1920 wide, x = 0
// becomes -1, 960 becomes 0 and 1920 becomes 1. The text has no version line of its own; Init puts
// the GLSL header in front.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One shader serves pictures, glyphs and plain rectangles, the last by sampling a white texture so
// that only the vertex colour remains.
constexpr const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Eight packed floats, read by the attribute pointers set in Init. Prepare and PatchOf hash these
// as raw bytes, so a new member must not bring padding, whose contents would make equal frames
// hash differently.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// Side of the texture that holds an atlas page, one texel more than the page itself. The upload
// and the glyph uvs must both use it: dividing by the bare page size would shift each glyph
// slightly.
int PageTextureWidth(int pageSize) {
    return pageSize + 1;
}

// An input field that shows its text through this label, if any (it sits on the label's parent chain).
InputField* EditingFieldOf(Text& label) {
    for (Transform* t = &label.transform(); t != nullptr; t = t->parent()) {
        for (InputField* field : t->gameObject().GetComponents<InputField>()) {
            // A field higher up may show its text through another label, so being a parent is not
            // enough; the field must name this label.
            if (field->textComponent.get() == &label) return field;
        }
    }
    return nullptr;
}

}  // namespace

// Owns the fonts, the GL objects and the last prepared frame. The batch, ops and patches stay
// untouched between Prepare and the Submit calls that read them.
struct CanvasRenderer::State {
    FontCache fonts;
    TextLayoutCache layouts;
    bool ready = false;
    // Remembers a shader that did not build, so the build and its log message are not repeated
    // every frame.
    bool failed = false;
    GLuint program = 0;
    GLint screenUniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint white = 0;
    GLuint placeholder = 0;
    std::shared_ptr<render::GlTextureCache> textures;
    // Counts atlas uploads and only grows; Prepare compares it before and after to learn whether a
    // page changed during the frame.
    std::uint64_t pageUploads = 0;
    // GPU copy of an atlas page. An id of 0 means not created yet, and revision is the page
    // revision last uploaded.
    struct GpuPage {
        GLuint id = 0;
        std::uint64_t revision = 0;
    };
    std::vector<GpuPage> pages;

    // The frame as laid out by Prepare: every vertex, and the draws over them.
    struct Op {
        // A run of consecutive vertices that share texture and clip, and so can go out in one draw
        // call.
        GLuint texture = 0;
        bool clipped = false;
        Rect clip;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Vertex> batch;
    std::vector<Op> ops;
    // Each element drawn, with the pixels it reaches, while no picture was uploaded for the frame.
    std::vector<render::Patch> patches;
    // The first vertex of each patch's element.
    std::vector<std::size_t> patchStarts;
    // True when the last completed Prepare uploaded nothing, so that the patches' hashes fully
    // describe what changed.
    bool patched = false;
    render::LookHash elementLook;
    // First vertex not yet covered by an op; everything before it is already flushed.
    std::size_t batchStart = 0;
    GLuint batchTexture = 0;
    bool clipped = false;
    Rect clip;
    int drawCalls = 0;
    // Never below 1, since the vertex shader divides by the screen size.
    int width = 1;
    int height = 1;

    // Text measured elsewhere in the UI uses these same fonts. No GL call is made here, so a State
    // can be built before a context exists.
    State() { SetUIFontMetrics(&fonts); }
    ~State() {
        // Another owner may have registered its metrics since; those are left in place.
        if (UIFontMetrics() == &fonts) SetUIFontMetrics(nullptr);
        // Without a finished Init there are no GL objects to delete. After one, the context they
        // belong to has to be current here.
        if (!ready) return;
        textures.reset();
        for (GpuPage& p : pages) glDeleteTextures(1, &p.id);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &placeholder);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    // Builds the GL objects on first use and answers at once on later calls, with true or false
    // according to how the first attempt went.
    bool Init() {
        if (ready) return true;
        if (failed) return false;
        const std::string header = render::GlslHeader("mediump");
        std::string error;
        program = render::BuildProgram(header + kVertexBody, header + kFragmentBody, error);
        if (program == 0) {
            Log::Error("UI: canvas shader does not build: " + error);
            failed = true;
            return false;
        }
        screenUniform = glGetUniformLocation(program, "uScreen");
        // A uniform is set on the program in use, so this must come before the sampler is pointed
        // at texture unit 0.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        // The vertex array remembers this layout together with the buffer bound now, so the buffer
        // must be bound before the pointers are set, and SubmitVertices need not repeat them.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        glBindVertexArray(0);
        white = render::MakeSolidTexture(255, 255, 255);
        // Loud magenta, so a picture whose texture could not be bound stands out on screen.
        placeholder = render::MakeSolidTexture(255, 0, 255);
        textures = render::GlTextureCache::Shared();
        ready = true;
        return true;
    }

    // No texture at all means a plain coloured shape, drawn with white; a texture the cache
    // answers with id 0 shows the placeholder.
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture) {
        if (!texture) return white;
        const GLuint id = textures->Bind(texture, {texture->wrapMode, texture->filterMode, false});
        return id != 0 ? id : placeholder;
    }

    // Brings the GPU copy of an atlas page up to date and answers its id. Call it after
    // fonts.Glyph, which may have just added the glyph; the revision check makes repeated calls
    // for an unchanged page cheap.
    GLuint PageTexture(int index) {
        const AtlasPage& page = fonts.pages()[static_cast<std::size_t>(index)];
        // Grown before the reference below is taken, because resizing moves the entries.
        if (pages.size() <= static_cast<std::size_t>(index))
            pages.resize(static_cast<std::size_t>(index) + 1);
        GpuPage& gpu = pages[static_cast<std::size_t>(index)];
        if (gpu.id != 0 && gpu.revision == page.revision) return gpu.id;
        const bool fresh = gpu.id == 0;
        if (fresh) {
            glGenTextures(1, &gpu.id);
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh) {
            // A clear row and column more than the page: a size that is no power of two is sampled by the
            // same built shader as the pictures are, which a software driver would otherwise build twice.
            // Clear at first; the glyphs go in one by one, so the page is never held in memory whole.
            const std::vector<std::uint8_t> clear(static_cast<std::size_t>(PageTextureWidth(page.size)) *
                                                      static_cast<std::size_t>(PageTextureWidth(page.size)) *
                                                      4,
                                                  0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageTextureWidth(page.size), PageTextureWidth(page.size),
                         0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
        }
        // Only glyphs added since the last upload are sent, each into its own rectangle. A fresh
        // texture gets them over the cleared texels.
        for (const PendingGlyph& glyph : fonts.TakePending(index))
            glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.width, glyph.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, glyph.pixels.data());
        gpu.revision = page.revision;
        ++pageUploads;
        return gpu.id;
    }

    // Closes the current run as an op with the texture and clip it was built with. With no new
    // vertices it does nothing, so calling it at each change of state leaves no empty ops.
    void Flush() {
        if (batch.size() == batchStart) return;
        ops.push_back({batchTexture, clipped, clip, batchStart, batch.size() - batchStart});
        batchStart = batch.size();
    }

    // Draws the elements of patches [first, end) only.
    void Submit(std::size_t first, std::size_t end) {
        // An element's vertices end where the next patch starts, and the last one's at the end of
        // the batch. With starts 0, 6 and 18 and 30 vertices in all, patches [1, 3) cover vertices
        // 6 to 30.
        const auto vertexOf = [&](std::size_t patch) {
            return patch < patchStarts.size() ? patchStarts[patch] : batch.size();
        };
        SubmitVertices(vertexOf(first), vertexOf(end));
    }

    void Submit() { SubmitVertices(0, batch.size()); }

    // Draws the part of each op that lies inside the vertex range. All GL state it depends on is
    // set here, since other renderers may have drawn in between.
    void SubmitVertices(std::size_t fromVertex, std::size_t toVertex) {
        if (!ready || SDL_GL_GetCurrentContext() == nullptr) return;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colour blends by source alpha, while the target's alpha adds up as coverage: half-opaque
        // over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The whole batch goes up even for a partial draw, so the ops' vertex offsets remain valid
        // as they are.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const Op& op : ops) {
            // Ops can span several elements, so each is cut to the range: an op over vertices 0 to
            // 18 with a range of 6 to 30 draws 6 to 18, and an op outside it is skipped.
            const std::size_t from = std::max(op.first, fromVertex);
            const std::size_t to = std::min(op.first + op.count, toVertex);
            if (to <= from) continue;
            if (op.clipped) {
                // Rounded outward so that pixels partly inside the clip are kept: 10.4 to 20.2
                // becomes 10 to 21. Clips that do not overlap can yield a negative extent, which
                // glScissor rejects, hence the floor of 0.
                const GLint x = static_cast<GLint>(std::floor(op.clip.x));
                const GLint y = static_cast<GLint>(std::floor(op.clip.y));
                render::ScissorWithin(x, y, std::max(0, static_cast<GLint>(std::ceil(op.clip.xMax())) - x),
                                      std::max(0, static_cast<GLint>(std::ceil(op.clip.yMax())) - y));
            } else {
                render::ScissorToDamage();
            }
            glBindTexture(GL_TEXTURE_2D, op.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
            ++drawCalls;
        }
        // Puts the scissor back after a clipped op, so the clip does not leak into whatever draws
        // next.
        render::ScissorToDamage();
        glBindVertexArray(0);
        glUseProgram(0);
    }

    // Selects texture and clip for the vertices about to be added. It must come before Add: the
    // flush closes the earlier vertices under the old state, and vertices added first would be
    // drawn with the wrong texture.
    void Use(GLuint texture, const CanvasElement& element) {
        // Hashed for each element, even when the batch is not broken, so its patch also changes
        // when only its texture or clip does.
        elementLook.Add(texture);
        elementLook.Add(element.clipped);
        if (element.clipped) elementLook.Add(element.clip);
        // The stored rectangle matters only while clipping is on; two unclipped elements can share
        // an op whatever their clip fields hold.
        const bool sameClip = element.clipped == clipped && (!clipped || element.clip == clip);
        if (texture != batchTexture || !sameClip) Flush();
        batchTexture = texture;
        clipped = element.clipped;
        clip = element.clip;
    }

    // Adds a mesh given in the element's space; uv v grows upward and textures are stored top row first.
    void Add(const UIMesh& mesh, const Matrix4x4& toScreen, const Color& tint) {
        // Indices are expanded into plain triangles because the batch is drawn without an index
        // buffer; a quad's shared corners are therefore repeated.
        for (std::uint32_t index : mesh.indices) {
            const UIVertex& v = mesh.vertices[index];
            const Vector3 p = toScreen.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
            const Color c = v.color * tint;
            // Flips v for the top-row-first storage: 0.25 from the bottom becomes 0.75.
            batch.push_back(Vertex{p.x, p.y, v.uv.x, 1.0f - v.uv.y, c.r, c.g, c.b, c.a});
        }
    }

    void DrawImage(Image& image, const CanvasElement& e, const Matrix4x4& toScreen, const Color& tint) {
        UIMesh mesh;
        BuildImageMesh(ShapeOf(image, e.rect->rect(), e.rect->pivot()), mesh);
        // Leaves before TextureFor, so an image that has no geometry does not cause its picture to
        // be uploaded.
        if (mesh.indices.empty()) return;
        Use(TextureFor(image.sprite ? image.sprite->texture : nullptr), e);
        Add(mesh, toScreen, tint);
    }

    void DrawRawImage(RawImage& raw, const CanvasElement& e, const Matrix4x4& toScreen, const Color& tint) {
        UIMesh mesh;
        mesh.AddQuad(e.rect->rect(), raw.uvRect, raw.color);
        Use(TextureFor(raw.texture), e);
        Add(mesh, toScreen, tint);
    }

    // Lays the text out in screen pixels and adds selection, glyphs and caret in that order, which
    // puts the highlight behind the letters and the caret in front. A label edited by a focused
    // field is also clipped to its own rectangle and may scroll sideways.
    void DrawText(Text& text, const CanvasElement& e, const Canvas& root, const Matrix4x4& toScreen,
                  const Color& tint) {
        InputField* field = EditingFieldOf(text);
        const bool editing = field && field->isFocused();
        // An empty label still goes on while its field is focused, as the caret has to be shown.
        if (text.text.empty() && !editing) return;
        // Glyphs are made at the size they have on screen, so they stay sharp on a scaled canvas;
        // local divides by the scale again. At scale 2, layout x = 20 lies 10 units from the left
        // edge.
        const float scale = root.scaleFactor > 0.0f ? root.scaleFactor : 1.0f;
        const Rect r = e.rect->rect();
        TextLayoutSettings settings = SettingsFor(text, Vector2(r.width, r.height), scale);
        // A single-line field scrolls sideways instead of wrapping.
        settings.wrap = !(field && field->lineType == InputField::LineType::SingleLine);
        const TextLayout& layout = layouts.Get(&text, text.text, settings, fonts);
        const float ascent = fonts.Ascent(layout.fontSize);
        // Layout pixels, downward from the top-left corner, to the element's space.
        auto local = [&](float x, float y) { return Vector2(r.xMin() + x / scale, r.yMax() - y / scale); };
        float shift = 0.0f;
        if (editing && !settings.wrap) {
            const CaretPlace caret = LocateCaret(layout, field->caretPosition());
            // Scrolls just far enough to keep the caret in view with 2 pixels to spare: a caret at
            // 130 in a box 100 wide gives a shift of 32 and lands at 98.
            if (caret.x > settings.size.x) shift = caret.x - settings.size.x + 2.0f;
        }
        CanvasElement clippedToField = e;
        if (editing) {
            // Scrolled text would otherwise spill out of the field. An inherited clip is
            // intersected with the label's bounds, so editing never widens what a parent allows.
            const Rect bounds = ScreenBounds(*e.rect, root);
            clippedToField.clip = e.clipped ? Rect::MinMaxRect(std::max(e.clip.xMin(), bounds.xMin()),
                                                               std::max(e.clip.yMin(), bounds.yMin()),
                                                               std::min(e.clip.xMax(), bounds.xMax()),
                                                               std::min(e.clip.yMax(), bounds.yMax()))
                                            : bounds;
            clippedToField.clipped = true;
        }
        if (editing && field->hasSelection())
            DrawSelection(*field, layout, clippedToField, local, shift, toScreen, tint);
        for (const LaidLine& line : layout.lines) {
            for (const LaidGlyph& g : line.glyphs) {
                const GlyphSlot slot = fonts.Glyph(g.codePoint, layout.fontSize, g.style);
                // A negative page means there is no bitmap to draw; the glyph's place in the
                // layout is unaffected.
                if (slot.page < 0) continue;
                const float page = static_cast<float>(PageTextureWidth(FontCache::kPageSize));
                const float pageWidth = static_cast<float>(PageTextureWidth(FontCache::kPageSize));
                // Slots are placed from the line's ascent, not from the baseline: with a baseline
                // at 30 and an ascent of 24 the quad's top is at 6.
                const float top = line.baseline - ascent;
                // Layout y grows downward and element y upward, so the lower corner comes from the
                // larger layout y, top plus height.
                const Vector2 lo = local(g.x - shift, top + static_cast<float>(slot.height));
                const Vector2 hi = local(g.x - shift + static_cast<float>(slot.width), top);
                UIMesh quad;
                // Atlas rows run top to bottom; Add flips v, so give v as if rows ran bottom up.
                quad.AddQuad(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y),
                             Rect::MinMaxRect(static_cast<float>(slot.x) / pageWidth,
                                              1.0f - static_cast<float>(slot.y + slot.height) / page,
                                              static_cast<float>(slot.x + slot.width) / pageWidth,
                                              1.0f - static_cast<float>(slot.y) / page),
                             g.color);
                // Glyphs on one page and under one clip join the same op, so a whole label often
                // costs a single draw call.
                Use(PageTexture(slot.page), editing ? clippedToField : e);
                Add(quad, toScreen, tint);
            }
        }
        if (editing && field->caretVisible() && !field->hasSelection()) {
            const CaretPlace caret = LocateCaret(layout, field->caretPosition());
            // A whole number of pixels and at least one, so the caret does not vanish on a small
            // canvas: scale 0.4 gives 1, scale 1.5 gives 2.
            const float caretWidth = std::max(1.0f, std::round(scale));
            const Vector2 lo = local(caret.x - shift, caret.top + layout.lineHeight);
            const Vector2 hi = local(caret.x - shift + caretWidth, caret.top);
            UIMesh bar;
            bar.AddQuad(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), Rect(0, 0, 1, 1), field->caretColor);
            Use(white, clippedToField);
            // Takes only the alpha of the tint, so the caret fades with its group but keeps the
            // field's chosen colour.
            Add(bar, toScreen, Color(1.0f, 1.0f, 1.0f, tint.a));
        }
    }

    template <class Local>
    void DrawSelection(const InputField& field, const TextLayout& layout, const CanvasElement& e,
                       Local&& local, float shift, const Matrix4x4& toScreen, const Color& tint) {
        // The focus may lie before the anchor when the selection was made backwards, so the two
        // are put in order first.
        const int from = std::min(field.selectionAnchorPosition(), field.selectionFocusPosition());
        const int to = std::max(field.selectionAnchorPosition(), field.selectionFocusPosition());
        const CaretPlace start = LocateCaret(layout, from);
        const CaretPlace end = LocateCaret(layout, to);
        UIMesh mesh;
        for (int n = start.line; n <= end.line && n < static_cast<int>(layout.lines.size()); ++n) {
            const LaidLine& line = layout.lines[static_cast<std::size_t>(n)];
            const float x0 = n == start.line ? start.x : line.left;
            const float x1 = n == end.line ? end.x : line.left + line.width;
            const Vector2 lo = local(x0 - shift, line.top + layout.lineHeight);
            const Vector2 hi = local(x1 - shift, line.top);
            mesh.AddQuad(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), Rect(0, 0, 1, 1), field.selectionColor);
        }
        Use(white, e);
        Add(mesh, toScreen, Color(1.0f, 1.0f, 1.0f, tint.a));
    }

    // A picture wholly off the screen (a sign waiting above it to slide in) shows nothing: left undrawn, it
    // is neither decoded nor held on the GPU until it comes into view.
    bool OffScreen(const CanvasElement& e, const Canvas& root) const {
        const Rect bounds = ScreenBounds(*e.rect, root);
        // Bounds that merely touch a screen edge cover no pixel and count as outside.
        return bounds.xMax() <= 0.0f || bounds.yMax() <= 0.0f || bounds.xMin() >= static_cast<float>(width) ||
               bounds.yMin() >= static_cast<float>(height);
    }

    // Chooses the drawing routine by the graphic's type; a graphic of some other type adds no
    // vertices. Only pictures are tested against the screen, as the test is there to spare their
    // textures.
    void DrawElement(const CanvasElement& e, const Canvas& root) {
        Graphic& graphic = *e.graphic;
        const Matrix4x4 toScreen = LocalToScreenMatrix(*e.rect, root);
        const Color tint(graphic.stateTint.r, graphic.stateTint.g, graphic.stateTint.b,
                         graphic.stateTint.a * e.groupAlpha);
        // A fully faded element stops before its texture is asked for, so it uploads nothing.
        if (tint.a <= 0.0f) return;
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            if (!OffScreen(e, root)) DrawImage(*image, e, toScreen, tint);
        } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
            if (!OffScreen(e, root)) DrawRawImage(*raw, e, toScreen, tint);
        } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
            DrawText(*text, e, root, toScreen, tint);
        }
    }

    // Lays the canvases out and builds every vertex of the frame, uploading the pictures it shows;
    // answers a summary of the look (equal summaries draw equal pictures). Nothing is drawn.
    std::uint64_t Prepare(int w, int h) {
        // Cleared before the context check, so that after a failed Prepare a Submit finds no ops
        // and draws nothing.
        batch.clear();
        ops.clear();
        batchStart = 0;
        drawCalls = 0;
        if (SDL_GL_GetCurrentContext() == nullptr || !Init()) return 0;
        width = std::max(w, 1);
        height = std::max(h, 1);
        // Rectangles and scale factors must be settled first, as the vertices are computed from
        // them.
        const std::vector<Canvas*> canvases = LayoutCanvases(width, height);
        batchTexture = 0;
        clipped = false;
        // Both counters only grow, so comparing their sum before and after the loop tells whether
        // anything was uploaded in between.
        const std::uint64_t uploadsBefore = textures->uploads() + pageUploads;
        patches.clear();
        patchStarts.clear();
        for (Canvas* canvas : canvases) {
            for (const CanvasElement& element : CollectElements(*canvas)) {
                const std::size_t from = batch.size();
                const std::size_t opsBefore = ops.size();
                elementLook = render::LookHash{};
                // The element's place in the drawing order is part of its look: two overlapping
                // elements that swap places must both count as changed.
                elementLook.Add(patches.size());
                DrawElement(element, *canvas);
                // Dropping the vertices here, before the patch is made, also keeps unseen elements
                // out of the patch list.
                if (Invisible(from, opsBefore)) batch.resize(from);
                if (batch.size() > from) {
                    patches.push_back(PatchOf(element, from));
                    // Kept in step with patches, one start for each, since Submit uses a patch's
                    // index to find its vertices.
                    patchStarts.push_back(from);
                }
            }
        }
        // Use flushes only when the texture or clip changes, so the last run is still open and
        // would otherwise be missing from the ops.
        Flush();
        layouts.EndFrame();
        textures->Prune();
        // A picture uploaded now changes the look even at the same texture id, and wherever it is shown.
        render::LookHash look;
        const std::uint64_t uploadsNow = textures->uploads() + pageUploads;
        // The running total differs from any earlier one, so a frame with an upload does not hash
        // like the frame before it.
        if (uploadsNow != uploadsBefore) look.Add(uploadsNow);
        patched = uploadsNow == uploadsBefore;
        look.Add(width);
        look.Add(height);
        // Positions, uvs and colours are all in these bytes, so moving, fading or retinting an
        // element changes the summary.
        look.Bytes(batch.data(), batch.size() * sizeof(Vertex));
        for (const Op& op : ops) {
            look.Add(op.texture);
            look.Add(op.clipped);
            if (op.clipped) look.Add(op.clip);
            look.Add(op.first);
            look.Add(op.count);
        }
        return look.value();
    }

    // True when every vertex from `from` on is wholly transparent and still unflushed: blended, such an
    // element leaves every pixel as it was (an image faded out, a panel kept only to catch touches), so
    // its vertices can go without costing a full-screen fill.
    bool Invisible(std::size_t from, std::size_t opsBefore) const {
        for (std::size_t k = opsBefore; k < ops.size(); ++k) {
            // An op reaching past `from` already counts some of this element's vertices; cutting
            // the batch then would leave it pointing beyond the end. An op ending exactly at
            // `from` belongs to earlier elements.
            if (ops[k].first + ops[k].count > from) return false;
        }
        for (std::size_t k = from; k < batch.size(); ++k) {
            if (batch[k].a > 0.0f) return false;
        }
        return true;
    }

    // The element drawn from vertex `from` on: its look and the pixels its vertices (and clip) reach.
    render::Patch PatchOf(const CanvasElement& element, std::size_t from) {
        // Added to what Use has already hashed for this element. At least one vertex must exist
        // from `from` on, which Prepare checks before calling.
        elementLook.Bytes(batch.data() + from, (batch.size() - from) * sizeof(Vertex));
        float x0 = batch[from].x, y0 = batch[from].y, x1 = x0, y1 = y0;
        for (std::size_t k = from; k < batch.size(); ++k) {
            x0 = std::min(x0, batch[k].x);
            y0 = std::min(y0, batch[k].y);
            x1 = std::max(x1, batch[k].x);
            y1 = std::max(y1, batch[k].y);
        }
        // Pixels outside the clip are not drawn, so they need not be repainted: vertices from 0 to
        // 300 under a clip from 50 to 200 reach only 50 to 200.
        if (element.clipped) {
            x0 = std::max(x0, element.clip.x);
            y0 = std::max(y0, element.clip.y);
            x1 = std::min(x1, element.clip.xMax());
            y1 = std::min(y1, element.clip.yMax());
        }
        // A pixel of margin for the edges that filtering reaches.
        return {elementLook.value(), static_cast<int>(std::floor(x0)) - 1,
                static_cast<int>(std::floor(y0)) - 1, static_cast<int>(std::ceil(x1)) + 1,
                static_cast<int>(std::ceil(y1)) + 1};
    }

    void Draw(int w, int h) {
        Prepare(w, h);
        Submit();
    }
};

// GL work waits for the first Prepare; until then the object only holds the fonts and offers their
// metrics.
CanvasRenderer::CanvasRenderer() : state_(std::make_unique<State>()) {}
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::Draw(int width, int height) {
    state_->Draw(width, height);
}

std::uint64_t CanvasRenderer::Prepare(int width, int height) {
    return state_->Prepare(width, height);
}

// Draws the frame of the last Prepare and may be repeated without laying out again.
void CanvasRenderer::Submit() {
    state_->Submit();
}

void CanvasRenderer::SubmitPatches(std::size_t first, std::size_t end) {
    state_->Submit(first, end);
}

// Patches are gathered even when this is false, but an upload can change pixels under an unchanged
// texture id, which the elements' own hashes do not show.
bool CanvasRenderer::patched() const {
    return state_->patched;
}

const std::vector<render::Patch>& CanvasRenderer::patches() const {
    return state_->patches;
}

// Counts since the last Prepare, adding up over all Submit calls made for that frame.
int CanvasRenderer::drawCalls() const {
    return state_->drawCalls;
}

FontCache& CanvasRenderer::fonts() {
    return state_->fonts;
}

namespace {

// Holder of the one renderer, empty until the first DrawAllCanvases and again after
// ReleaseCanvasRenderer.
std::unique_ptr<CanvasRenderer>& Shared() {
    static std::unique_ptr<CanvasRenderer> renderer;
    return renderer;
}

}  // namespace

// Draws at once when no frame parts are being collected. Otherwise it only prepares and registers
// the drawing for later: as layered patches if nothing was uploaded, else as a single part that is
// redrawn whole.
void DrawAllCanvases(int width, int height) {
    if (!Shared()) Shared() = std::make_unique<CanvasRenderer>();
    if (!render::FrameParts::collecting()) {
        Shared()->Draw(width, height);
        return;
    }
    CanvasRenderer* renderer = Shared().get();
    // Whatever changes on a canvas counts as motion: buttons, panels and fades want the full rate.
    const std::uint64_t look = renderer->Prepare(width, height);
    if (renderer->patched())
        render::FrameParts::AddLayered(
            {look, look}, renderer->patches(),
            [renderer](std::size_t first, std::size_t end) { renderer->SubmitPatches(first, end); });
    else
        render::FrameParts::Add({look, look}, [renderer] { renderer->Submit(); });
}

void ReleaseCanvasRenderer() {
    // The frame's parts may still point at it.
    render::FrameParts::Clear();
    // Done after the clearing because the registered callbacks hold a plain pointer to the
    // renderer. The GL context must still be current, since the destructor deletes GL objects.
    Shared().reset();
}

// Connects the canvases to the runtime for as long as this object lives: a draw hook for each
// frame, and a handler that turns SDL text input on and off as fields ask for it.
CanvasDrawHook::CanvasDrawHook(Runtime& runtime) : runtime_(runtime) {
    hook_ =
        runtime_.AddFrameHook(FrameHook::Draw, [] { DrawAllCanvases(Screen::width(), Screen::height()); });
    TextInput::SetHandler([](bool active, const Rect& area) {
        if (!active) {
            SDL_StopTextInput();
            return;
        }
        // SDL wants window points from the top-left corner; the field is in drawable pixels from the bottom.
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            int pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;
            SDL_GetWindowSize(window, &pointsW, &pointsH);
            SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
            // Points per pixel, which is below 1 on a high-density display: a window of 1000
            // points with 2000 pixels gives 0.5. The floor of 1 avoids dividing by zero.
            const float kx = static_cast<float>(pointsW) / static_cast<float>(std::max(pixelsW, 1));
            const float ky = static_cast<float>(pointsH) / static_cast<float>(std::max(pixelsH, 1));
            // The top edge comes from yMax because the y axis is turned over. With 1000 pixels
            // over 500 points, an area from y = 100 to 140 starts at (1000 - 140) * 0.5 = 430
            // points and is 20 high.
            SDL_Rect rect{static_cast<int>(area.x * kx),
                          static_cast<int>((static_cast<float>(pixelsH) - area.yMax()) * ky),
                          static_cast<int>(area.width * kx), static_cast<int>(area.height * ky)};
            SDL_SetTextInputRect(&rect);
        }
        SDL_StartTextInput();
    });
}

CanvasDrawHook::~CanvasDrawHook() {
    // The hook goes first: a frame drawn after the release would create the shared renderer anew.
    runtime_.RemoveFrameHook(hook_);
    TextInput::SetHandler({});
    ReleaseCanvasRenderer();
}

}  // namespace engine::ui::gl
