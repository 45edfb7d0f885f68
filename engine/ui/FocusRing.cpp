/*
 * Draws a two-tone frame around a screen rectangle and a press hint over the frame's lower right
 * corner, built from ordinary UI images and one text. Show creates the objects when the stored
 * root reference is empty, and on each call places them and sets the hint from GlyphFor; Hide only
 * deactivates the root, so the same objects serve the next Show. The objects, the key label source
 * and the two painted sprites live in function-local statics shared by the whole program.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::focus_ring {

namespace {
// Above every scene canvas and the fader: the ring must be seen wherever the focus is.
constexpr int kRingSortingOrder = 30000;
const Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
const Color kDark{0.08f, 0.06f, 0.05f, 1.0f};
constexpr int kGlyphPixels = 64;

// Show looks at root alone to decide whether to build; MakeParts then overwrites every reference
// here.
struct RingParts {
    Ref<GameObject> root;
    std::array<Ref<Image>, 4> light;
    std::array<Ref<Image>, 4> dark;
    Ref<Image> glyph;
    Ref<Text> glyphLabel;
};

RingParts& Parts() {
    static RingParts parts;
    return parts;
}

// The cast is unchecked: it holds because the objects made here are created with a RectTransform.
RectTransform& RectOf(Component& component) {
    return static_cast<RectTransform&>(component.transform());
}

// Places a child of the ring's canvas at screen pixels (the canvas has no scaler: one unit a pixel).
void Place(Component& part, const Rect& screen) {
    RectTransform& rect = RectOf(part);
    // With both anchors and the pivot at the bottom-left, the size delta is the full size and the
    // anchored position is the corner itself: {100, 50, 200, 40} covers x 100 to 300 and y 50 to
    // 90.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta(screen.size());
    rect.SetAnchoredPosition(screen.position());
}

Image* Bar(GameObject& root, const char* name, const Color& color) {
    GameObject* bar = GameObject::CreateWith<RectTransform>(name);
    bar->transform().SetParent(&root.transform(), false);
    return bar->AddComponent<Image>([&](Image& image) {
        image.color = color;
        // Graphic defaults this to true, which would let the ring and hint catch presses meant for
        // the control beneath.
        image.raycastTarget = false;
    });
}

void MakeParts() {
    RingParts& parts = Parts();
    GameObject* root = GameObject::CreateWith<RectTransform>(kCanvasName);
    root->AddComponent<Canvas>([](Canvas& canvas) { canvas.sortingOrder = kRingSortingOrder; });
    parts.root = root;
    // Creation order is drawing order among siblings, so the glyph made after the bars covers the
    // frame where they overlap.
    for (std::size_t i = 0; i < 4; ++i) parts.light[i] = Bar(*root, "FocusRingLight", kLight);
    for (std::size_t i = 0; i < 4; ++i) parts.dark[i] = Bar(*root, "FocusRingDark", kDark);
    Image* glyph = Bar(*root, "FocusHint", kDark);
    parts.glyph = glyph;
    // A sibling drawn after the glyph, placed on the same rectangle.
    GameObject* label = GameObject::CreateWith<RectTransform>("FocusHintLabel");
    label->transform().SetParent(&root->transform(), false);
    label->AddComponent<Text>([](Text& text) {
        text.alignment = TextAnchor::MiddleCenter;
        text.fontStyle = FontStyle::Bold;
        text.raycastTarget = false;
    });
    parts.glyphLabel = label->GetComponent<Text>();
}

// A frame of four bars just inside `outer`.
void Frame(const std::array<Ref<Image>, 4>& bars, const Rect& outer, float thickness) {
    const float t = thickness;
    // Bottom and top span the full width and the sides fill only the height between, so no corner
    // is covered twice: a 100 by 60 outer with t = 6 gets sides 48 high. The max prevents a
    // negative height on a very low rectangle.
    const Rect pieces[4] = {
        {outer.x, outer.y, outer.width, t},
        {outer.x, outer.yMax() - t, outer.width, t},
        {outer.x, outer.y + t, t, std::max(0.0f, outer.height - 2.0f * t)},
        {outer.xMax() - t, outer.y + t, t, std::max(0.0f, outer.height - 2.0f * t)},
    };
    for (std::size_t i = 0; i < 4; ++i)
        if (Image* bar = bars[i].get()) Place(*bar, pieces[i]);
}

// Moves every edge outward, or inward for a negative `by`, about a fixed centre: {10, 10, 100, 40}
// grown by 20 is {-10, -10, 140, 80}.
Rect Grown(const Rect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2.0f * by, rect.height + 2.0f * by};
}

std::shared_ptr<Sprite> Painted(const char* name, float (*coverage)(float x, float y)) {
    // White and opaque to start with; only alpha is painted, so the Image's colour tints the
    // sprite.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kGlyphPixels * kGlyphPixels * 4), 255);
    for (int y = 0; y < kGlyphPixels; ++y)
        for (int x = 0; x < kGlyphPixels; ++x) {
            // Centre of the pixel in [-1, 1].
            const float u = (static_cast<float>(x) + 0.5f) / kGlyphPixels * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kGlyphPixels * 2.0f - 1.0f;
            const float alpha = std::clamp(coverage(u, v), 0.0f, 1.0f);
            rgba[static_cast<std::size_t>((y * kGlyphPixels + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    auto texture = std::make_shared<Texture2D>(kGlyphPixels, kGlyphPixels, name);
    texture->SetPixels32(std::move(rgba));
    return Sprite::FromTexture(texture);
}

// Soft edge of a disc of radius r about (cx, cy), one pixel wide.
float Disc(float u, float v, float cx, float cy, float r) {
    // The distance inside the edge is turned into pixels, 32 to a unit: a point on the edge gives
    // 0.5, half a pixel inside gives 1 and half a pixel outside 0. The result is not clamped, so
    // callers do it.
    const float d = std::hypot(u - cx, v - cy);
    return (r - d) * kGlyphPixels / 2.0f + 0.5f;
}
}  // namespace

namespace {
std::function<std::string()>& KeyLabel() {
    static std::function<std::string()> label;
    return label;
}
}  // namespace

// The function is called anew for each keyboard glyph, so a changed translation appears at the
// next Show; whatever it captures by reference must live as long as it is set. An empty function
// brings back "Enter".
void SetKeyLabel(std::function<std::string()> label) {
    KeyLabel() = std::move(label);
}

PressGlyph GlyphFor(bool pad, PadKind kind) {
    if (!pad) return {KeyLabel() ? KeyLabel()() : std::string("Enter"), false};
    switch (kind) {
        case PadKind::Xbox:
            return {"A", true};
        case PadKind::PlayStation:
            return {"\xC3\x97", true};
        case PadKind::Nintendo:
            // The bottom face button carries a B on these.
            return {"B", true};
        case PadKind::Unknown:
            break;
    }
    // An empty label with disc set is the mark by which Show picks the neutral sprite and its
    // white tint.
    return {"", true};
}

std::shared_ptr<Sprite> DiscSprite() {
    // Radius 0.95 leaves 1.6 pixels to the texture's border, room for the soft edge.
    static const std::shared_ptr<Sprite> disc =
        Painted("FocusHintDisc", [](float u, float v) { return Disc(u, v, 0.0f, 0.0f, 0.95f); });
    return disc;
}

std::shared_ptr<Sprite> NeutralPadSprite() {
    // A dark disc like the other controllers' glyphs, with four light dots in a diamond on it; only the
    // bottom one (rows run top to bottom: v = +0.45) is filled.
    static const std::shared_ptr<Sprite> diamond = [] {
        // Painted varies alpha only; here the colour varies too, so the pixels are written
        // directly.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kGlyphPixels * kGlyphPixels * 4), 0);
        // The loop below fills index 3 and hollows the rest, so the bottom dot must stay last.
        const float dots[4][2] = {{0.0f, -0.45f}, {-0.45f, 0.0f}, {0.45f, 0.0f}, {0.0f, 0.45f}};
        for (int y = 0; y < kGlyphPixels; ++y)
            for (int x = 0; x < kGlyphPixels; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / kGlyphPixels * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / kGlyphPixels * 2.0f - 1.0f;
                float light = 0.0f;
                for (int i = 0; i < 4; ++i) {
                    const float outer = std::clamp(Disc(u, v, dots[i][0], dots[i][1], 0.24f), 0.0f, 1.0f);
                    const float hole = std::clamp(Disc(u, v, dots[i][0], dots[i][1], 0.13f), 0.0f, 1.0f);
                    // A hollow dot is the outer disc less the hole, a band 0.11 units or about 3.5
                    // pixels wide; max joins the dots.
                    light = std::max(light, i == 3 ? outer : outer * (1.0f - hole));
                }
                const auto mix = [&](float dark, float bright) {
                    return static_cast<std::uint8_t>(std::lround((dark + (bright - dark) * light) * 255.0f));
                };
                const auto at = static_cast<std::size_t>((y * kGlyphPixels + x) * 4);
                rgba[at] = mix(kDark.r, kLight.r);
                rgba[at + 1] = mix(kDark.g, kLight.g);
                rgba[at + 2] = mix(kDark.b, kLight.b);
                rgba[at + 3] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(Disc(u, v, 0.0f, 0.0f, 0.95f), 0.0f, 1.0f) * 255.0f));
            }
        auto texture = std::make_shared<Texture2D>(kGlyphPixels, kGlyphPixels, "FocusHintPad");
        texture->SetPixels32(std::move(rgba));
        return Sprite::FromTexture(texture);
    }();
    return diamond;
}

void Show(const Rect& screen, bool pad, PadKind kind) {
    RingParts& parts = Parts();
    if (!parts.root) MakeParts();
    GameObject* root = parts.root.get();
    if (root == nullptr) return;
    root->SetActive(true);
    // Never below 1: a height of 1080 gives 1.5, while 540 stays at 1, so the bands get no thinner
    // than at 720.
    const float scale = std::max(1.0f, static_cast<float>(Screen::height()) / 720.0f);
    // Whole-pixel widths: at scale 1.5 the bands are 9 and 6 and the gap 5, so outer lies 20
    // pixels beyond the control.
    const float lightBand = std::round(6.0f * scale);
    const float darkBand = std::round(4.0f * scale);
    const float gap = std::round(3.0f * scale);
    const Rect outer = Grown(screen, gap + darkBand + lightBand);
    Frame(parts.light, outer, lightBand);
    Frame(parts.dark, Grown(outer, -lightBand), darkBand);

    const PressGlyph glyph = GlyphFor(pad, kind);
    const float size = std::round(34.0f * scale);
    const float width = glyph.disc ? size : size * 2.2f;
    // Overlapping the ring's lower right corner, so it reads as the ring's.
    const Rect place{outer.xMax() - width * 0.6f, outer.y - size * 0.4f, width, size};
    if (Image* image = parts.glyph.get()) {
        // Set on each call, since the input device may have changed; a key cap has no sprite and
        // shows as a plain dark rectangle.
        image->sprite = !glyph.disc ? nullptr : glyph.label.empty() ? NeutralPadSprite() : DiscSprite();
        // The neutral glyph carries its own colours.
        image->color = glyph.disc && glyph.label.empty() ? kLight : kDark;
        Place(*image, place);
    }
    if (Text* label = parts.glyphLabel.get()) {
        Place(*label, place);
        label->text = glyph.label;
        label->color = kLight;
        // Truncated: at size 34 a disc's letter gets 23 and a key's name 17.
        label->fontSize = static_cast<int>(size * (glyph.disc ? 0.7f : 0.5f));
    }
}

void Hide() {
    if (GameObject* root = Parts().root.get()) root->SetActive(false);
}

bool Shown() {
    const GameObject* root = Parts().root.get();
    return root != nullptr && root->activeInHierarchy();
}

}  // namespace engine::focus_ring
