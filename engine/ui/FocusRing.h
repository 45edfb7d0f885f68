#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/PadButton.h"

namespace engine {

class Sprite;

// The ring around the focused control, on its own canvas above every other, made in the active scene when
// first shown. Beside it a small hint shows what presses the control: the Return key, or the controller's
// bottom face button as that kind of controller labels it (neutral shapes when the kind is unknown).
namespace focus_ring {

// The ring's canvas object: chrome around the game's own UI, which readers of the screen's texts skip.
inline constexpr const char* kCanvasName = "FocusRing";

// Puts the ring around the screen rectangle (pixels, bottom-left origin), the hint for a controller when
// `pad`, else for the keyboard.
void Show(const Rect& screen, bool pad, PadKind kind);
void Hide();
bool Shown();

// What the hint shows for a press: a letter on a disc, a shape, or a key's name.
struct PressGlyph {
    // Text on the glyph ("A", "B", the multiplication sign of a cross, "Enter"); empty for the neutral
    // shape, which is drawn.
    std::string label;
    // True for a disc behind the label (controllers), false for a key cap (the keyboard).
    bool disc = true;
};
PressGlyph GlyphFor(bool pad, PadKind kind);

// Where the keyboard's glyph gets its label (the game's translation of "Enter"); "Enter" without one.
void SetKeyLabel(std::function<std::string()> label);

// The pictures the hint is made of, drawn once: a disc, and four dots in a diamond with the bottom one
// filled (the bottom face button of any controller).
std::shared_ptr<Sprite> DiscSprite();
std::shared_ptr<Sprite> NeutralPadSprite();

}  // namespace focus_ring

}  // namespace engine
