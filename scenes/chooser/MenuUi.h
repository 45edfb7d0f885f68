#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

// Small builders the menu scenes share, so each scene builder reads like the scene's outline. Layouts
// are made for a 1920 x 1080 canvas that scales with the screen's height, so a wider or narrower
// screen only gains or loses room at the sides.
namespace scenes::menu_ui {

constexpr engine::Vector2 kReference{1920.0f, 1080.0f};
// The dark brown of the art's outlines: text on the game's bright buttons and paper.
constexpr engine::Color kInk{0.24f, 0.14f, 0.08f, 1.0f};
// The art's lettering colours (white, the palette's yellow and sprout green).
constexpr engine::Color kLetteringWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLetteringYellow{1.0f, 0.824f, 0.247f, 1.0f};
constexpr engine::Color kLetteringGreen{0.424f, 0.761f, 0.29f, 1.0f};

// Where a rectangle sits in its parent: anchors (fractions of the parent), pivot, offset and size.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 size{100.0f, 100.0f};
};
// Filling the parent, less a margin on every side.
Place Fill(float margin = 0.0f);
// Pinned at a point of the parent (anchor and pivot the same), offset and sized.
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A band of the parent from `min` to `max` (fractions of its width and height).
Place Band(engine::Vector2 min, engine::Vector2 max);

// A screen-space canvas (scaled from kReference by height) with an event system beside it.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
engine::GameObject* Element(engine::Transform& parent, const std::string& name, const Place& place);
engine::RectTransform& RectOf(engine::GameObject& object);
// An image element showing the sprite at path (raycastTarget off unless asked).
engine::Image* Picture(engine::Transform& parent, const std::string& name, std::string_view sprite,
                       const Place& place, bool catchesTouches = false);
engine::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                    const Place& place, int fontSize, engine::TextAnchor alignment);
// A label showing the English `msgid` (marked with N_) in the shown language; it shrinks to fit its box.
engine::Text* Words(engine::Transform& parent, const std::string& name, std::string_view msgid,
                    const Place& place, int fontSize, engine::TextAnchor alignment);
// Bold words over a dark copy of themselves, as the art letters its titles; they shrink to fit.
engine::Text* Lettering(engine::Transform& parent, const std::string& name, std::string_view msgid,
                        const Place& place, int fontSize, engine::Color color);
// A button showing the sprite; presses dim it, and a disabled button keeps its colours (the art shows
// the state).
engine::Button* MakeButton(engine::Transform& parent, const std::string& name, std::string_view sprite,
                           const Place& place);

}  // namespace scenes::menu_ui
