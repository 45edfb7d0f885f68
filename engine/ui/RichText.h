#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one colour and style.
struct TextRun {
    std::u32string text;
    Color color;
    bool bold = false;
    bool italic = false;
};

// Splits rich text into runs. Understood tags: <color=#RRGGBB> and <color=#RRGGBBAA> ... </color>,
// <b> ... </b>, <i> ... </i>; they nest. Text outside any colour tag has baseColor; a tag's colour keeps
// baseColor's alpha as a factor, so fading a label fades its coloured parts too. Anything else between
// angle brackets (an unknown or malformed tag, a closing tag with nothing open) stays as literal text.
// Adjacent stretches of the same colour and style merge into one run.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

// The text with every understood tag removed.
std::string StripRichText(std::string_view text);

// "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
