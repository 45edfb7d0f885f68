/*
 * Turns a code point, pixel size and style into an advance width or a slot in an atlas page, using
 * SDL_ttf. Each pair of size and style gets a face that remembers what was measured and rendered,
 * while the open font file behind it is shared per style and resized on demand. Measuring touches
 * only the face, whereas Glyph also rasterizes, reserves room on a page and queues the pixels
 * there until TakePending hands them over. An empty regular path, left by a failed constructor,
 * turns all of this into fallback values.
 */
#include "engine/ui/gl/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui::gl {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/";
// A glyph taller or wider than this does not go into the atlas.
constexpr int kLargestGlyph = 256;

std::vector<std::string> DefaultCandidates() {
    const std::string root = kFontFolder;
    return {root + "andika/Andika-Regular.ttf", root + "andika/Andika-R.ttf", root + "dejavu/DejaVuSans.ttf",
            root + "liberation/LiberationSans-Regular.ttf", root + "freefont/FreeSans.ttf"};
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// "Andika-Regular.ttf" -> "Andika-Bold.ttf" and so on, where the family ships those faces.
std::string StyledSibling(const std::string& regular, const char* style) {
    // Only names with this marker have siblings: "LiberationSans-Regular.ttf" leads to
    // "LiberationSans-Bold.ttf", but "DejaVuSans.ttf" gives an empty path, so its bold is
    // synthesized in StyleFontFor.
    const std::string marker = "-Regular";
    const std::size_t at = regular.rfind(marker);
    if (at == std::string::npos) return {};
    std::string path = regular;
    path.replace(at, marker.size(), std::string("-") + style);
    return Exists(path) ? path : std::string();
}

bool EnsureTtf() {
    // SDL_ttf counts its initializations, so a library already running is used as it is and the
    // count stays put.
    if (TTF_WasInit() > 0) return true;
    return TTF_Init() == 0;
}

}  // namespace

// One open font file per style, set to whichever pixel size is asked of it: a face opened per size would
// hold the file and the font library's tables once per size, some 200 KiB each.
struct FontCache::StyleFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    ~StyleFont() {
        if (font) TTF_CloseFont(font);
    }
};

struct FontCache::Face {
    // Not owned: it points into styleFonts_. Null marks a face whose font could not be had, which
    // callers test before using the metrics below.
    StyleFont* shared = nullptr;
    int pixelSize = 0;
    // Both maps are keyed by the code point asked for, not by the replacement glyph drawn for it.
    std::unordered_map<char32_t, GlyphSlot> glyphs;
    std::unordered_map<char32_t, float> advances;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    // The font at this face's size, or null when it cannot be had.
    TTF_Font* font() const {
        if (!shared || !shared->font) return nullptr;
        // Faces of one style take turns with the same font, so the size must be checked on each
        // use. After a 32-pixel face was used, the 16-pixel face sets the font back to 16 here;
        // without that it would measure and render at 32.
        if (shared->pixelSize != pixelSize) {
            if (TTF_SetFontSize(shared->font, pixelSize) != 0) return nullptr;
            shared->pixelSize = pixelSize;
        }
        return shared->font;
    }
};

FontCache::FontCache(std::vector<std::string> candidates) {
    if (candidates.empty()) candidates = DefaultCandidates();
    if (!EnsureTtf()) {
        Log::Error(std::string("UI: the font library did not start (") + TTF_GetError() +
                   "); text is not drawn");
        // regularPath_ is still empty here, and FaceFor answers null for that, so nothing later
        // reaches the library.
        return;
    }
    for (const std::string& path : candidates) {
        if (!Exists(path)) continue;
        regularPath_ = path;
        break;
    }
    if (regularPath_.empty()) {
        Log::Error("UI: no font file found (the game's font Andika is missing); text is not drawn");
        return;
    }
    // Whatever is not the first candidate counts as a fallback, so the order of the list matters.
    if (regularPath_ != candidates.front()) {
        fallback_ = true;
        Log::Warning("UI: font \"" + candidates.front() + "\" missing; text uses \"" + regularPath_ + "\"");
    }
    stylePaths_[FontStyle::Normal] = regularPath_;
    // An empty entry means that the family has no such file and the style is synthesized from the
    // regular face.
    stylePaths_[FontStyle::Bold] = StyledSibling(regularPath_, "Bold");
    stylePaths_[FontStyle::Italic] = StyledSibling(regularPath_, "Italic");
    stylePaths_[FontStyle::BoldAndItalic] = StyledSibling(regularPath_, "BoldItalic");
}

FontCache::~FontCache() {
    // Faces hold plain pointers into styleFonts_, so they go before the fonts they point to.
    faces_.clear();
    styleFonts_.clear();
}

// The size only serves to open the file; later sizes are set through Face::font(). A failed open
// is stored too, so it is tried and logged once per style.
FontCache::StyleFont* FontCache::StyleFontFor(FontStyle style, int pixelSize) const {
    auto found = styleFonts_.find(style);
    if (found != styleFonts_.end()) return found->second.get();
    auto shared = std::make_unique<StyleFont>();
    const auto styled = stylePaths_.find(style);
    const bool ownFile = styled != stylePaths_.end() && !styled->second.empty();
    shared->font = TTF_OpenFont(ownFile ? styled->second.c_str() : regularPath_.c_str(), pixelSize);
    shared->pixelSize = pixelSize;
    if (shared->font) {
        // Without a face of its own the style is synthesized.
        if (!ownFile) {
            int flags = TTF_STYLE_NORMAL;
            if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_BOLD;
            if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(shared->font, flags);
        }
    } else {
        Log::Warning("UI: cannot open font \"" + regularPath_ + "\" at size " + std::to_string(pixelSize) +
                     ": " + TTF_GetError());
    }
    StyleFont* raw = shared.get();
    styleFonts_.emplace(style, std::move(shared));
    return raw;
}

FontCache::Face* FontCache::FaceFor(int pixelSize, FontStyle style) const {
    if (regularPath_.empty()) return nullptr;
    // Clamping comes before the key is built, so requests for 300 and 500 share the 256 face, and
    // 0 becomes 1.
    pixelSize = std::clamp(pixelSize, 1, kLargestGlyph);
    const auto key = std::make_pair(pixelSize, style);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();
    auto face = std::make_unique<Face>();
    face->shared = StyleFontFor(style, pixelSize);
    face->pixelSize = pixelSize;
    if (TTF_Font* font = face->font()) {
        face->lineHeight = static_cast<float>(TTF_FontLineSkip(font));
        face->ascent = static_cast<float>(TTF_FontAscent(font));
    } else {
        // The failed face is kept in the map, so later calls find it at once; Advance then gives 0
        // and LineHeight the pixel size.
        face->shared = nullptr;
    }
    // Taken before the move. The pointer stays valid as the map grows, because the face itself
    // lives on the heap.
    Face* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw;
}

float FontCache::Advance(char32_t codePoint, int pixelSize, FontStyle style) const {
    Face* face = FaceFor(pixelSize, style);
    if (!face || !face->shared) return 0.0f;
    auto found = face->advances.find(codePoint);
    if (found != face->advances.end()) return found->second;
    TTF_Font* font = face->font();
    if (!font) return 0.0f;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    Uint32 cp = codePoint;
    // U+FFFD, the replacement character, stands in for a character the font lacks. Glyph makes the
    // same choice, so the measured width matches what is drawn.
    if (!TTF_GlyphIsProvided32(font, cp)) cp = 0xFFFD;
    if (TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) advance = 0;
    const float value = static_cast<float>(advance);
    face->advances.emplace(codePoint, value);
    return value;
}

float FontCache::LineHeight(int pixelSize) const {
    Face* face = FaceFor(pixelSize, FontStyle::Normal);
    return face && face->shared ? face->lineHeight : static_cast<float>(pixelSize);
}

float FontCache::Ascent(int pixelSize) const {
    Face* face = FaceFor(pixelSize, FontStyle::Normal);
    return face && face->shared ? face->ascent : static_cast<float>(pixelSize);
}

GlyphSlot FontCache::Glyph(char32_t codePoint, int pixelSize, FontStyle style) {
    Face* face = FaceFor(pixelSize, style);
    if (!face || !face->shared) return {};
    auto found = face->glyphs.find(codePoint);
    if (found != face->glyphs.end()) return found->second;
    TTF_Font* font = face->font();
    if (!font) return {};
    GlyphSlot slot;
    Uint32 cp = codePoint;
    if (!TTF_GlyphIsProvided32(font, cp)) cp = 0xFFFD;
    // Space, tab and no-break space need no pixels; they are remembered with page -1 and only
    // their advance counts.
    const bool blank = codePoint == U' ' || codePoint == U'\t' || codePoint == 0xA0;
    SDL_Surface* rendered =
        blank ? nullptr : TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    // RGBA32 means the byte order R, G, B, A on any machine, which the copy of four bytes per
    // pixel below relies on.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    // A glyph that failed to render or exceeds the limit keeps the default slot with page -1.
    if (rgba && rgba->w > 0 && rgba->h > 0 && rgba->w <= kLargestGlyph && rgba->h <= kLargestGlyph) {
        const int w = rgba->w, h = rgba->h;
        // Pages fill in horizontal shelves, and only the last page takes new glyphs. With a shelf
        // at 1000 and a glyph 30 high, 1030 exceeds 1024 and a new page begins.
        if (pages_.empty() || pages_.back().shelfY + std::max(pages_.back().shelfHeight, h) > kPageSize) {
            AtlasPage page;
            page.size = kPageSize;
            pages_.push_back(std::move(page));
        }
        AtlasPage* page = &pages_.back();
        // One pixel of space around each glyph keeps bilinear sampling from bleeding into neighbours.
        if (page->shelfX + w + 1 > kPageSize) {
            page->shelfY += page->shelfHeight + 1;
            page->shelfX = 0;
            page->shelfHeight = 0;
            // The check above used the old shelf, so the new one needs its own. A shelf at 980, 30
            // high, passes for a glyph of 40 (1020), but wrapping moves it to 1011, and 1051 no
            // longer fits.
            if (page->shelfY + h > kPageSize) {
                AtlasPage next;
                next.size = kPageSize;
                pages_.push_back(std::move(next));
                // push_back may move the pages in memory, so the pointer has to be fetched again.
                page = &pages_.back();
            }
        }
        slot = GlyphSlot{static_cast<int>(pages_.size()) - 1, page->shelfX, page->shelfY, w, h};
        PendingGlyph glyph{slot.x, slot.y, w, h, {}};
        glyph.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        SDL_LockSurface(rgba);
        for (int row = 0; row < h; ++row) {
            // Surface rows may be padded, so the source steps by pitch while the copy is packed at
            // w * 4 bytes per row.
            const auto* src = static_cast<const unsigned char*>(rgba->pixels) +
                              static_cast<std::ptrdiff_t>(row) * rgba->pitch;
            std::copy(src, src + static_cast<std::ptrdiff_t>(w) * 4,
                      glyph.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4);
        }
        SDL_UnlockSurface(rgba);
        page->pending.push_back(std::move(glyph));
        page->shelfX += w + 1;
        page->shelfHeight = std::max(page->shelfHeight, h);
        ++page->revision;
    }
    if (rgba) SDL_FreeSurface(rgba);
    // Empty slots are stored as well, so a glyph that cannot be drawn is not rendered again on
    // every request.
    face->glyphs.emplace(codePoint, slot);
    return slot;
}

std::vector<PendingGlyph> FontCache::TakePending(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return {};
    std::vector<PendingGlyph> taken;
    // The swap leaves the page's list empty, so each glyph is handed out once and the caller must
    // keep its pixels.
    taken.swap(pages_[static_cast<std::size_t>(page)].pending);
    return taken;
}

}  // namespace engine::ui::gl
