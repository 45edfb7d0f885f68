#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/TextLayout.h"

namespace engine {

// The layouts of the texts a frame draws, kept from one frame to the next: a text is laid out again only
// when its characters or its settings (rectangle, sizes, colour, alignment...) change. Keyed by whoever
// draws the text; one metrics for the cache's life.
class TextLayoutCache {
public:
    const TextLayout& Get(const void* owner, std::string_view text, const TextLayoutSettings& settings,
                          const FontMetrics& metrics);
    // Forgets the layouts no Get asked for since the last call. A layout answered stays valid until then.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        TextLayoutSettings settings;
        TextLayout layout;
        bool laid = false;
        bool used = false;
    };
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine
