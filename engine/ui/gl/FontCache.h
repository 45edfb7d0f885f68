#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

struct _TTF_Font;

namespace engine::ui::gl {

// Where a glyph sits in its atlas page, in pixels; the bitmap is the glyph's whole line box (top at the
// font's ascent line), as wide as the rendered glyph.
struct GlyphSlot {
    int page = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A glyph rendered into a page and not yet taken by the renderer: RGBA pixels (white, coverage in alpha),
// rows top to bottom, for the page's region at x, y.
struct PendingGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// One atlas page of size x size pixels, clear where no glyph is. The page keeps no pixels of its own: the
// renderer's copy is the page, and it takes each new glyph once (TakePending). `revision` bumps with every
// glyph added.
struct AtlasPage {
    int size = 0;
    std::vector<PendingGlyph> pending;
    std::uint64_t revision = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

// The game's font (Andika, from the system's fonts) at every pixel size and style asked for, with its
// glyphs rendered once into atlas pages. When Andika is missing a fallback face is used and that is
// logged once; with no font at all, text measures as empty and is not drawn (logged once too).
class FontCache : public FontMetrics {
public:
    // Faces are looked for in these files, in order: the regular face of each family first. Empty uses
    // the system's font folders.
    explicit FontCache(std::vector<std::string> regularFaceCandidates = {});
    ~FontCache() override;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    float Advance(char32_t codePoint, int pixelSize, FontStyle style) const override;
    float LineHeight(int pixelSize) const override;
    float Ascent(int pixelSize) const override;

    // The glyph's atlas slot, rendering it on first use; page -1 for a glyph with nothing to draw.
    GlyphSlot Glyph(char32_t codePoint, int pixelSize, FontStyle style);
    const std::vector<AtlasPage>& pages() const { return pages_; }
    // The glyphs added to the page since the last call, which the caller now puts into its copy.
    std::vector<PendingGlyph> TakePending(int page);

    // The file the regular face came from; empty when there is no font.
    const std::string& facePath() const { return regularPath_; }
    bool usingFallback() const { return fallback_; }

    static constexpr int kPageSize = 1024;

private:
    struct StyleFont;
    struct Face;
    Face* FaceFor(int pixelSize, FontStyle style) const;
    StyleFont* StyleFontFor(FontStyle style, int pixelSize) const;

    std::string regularPath_;
    std::map<FontStyle, std::string> stylePaths_;
    bool fallback_ = false;
    mutable std::map<FontStyle, std::unique_ptr<StyleFont>> styleFonts_;
    mutable std::map<std::pair<int, FontStyle>, std::unique_ptr<Face>> faces_;
    std::vector<AtlasPage> pages_;
};

}  // namespace engine::ui::gl
