#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

// The builders every scene and UI piece makes its canvases and controls with, so a builder reads like the
// outline of what it makes. Layouts are made for a 1920 x 1080 canvas that scales with the screen's height,
// so a wider or narrower screen only gains or loses room at the sides.
namespace engine::ui {

constexpr Vector2 kReference{1920.0f, 1080.0f};
// The dark brown of the art's outlines: text on the game's bright buttons and paper.
constexpr Color kInk{0.24f, 0.14f, 0.08f, 1.0f};
// The art's lettering colours (white, the palette's yellow and sprout green).
constexpr Color kLetteringWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLetteringYellow{1.0f, 0.824f, 0.247f, 1.0f};
constexpr Color kLetteringGreen{0.424f, 0.761f, 0.29f, 1.0f};

// Where a rectangle sits in its parent: anchors (fractions of the parent), pivot, offset and size. The
// defaults are a 100 x 100 box centred in the parent; with designated initializers a builder names only
// what differs: `Element(canvas, "Panel", {.position = {0, 40}, .size = {320, 120}})`.
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point.
    Vector2 position{0.0f, 0.0f};
    // What the rectangle adds to the distance between the anchors: its whole size when they coincide, and
    // a margin (negative: inset) when they are stretched apart.
    Vector2 size{100.0f, 100.0f};
};
// Filling the parent, less a margin on every side.
Place Fill(float margin = 0.0f);
// Pinned at a point of the parent (anchor and pivot the same), offset and sized.
Place At(Vector2 anchor, Vector2 position, Vector2 size);
// A band of the parent from `min` to `max` (fractions of its width and height).
Place Band(Vector2 min, Vector2 max);

// A screen-space canvas (scaled from kReference by height) with an event system beside it.
GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A new active UI object (a RectTransform) under parent, laid out. Its components are added by the caller;
// Awake and OnEnable then already see the final rectangle.
GameObject* Element(Transform& parent, const std::string& name, const Place& place = {});
// The same as a root of the active scene.
GameObject* RootElement(const std::string& name, const Place& place = {});
// The element's RectTransform (asserts that it has one).
RectTransform& RectOf(GameObject& element);
// An image element showing the sprite at path (raycastTarget off unless asked).
Image* Picture(Transform& parent, const std::string& name, std::string_view sprite, const Place& place,
               bool catchesTouches = false);
Text* Label(Transform& parent, const std::string& name, const std::string& text, const Place& place,
            int fontSize, TextAnchor alignment);
// A label showing the English `msgid` (marked with N_) in the shown language; it shrinks to fit its box.
Text* Words(Transform& parent, const std::string& name, std::string_view msgid, const Place& place,
            int fontSize, TextAnchor alignment);
// Bold words over a dark copy of themselves, as the art letters its titles; they shrink to fit.
Text* Lettering(Transform& parent, const std::string& name, std::string_view msgid, const Place& place,
                int fontSize, Color color);
// A button showing the sprite; presses dim it, and a disabled button keeps its colours (the art shows the
// state).
Button* MakeButton(Transform& parent, const std::string& name, std::string_view sprite, const Place& place);

}  // namespace engine::ui
