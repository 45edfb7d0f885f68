#pragma once

#include <string>
#include <string_view>

namespace level {

// The words written on a how-to slide, for reading them aloud: looked up by the slide picture's resource
// path (a frame of a set, "HowTo/SplitIntro/03", by its set) in the text resource "SlideCaptions", one
// "path<TAB>caption" line per slide. Empty for a picture without words or without the resource.
std::string SlideCaption(std::string_view picturePath);

// The same lookup over a table's text, for the resource loader and the tests.
std::string SlideCaptionIn(std::string_view table, std::string_view picturePath);

}  // namespace level
