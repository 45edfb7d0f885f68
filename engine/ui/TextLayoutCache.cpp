/*
 * Keeps one laid-out text per owner and lays it out again only when the text or settings differ
 * from the stored copy. Get marks the entries a frame uses; EndFrame drops the unmarked ones and
 * clears the marks for the next frame.
 */
#include "engine/ui/TextLayoutCache.h"

namespace engine {

namespace {

// Exact, field by field: the maths types compare with a tolerance, and a layout a hair off would stay.
bool Same(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.size.x == b.size.x && a.size.y == b.size.y && a.fontSize == b.fontSize && a.style == b.style &&
           a.alignment == b.alignment && a.lineSpacing == b.lineSpacing && a.richText == b.richText &&
           a.wrap == b.wrap && a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

}  // namespace

const TextLayout& TextLayoutCache::Get(const void* owner, std::string_view text,
                                       const TextLayoutSettings& settings, const FontMetrics& metrics) {
    Entry& entry = entries_[owner];
    // A new entry has laid false, so even an empty text with default settings is laid out once.
    if (!entry.laid || entry.text != text || !Same(entry.settings, settings)) {
        entry.text = std::string(text);
        entry.settings = settings;
        entry.layout = LayoutText(text, settings, metrics);
        entry.laid = true;
    }
    entry.used = true;
    // The reference survives later insertions, as unordered_map doesn't move its elements, but
    // another Get for this owner may overwrite the layout.
    return entry.layout;
}

void TextLayoutCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
