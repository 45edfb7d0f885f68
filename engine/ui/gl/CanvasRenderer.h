#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/FrameParts.h"

namespace engine::ui::gl {

class FontCache;

// Draws every screen-space canvas over what is already in the frame (the world), with OpenGL 3.3 core
// or OpenGL ES 3.0: images (simple, sliced, filled), raw images, texts with their colour tags, and the
// caret and selection of the input field being edited. Needs the current GL context of the window.
class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Lays the canvases out for a drawable of this size and draws them. Does nothing without a GL context.
    void Draw(int width, int height);
    // Draw in two steps: Prepare lays out and builds the frame's vertices (uploading the pictures it shows)
    // and answers a summary of its look; Submit draws that, also after the canvases changed or went.
    std::uint64_t Prepare(int width, int height);
    void Submit();
    // Submit for the elements of patches()[first, end) only.
    void SubmitPatches(std::size_t first, std::size_t end);
    // What the prepared frame draws, element by element with the pixels each reaches; not patched when a
    // picture was uploaded for it (an upload may change a picture wherever it is shown).
    bool patched() const;
    const std::vector<render::Patch>& patches() const;
    // Draw calls of the last Draw.
    int drawCalls() const;
    FontCache& fonts();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Draws the canvases with one renderer kept for the life of the GL context (made on first use, freed by
// ReleaseCanvasRenderer while the context is still current). While render::FrameParts collects, it hands
// its drawing to the frame's parts instead.
void DrawAllCanvases(int width, int height);
void ReleaseCanvasRenderer();

// Hooks the canvas drawing into the frame at the draw point, after every hook added before it (the world
// pass of the window backend: the window host adds it after the backend), at Screen's size; also routes
// the text input fields ask for to SDL. Remove it (destroy it) before the GL context goes.
class CanvasDrawHook {
public:
    explicit CanvasDrawHook(Runtime& runtime);
    ~CanvasDrawHook();
    CanvasDrawHook(const CanvasDrawHook&) = delete;
    CanvasDrawHook& operator=(const CanvasDrawHook&) = delete;

private:
    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
};

}  // namespace engine::ui::gl
