/*
 * Finds a slide's caption by its picture path in a tab-separated text table, trying the full path
 * first and then, for a numbered frame, the path of its set.
 */
#include "level/play/SlideCaptions.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace level {

namespace {

bool IsFrameNumber(std::string_view part) {
    if (part.empty()) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

// The path must match the text before the first tab exactly, and the first such line wins. Lines
// without a tab are skipped, and the last line needs no newline.
std::string Lookup(std::string_view table, std::string_view path) {
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string_view::npos) end = table.size();
        const std::string_view line = table.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos && line.substr(0, tab) == path)
            return std::string(line.substr(tab + 1));
        at = end + 1;
    }
    return {};
}

}  // namespace

std::string SlideCaptionIn(std::string_view table, std::string_view picturePath) {
    if (picturePath.empty()) return {};
    std::string caption = Lookup(table, picturePath);
    if (!caption.empty()) return caption;
    const std::size_t slash = picturePath.rfind('/');
    // Only an all-digit last part falls back to its folder, so an unlisted "HowTo/Path_1" gives
    // nothing.
    if (slash == std::string_view::npos || !IsFrameNumber(picturePath.substr(slash + 1))) return {};
    return Lookup(table, picturePath.substr(0, slash));
}

std::string SlideCaption(std::string_view picturePath) {
    const auto table = engine::Resources::Load<engine::TextAsset>("SlideCaptions");
    return table ? SlideCaptionIn(table->text, picturePath) : std::string();
}

}  // namespace level
