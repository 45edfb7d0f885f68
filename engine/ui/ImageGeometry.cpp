/*
 * Converts an image's settings into coloured, textured triangles. ShapeOf first flattens the
 * component and its sprite into an ImageShape, and BuildImageMesh then picks a builder by type,
 * fitting the rectangle to the sprite's aspect for simple and filled images. The builders work out
 * matching pieces of the position and texture rectangles and append them to the UIMesh through
 * AddQuad or AddFan. Radial fills are computed in a unit square and stretched to both rectangles
 * only when the vertices are made.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {

// Corners go bottom-left, top-left, top-right, bottom-right, and both triangles share the diagonal
// from first to third. Offsetting the indices by the current vertex count lets quads be appended
// to a mesh that already holds others.
void UIMesh::AddQuad(const Rect& p, const Rect& uv, const Color& color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(UIVertex{{p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color});
    vertices.push_back(UIVertex{{p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color});
    vertices.push_back(UIVertex{{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color});
    vertices.push_back(UIVertex{{p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color});
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + k);
}

// Joins `first` to each neighbouring pair after it, up to the end of the vertex list, so it must
// run before unrelated vertices are added. Centre plus three outline points gives two triangles;
// fewer than three vertices give none.
void UIMesh::AddFan(std::uint32_t first) {
    const auto end = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t k = first + 1; k + 1 < end; ++k) {
        indices.push_back(first);
        indices.push_back(k);
        indices.push_back(k + 1);
    }
}

ImageShape ShapeOf(const Image& image, const Rect& rect, const Vector2& pivot) {
    ImageShape shape;
    shape.rect = rect;
    shape.pivot = pivot;
    shape.color = image.color;
    shape.type = image.type;
    shape.preserveAspect = image.preserveAspect;
    shape.fillCenter = image.fillCenter;
    shape.fillMethod = image.fillMethod;
    shape.fillAmount = image.fillAmount;
    shape.fillClockwise = image.fillClockwise;
    shape.fillOrigin = image.fillOrigin;
    const Sprite* sprite = image.sprite.get();
    // Without a usable texture the defaults stay: whole-texture uv and a zero spriteSize, which
    // Fitted and Sliced take as the sign that there is no sprite to measure.
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        const float w = static_cast<float>(sprite->texture->width());
        const float h = static_cast<float>(sprite->texture->height());
        shape.uv =
            Rect(sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h);
        shape.spriteSize = Vector2(sprite->rect.width, sprite->rect.height);
        shape.border = sprite->border;
        // A sprite with 200 pixels per unit gets 2 here, so its 20-pixel border covers 10 canvas
        // units. The fallback of 1 keeps Sliced from dividing by zero.
        shape.pixelsPerCanvasUnit = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit / 100.0f : 1.0f;
    }
    return shape;
}

namespace {

// The part of r between two pairs of fractions. Filled applies the same fractions to position and
// texture, so the picture is cut off rather than squeezed.
Rect Lerp(const Rect& r, float x0, float y0, float x1, float y1) {
    return Rect::MinMaxRect(r.x + r.width * x0, r.y + r.height * y0, r.x + r.width * x1, r.y + r.height * y1);
}

// Shrinks one side to match the sprite and shares the spare room out by the pivot. A 200x100
// sprite in a 100x100 rectangle becomes 50 high, and pivot.y 0.5 moves it up by 25.
Rect Fitted(const ImageShape& s) {
    if (!s.preserveAspect || s.spriteSize.x <= 0.0f || s.spriteSize.y <= 0.0f || s.rect.height <= 0.0f)
        return s.rect;
    const float spriteAspect = s.spriteSize.x / s.spriteSize.y;
    Rect r = s.rect;
    if (spriteAspect > r.width / r.height) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * s.pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * s.pivot.x;
        r.width = w;
    }
    return r;
}

void Sliced(const ImageShape& s, UIMesh& out) {
    const Rect& r = s.rect;
    if (s.spriteSize.x <= 0.0f || s.spriteSize.y <= 0.0f) {
        out.AddQuad(r, s.uv, s.color);
        return;
    }
    const float unit = s.pixelsPerCanvasUnit;
    float left = s.border.x / unit, bottom = s.border.y / unit, right = s.border.z / unit,
          top = s.border.w / unit;
    // Borders larger than the rectangle shrink together, keeping their ratio.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each. The middle column is
        // then empty and the loop below skips it.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const std::array<float, 4> xs{r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const std::array<float, 4> ys{r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const Rect& uv = s.uv;
    // Texture cuts use the border in sprite pixels, without the unit scale or the shrinking above,
    // so a shrunk border still shows its whole strip of the sprite.
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + uv.width * s.border.x / s.spriteSize.x,
                                  uv.xMax() - uv.width * s.border.z / s.spriteSize.x, uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + uv.height * s.border.y / s.spriteSize.y,
                                  uv.yMax() - uv.height * s.border.w / s.spriteSize.y, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !s.fillCenter) continue;
            const auto c = static_cast<std::size_t>(col), w = static_cast<std::size_t>(row);
            if (xs[c + 1] - xs[c] <= 0.0f || ys[w + 1] - ys[w] <= 0.0f) continue;
            out.AddQuad(Rect::MinMaxRect(xs[c], ys[w], xs[c + 1], ys[w + 1]),
                        Rect::MinMaxRect(us[c], vs[w], us[c + 1], vs[w + 1]), s.color);
        }
    }
}

// The point where a ray from `centre` at `angle` (radians) leaves the unit square.
Vector2 ExitPoint(Vector2 centre, float angle) {
    // The nearest side ahead of the ray decides the distance t. The 1e-6 tolerance matters when
    // the centre lies on a side: from (0.5, 0) at 180 degrees, rounding makes d.y slightly
    // negative, and testing against the bottom side would give t = 0 and collapse the point onto
    // the centre.
    const Vector2 d(std::cos(angle), std::sin(angle));
    float t = Mathf::Infinity;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    if (!std::isfinite(t)) t = 0.0f;
    return Vector2(Mathf::Clamp01(centre.x + d.x * t), Mathf::Clamp01(centre.y + d.y * t));
}

struct Wipe {
    Vector2 centre;
    // The angle where the wipe starts, in degrees, and its full sweep.
    float start;
    float sweep;
};

Wipe RadialWipe(const ImageShape& s) {
    // The mask keeps the table index within 0 to 3 for any stored number; 5 becomes 1.
    const int origin = s.fillOrigin & 3;
    if (s.fillMethod == Image::FillMethod::Radial90) {
        // BottomLeft, TopLeft, TopRight, BottomRight: the corner and the first angle inside the square,
        // counter-clockwise.
        static constexpr std::array<Wipe, 4> corners{
            Wipe{{0.0f, 0.0f}, 0.0f, 90.0f}, Wipe{{0.0f, 1.0f}, 270.0f, 90.0f},
            Wipe{{1.0f, 1.0f}, 180.0f, 90.0f}, Wipe{{1.0f, 0.0f}, 90.0f, 90.0f}};
        return corners[static_cast<std::size_t>(origin)];
    }
    if (s.fillMethod == Image::FillMethod::Radial180) {
        // Bottom, Left, Top, Right: the edge's middle.
        static constexpr std::array<Wipe, 4> edges{
            Wipe{{0.5f, 0.0f}, 0.0f, 180.0f}, Wipe{{0.0f, 0.5f}, 270.0f, 180.0f},
            Wipe{{0.5f, 1.0f}, 180.0f, 180.0f}, Wipe{{1.0f, 0.5f}, 90.0f, 180.0f}};
        return edges[static_cast<std::size_t>(origin)];
    }
    // Bottom, Right, Top, Left: the direction the wipe starts in, from the centre.
    static constexpr std::array<float, 4> starts{270.0f, 0.0f, 90.0f, 180.0f};
    return Wipe{{0.5f, 0.5f}, starts[static_cast<std::size_t>(origin)], 360.0f};
}

// Builds a fan from the wipe's centre through the start angle, the square's corners passed on the
// way, and the end angle. For Radial90 from the bottom-left, clockwise at 0.75, the sweep runs
// from 90 to 22.5 degrees and passes the corner at 45, so the outline points are (0, 1), (1, 1)
// and about (1, 0.41).
void Radial(const ImageShape& s, float amount, UIMesh& out) {
    Wipe wipe = RadialWipe(s);
    // Clockwise runs from the far end of a part-circle backwards; a full circle starts at its origin.
    float from = wipe.start;
    float direction = 1.0f;
    if (s.fillClockwise) {
        direction = -1.0f;
        if (wipe.sweep < 360.0f) from = wipe.start + wipe.sweep;
    }
    const float to = from + direction * wipe.sweep * amount;
    std::vector<float> angles{from};
    // The corners the sweep passes, so the edge of the fan follows the square's outline.
    const std::array<Vector2, 4> corners{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    std::vector<float> between;
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - wipe.centre;
        // In a Radial90 wipe one corner is the centre itself and has no direction.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Bring the corner's angle into the sweep's direction from `from`.
        float offset = Mathf::Repeat((a - from) * direction, 360.0f);
        // Offsets are degrees travelled since `from`, whichever way the wipe turns. The margins
        // drop corners that coincide with either end, which are already in the list as `from` and
        // `to`.
        if (offset > 1e-4f && offset < std::fabs(to - from) - 1e-4f) between.push_back(offset);
    }
    // The corners were visited in a fixed order, but the fan needs them in the order the sweep
    // meets them.
    std::sort(between.begin(), between.end());
    for (float offset : between) angles.push_back(from + direction * offset);
    angles.push_back(to);

    const Rect& r = s.rect;
    const Rect& uv = s.uv;
    auto vertex = [&](Vector2 unit) {
        return UIVertex{{r.x + r.width * unit.x, r.y + r.height * unit.y},
                        {uv.x + uv.width * unit.x, uv.y + uv.height * unit.y},
                        s.color};
    };
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(vertex(wipe.centre));
    for (float a : angles) out.vertices.push_back(vertex(ExitPoint(wipe.centre, a * Mathf::Deg2Rad)));
    out.AddFan(first);
}

void Filled(const ImageShape& s, UIMesh& out) {
    const float amount = Mathf::Clamp01(s.fillAmount);
    if (amount <= 0.0f) return;
    const Rect& r = s.rect;
    const Rect& uv = s.uv;
    switch (s.fillMethod) {
        case Image::FillMethod::Horizontal: {
            const bool fromRight = s.fillOrigin == static_cast<int>(Image::OriginHorizontal::Right);
            // A quarter fill from the right keeps fractions 0.75 to 1; an origin other than Right
            // fills from the left.
            const float x0 = fromRight ? 1.0f - amount : 0.0f, x1 = fromRight ? 1.0f : amount;
            out.AddQuad(Lerp(r, x0, 0.0f, x1, 1.0f), Lerp(uv, x0, 0.0f, x1, 1.0f), s.color);
            return;
        }
        case Image::FillMethod::Vertical: {
            const bool fromTop = s.fillOrigin == static_cast<int>(Image::OriginVertical::Top);
            const float y0 = fromTop ? 1.0f - amount : 0.0f, y1 = fromTop ? 1.0f : amount;
            out.AddQuad(Lerp(r, 0.0f, y0, 1.0f, y1), Lerp(uv, 0.0f, y0, 1.0f, y1), s.color);
            return;
        }
        default:
            // A full radial fill covers the whole rectangle, so one quad replaces the fan, and
            // Radial only gets amounts strictly between 0 and 1.
            if (amount >= 1.0f) {
                out.AddQuad(r, uv, s.color);
            } else {
                Radial(s, amount, out);
            }
            return;
    }
}

}  // namespace

void BuildImageMesh(const ImageShape& shape, UIMesh& out) {
    // An empty or inverted rectangle adds nothing, which also keeps zero sizes out of the aspect
    // and border arithmetic.
    if (shape.rect.width <= 0.0f || shape.rect.height <= 0.0f) return;
    switch (shape.type) {
        case Image::Type::Simple: {
            ImageShape fitted = shape;
            fitted.rect = Fitted(shape);
            out.AddQuad(fitted.rect, shape.uv, shape.color);
            return;
        }
        case Image::Type::Sliced:
        case Image::Type::Tiled:
            Sliced(shape, out);
            return;
        case Image::Type::Filled: {
            // Fitting happens on a copy before the cut, so fillAmount is a share of the visible
            // picture, not of the full rectangle.
            ImageShape fitted = shape;
            fitted.rect = Fitted(shape);
            Filled(fitted, out);
            return;
        }
    }
}

}  // namespace engine
