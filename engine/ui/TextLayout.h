#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

// What layout needs to know of a font, in pixels at a pixel size. The drawing backend answers from
// the real font; tests use a fixed-width stand-in.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(char32_t codePoint, int pixelSize, FontStyle style) const = 0;
    // Distance between baselines of consecutive lines at lineSpacing 1.
    virtual float LineHeight(int pixelSize) const = 0;
    // Height of the tallest glyphs above the baseline.
    virtual float Ascent(int pixelSize) const = 0;
};

struct LaidGlyph {
    char32_t codePoint = 0;
    // Left edge of the glyph from the rectangle's left edge, alignment applied.
    float x = 0.0f;
    float advance = 0.0f;
    Color color;
    FontStyle style = FontStyle::Normal;
    // Position of the character in the shown text (tags removed), counted in code points.
    int index = 0;
};

struct LaidLine {
    std::vector<LaidGlyph> glyphs;
    // Top of the line and its baseline, downward from the rectangle's top edge.
    float top = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
    float left = 0.0f;
    // Index of the first character of the line (also when the line is empty).
    int firstIndex = 0;
};

struct TextLayoutSettings {
    // Size of the rectangle the text is laid out in, in pixels.
    Vector2 size;
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color color = Color::black;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    // The size used (differs from the setting only with best fit).
    int fontSize = 0;
    float lineHeight = 0.0f;
    // Height of all lines together.
    float height = 0.0f;
    // Characters of the shown text (code points, tags removed, line breaks included).
    int length = 0;
};

// The settings that draw a Text component in a rectangle of `size` canvas units at `scale` pixels per unit
// (sizes in pixels, so glyphs are rendered sharp at the screen's resolution).
TextLayoutSettings SettingsFor(const Text& text, Vector2 size, float scale);

// The metrics of the font the UI is drawn with, installed by the drawing backend; null without one
// (headless), when nothing that needs them (placing the caret at a tap) can be done.
const FontMetrics* UIFontMetrics();
void SetUIFontMetrics(const FontMetrics* metrics);

// Lays out text in a rectangle: colour tags parsed when richText, words wrapped at spaces (a word longer
// than the line is broken between characters), '\n' starts a new line, lines aligned horizontally and the
// block vertically. With bestFit, the largest size in [minSize, maxSize] whose lines fit the rectangle
// without breaking a word.
TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, const FontMetrics& metrics);

// Where a caret before the character at `index` stands: x from the left edge, and the line's top, in the
// layout's coordinates. An index past the end stands after the last character.
struct CaretPlace {
    float x = 0.0f;
    float top = 0.0f;
    int line = 0;
};
CaretPlace LocateCaret(const TextLayout& layout, int index);
// The character index nearest to a point (x from the left edge, y downward from the top).
int IndexAtPoint(const TextLayout& layout, Vector2 point);

}  // namespace engine
