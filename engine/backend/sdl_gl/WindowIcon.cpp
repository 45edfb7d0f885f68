/*
 * Paints a small face into a memory buffer and hands it to SDL as the window's icon. Each pixel
 * starts transparent and has six discs laid over it from back to front, with Disc giving the
 * coverage and Over the blend.
 */
#include "engine/backend/sdl_gl/WindowIcon.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::sdl_gl {

namespace {
constexpr int kSize = 64;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Coverage of a disc at a pixel, with a one-pixel soft edge.
float Disc(float x, float y, float cx, float cy, float radius) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    // At radius 28 a distance of 27.5 gives 1, 28 gives 0.5 and 28.5 gives 0.
    const float t = radius + 0.5f - d;
    return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : t);
}

Rgba Over(Rgba under, Rgba color, float coverage) {
    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) +
                                         (static_cast<float>(b) - static_cast<float>(a)) * coverage);
    };
    // Half coverage over a clear pixel gives alpha 127; an opaque pixel stays at 255.
    const float alpha = static_cast<float>(under.a) + (255.0f - static_cast<float>(under.a)) * coverage;
    return {mix(under.r, color.r), mix(under.g, color.g), mix(under.b, color.b),
            static_cast<std::uint8_t>(alpha)};
}
}  // namespace

void SetWindowIcon(SDL_Window* window) {
    if (window == nullptr) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4), 0);
    const Rgba outline{74, 40, 24, 255}, body{255, 150, 40, 255}, eye{255, 255, 255, 255},
        pupil{40, 24, 16, 255};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Rgba c{0, 0, 0, 0};
            // Order matters: the smaller body disc leaves a 4-pixel ring of outline, and the
            // pupils must follow the eyes they sit on.
            c = Over(c, outline, Disc(px, py, 32, 34, 28));
            c = Over(c, body, Disc(px, py, 32, 34, 24));
            c = Over(c, eye, Disc(px, py, 23, 29, 7));
            c = Over(c, eye, Disc(px, py, 41, 29, 7));
            c = Over(c, pupil, Disc(px, py, 24, 30, 3.5f));
            c = Over(c, pupil, Disc(px, py, 42, 30, 3.5f));
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    // The surface borrows pixels instead of copying them, so it must not outlive the vector. SDL
    // keeps its own copy of the icon, so the surface can be freed right after the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine::sdl_gl
