#include "engine/render/gl/GlBackdrop.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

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
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Render: no backdrop to keep under overlays; they are drawn with all under them");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
            Release();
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
    int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
    if (!area.whole) {
        x0 = std::clamp(area.x, 0, width_);
        y0 = std::clamp(area.y, 0, height_);
        x1 = std::clamp(area.x + area.width, 0, width_);
        y1 = std::clamp(area.y + area.height, 0, height_);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
    if (x1 > x0 && y1 > y0)
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

void GlBackdrop::Release() {
    if (framebuffer_ == 0) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine::render
