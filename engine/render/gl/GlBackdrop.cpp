/*
 * Keeps a picture of the frame in an off-screen frame buffer so it can be copied back under later
 * drawing. Begin redirects draws into it and tells through kept whether the old contents still
 * stand. End returns to the target Begin remembered, and Show copies an area onto that target, so
 * both need a successful Begin first.
 */
#include "engine/render/gl/GlBackdrop.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::render {

GlBackdrop::~GlBackdrop() {
    Release();
}

bool GlBackdrop::Begin(bool& kept) {
    kept = false;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (failed_ || bound == 0) return false;
    target_ = bound;
    const int width = std::max(1, Screen::width());
    const int height = std::max(1, Screen::height());
    kept = framebuffer_ != 0 && width == width_ && height == height_;
    if (!kept) {
        Release();
        width_ = width;
        height_ = height;
        if (!MakeFrameBuffer(width_, height_, framebuffer_, colour_, depth_)) {
            Log::Warning("Render: no backdrop to keep under overlays; they are drawn with all under them");
            // MakeFrameBuffer leaves frame buffer 0 bound when it fails.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
            // Release does not reset this, so the attempt and its warning are not repeated each
            // frame.
            failed_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void GlBackdrop::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

void GlBackdrop::Show(const Damage& area) {
    if (framebuffer_ == 0) return;
    CopyFrameBuffer(framebuffer_, static_cast<unsigned>(target_), width_, height_, area);
}

void GlBackdrop::Release() {
    DeleteFrameBuffer(framebuffer_, colour_, depth_);
    width_ = height_ = 0;
}

}  // namespace engine::render
