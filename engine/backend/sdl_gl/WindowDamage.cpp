/*
 * Works out how much of the window's back buffer is out of date, so that presenting can copy less
 * than the whole picture. The buffer's age comes from GLX or EGL, and the changed areas of the
 * last few frames are joined back to that age.
 */
#include "engine/backend/sdl_gl/WindowDamage.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <cstring>

namespace engine::sdl_gl {

namespace {
int GlxAge() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return 0;
    // Looked up once, on the first call that has a current drawable, and kept for later frames.
    static const bool has = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_buffer_age");
    if (!has) return 0;
    unsigned age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return static_cast<int>(age);
}

int EglAge() {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return 0;
    static const bool has = epoxy_has_egl_extension(display, "EGL_EXT_buffer_age");
    if (!has) return 0;
    EGLint age = 0;
    // A failed query counts as an unknown age.
    if (eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age) != EGL_TRUE) return 0;
    return age;
}
}  // namespace

int WindowBufferAge(const char* videoDriver) {
    // SDL draws with GLX on X11 and with EGL elsewhere (Wayland, the offscreen driver).
    if (videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0) return GlxAge();
    return EglAge();
}

render::Damage WindowDamage::Present(const render::Damage& drawn, int age) {
    // Runs from the oldest entry down, so none is overwritten before it is copied.
    for (int k = kKept - 1; k > 0; --k) recent_[k] = recent_[k - 1];
    recent_[0] = drawn;
    // An age of 0, or one beyond the four frames kept, gives the whole picture.
    if (age < 1 || age > kKept) return render::Damage{};
    render::Damage area = render::kNoDamage;
    // Age 1 needs only this frame's changes; age 3 needs this frame's and the two before it.
    for (int k = 0; k < age; ++k) area = area | recent_[k];
    return area;
}

void WindowDamage::Reset() {
    for (render::Damage& damage : recent_) damage = render::Damage{};
}

}  // namespace engine::sdl_gl
