#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {

// One corner of a UI triangle: position in the element's own space, texture coordinate (v grows upward,
// (0, 0) is the texture's bottom-left), tint.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Two triangles over an axis-aligned rectangle.
    void AddQuad(const Rect& position, const Rect& uv, const Color& color);
    // A triangle fan around vertex `first`, made of the vertices added after it.
    void AddFan(std::uint32_t first);
};

// Everything the shape of an image depends on, without the scene.
struct ImageShape {
    Rect rect;
    // The sprite's region of its texture in texture fractions; whole texture without a sprite.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // The sprite's size in pixels; zero without one.
    Vector2 spriteSize;
    // Sliced borders (left, bottom, right, top) in pixels of the sprite.
    Vector4 border;
    // Sprite pixels per canvas unit (the sprite's pixels per unit over the canvas's reference 100).
    float pixelsPerCanvasUnit = 1.0f;
    Image::Type type = Image::Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    int fillOrigin = 0;
    // The rectangle's pivot in fractions, where preserveAspect keeps the picture.
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white;
};

// The shape of an image drawn into `rect` (its RectTransform's rect()).
ImageShape ShapeOf(const Image& image, const Rect& rect, const Vector2& pivot);

// Appends the triangles of the shape: one quad for Simple; nine (eight without the centre) for Sliced,
// with the borders kept unstretched (shrunk together when the rectangle is smaller than they are); Tiled
// draws like Sliced; Filled cuts the quad horizontally, vertically or as a radial wipe about a corner
// (Radial90), an edge's middle (Radial180) or the centre (Radial360). The wipe's angle is measured in the
// rectangle's own proportions, so half of a Radial90 fill always reaches the opposite corner.
void BuildImageMesh(const ImageShape& shape, UIMesh& out);

}  // namespace engine
