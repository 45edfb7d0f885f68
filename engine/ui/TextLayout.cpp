/*
 * Turns text into positioned lines of glyphs, and maps between character indexes and points in the
 * result. LayoutText flattens the text into styled code points, BreakLines splits them into lines
 * for one font size, and Place gives lines and glyphs their coordinates. Best fit repeats the
 * breaking at falling sizes until one fits. Indexes count shown characters, and they tie glyphs,
 * lines and caret positions together.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

struct Styled {
    char32_t cp;
    Color color;
    FontStyle style;
};

// Tags can only add to the base style: an italic run in a bold text becomes BoldAndItalic, and no
// run can take the base's bold away.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    bold = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    italic = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (bold && italic) return FontStyle::BoldAndItalic;
    if (bold) return FontStyle::Bold;
    if (italic) return FontStyle::Italic;
    return FontStyle::Normal;
}

std::vector<Styled> Characters(std::string_view text, const TextLayoutSettings& s) {
    std::vector<Styled> out;
    if (!s.richText) {
        for (char32_t cp : utf8::Decode(text)) out.push_back(Styled{cp, s.color, s.style});
        return out;
    }
    for (const TextRun& run : ParseRichText(text, s.color)) {
        const FontStyle style = Combine(s.style, run.bold, run.italic);
        for (char32_t cp : run.text) out.push_back(Styled{cp, run.color, style});
    }
    return out;
}

float Width(const std::vector<LaidGlyph>& glyphs) {
    float width = 0.0f;
    for (const LaidGlyph& g : glyphs) width += g.advance;
    return width;
}

// Trailing spaces do not count toward a line's width, so right and centre alignment look right.
float VisibleWidth(const std::vector<LaidGlyph>& glyphs) {
    std::size_t end = glyphs.size();
    while (end > 0 && glyphs[end - 1].codePoint == U' ') --end;
    float width = 0.0f;
    for (std::size_t k = 0; k < end; ++k) width += glyphs[k].advance;
    return width;
}

struct Breaking {
    std::vector<LaidLine> lines;
    // Set when a line without any space had to be split; best fit rejects such a size.
    bool brokeWord = false;
};

// Fills each line greedily and moves the unfinished word down on overflow. With a limit of 50 and
// advances of 10, "abc def" reaches 50 at 'd'; 'e' would make 60, so the line is cut after the
// space, 'd' opens the next line with firstIndex 4, and 'e' and 'f' follow it.
Breaking BreakLines(const std::vector<Styled>& chars, int size, const TextLayoutSettings& s,
                    const FontMetrics& metrics) {
    Breaking result;
    LaidLine line;
    const float limit = s.size.x;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const int index = static_cast<int>(k);
        const Styled& c = chars[k];
        // The line break gets no glyph but does use up an index, hence index + 1 for the next
        // line.
        if (c.cp == U'\n') {
            result.lines.push_back(std::move(line));
            line = LaidLine{};
            line.firstIndex = index + 1;
            continue;
        }
        LaidGlyph glyph{c.cp, 0.0f, metrics.Advance(c.cp, size, c.style), c.color, c.style, index};
        // Spaces never wrap, so they may hang past the limit. A glyph on an empty line never wraps
        // either, which puts at least one on each wrapped line however narrow the rectangle. The
        // small tolerance absorbs float rounding.
        const bool overflows = s.wrap && c.cp != U' ' && !line.glyphs.empty() &&
                               Width(line.glyphs) + glyph.advance > limit + 0.001f;
        if (overflows) {
            // Break after the last space of the line when there is one, else between characters.
            std::size_t cut = line.glyphs.size();
            while (cut > 0 && line.glyphs[cut - 1].codePoint != U' ') --cut;
            LaidLine next;
            if (cut == 0) {
                result.brokeWord = true;
                next.firstIndex = index;
            } else {
                next.glyphs.assign(line.glyphs.begin() + static_cast<std::ptrdiff_t>(cut), line.glyphs.end());
                line.glyphs.resize(cut);
                // When the space was the last glyph, nothing moves down and the new line starts at
                // the current character.
                next.firstIndex = next.glyphs.empty() ? index : next.glyphs.front().index;
            }
            result.lines.push_back(std::move(line));
            line = std::move(next);
        }
        line.glyphs.push_back(glyph);
    }
    // The last line is added even when empty, so empty text or a final line break still gives the
    // caret a line to stand on.
    result.lines.push_back(std::move(line));
    return result;
}

float HorizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float VerticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

TextLayout Place(Breaking broken, int size, const TextLayoutSettings& s, const FontMetrics& metrics,
                 int length) {
    TextLayout layout;
    layout.fontSize = size;
    layout.length = length;
    layout.lineHeight = metrics.LineHeight(size) * s.lineSpacing;
    const float count = static_cast<float>(broken.lines.size());
    layout.height = count * layout.lineHeight;
    // Text taller than the rectangle gives a negative top unless aligned to the top: 60 high in 40
    // starts at -10 for middle and -20 for lower alignment.
    const float top = (s.size.y - layout.height) * VerticalFactor(s.alignment);
    const float ascent = metrics.Ascent(size);
    const float hFactor = HorizontalFactor(s.alignment);
    float y = top;
    for (LaidLine& line : broken.lines) {
        line.width = VisibleWidth(line.glyphs);
        // The width leaves out trailing spaces, yet the loop below still gives them positions, so
        // they run on past the aligned part.
        line.left = (s.size.x - line.width) * hFactor;
        float x = line.left;
        for (LaidGlyph& g : line.glyphs) {
            g.x = x;
            x += g.advance;
        }
        line.top = y;
        line.baseline = y + ascent;
        y += layout.lineHeight;
    }
    layout.lines = std::move(broken.lines);
    return layout;
}

const FontMetrics*& InstalledMetrics() {
    static const FontMetrics* metrics = nullptr;
    return metrics;
}

int Scaled(int size, float scale) {
    // Rounds to the nearest pixel but never below 1: size 14 at scale 1.5 gives 21, and size 10 at
    // 0.01 gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

}  // namespace

TextLayoutSettings SettingsFor(const Text& text, Vector2 size, float scale) {
    TextLayoutSettings settings;
    // Lengths and font sizes are scaled to pixels; lineSpacing is a factor and is passed on as it
    // is.
    settings.size = Vector2(size.x * scale, size.y * scale);
    settings.fontSize = Scaled(text.fontSize, scale);
    settings.style = text.fontStyle;
    settings.alignment = text.alignment;
    settings.lineSpacing = text.lineSpacing;
    settings.richText = text.supportRichText;
    settings.bestFit = text.resizeTextForBestFit;
    settings.minSize = Scaled(text.resizeTextMinSize, scale);
    settings.maxSize = Scaled(text.resizeTextMaxSize, scale);
    settings.color = text.color;
    return settings;
}

const FontMetrics* UIFontMetrics() {
    return InstalledMetrics();
}

// Only the pointer is kept, so the caller owns the metrics and must keep them alive until they are
// replaced.
void SetUIFontMetrics(const FontMetrics* metrics) {
    InstalledMetrics() = metrics;
}

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, const FontMetrics& metrics) {
    const std::vector<Styled> chars = Characters(text, settings);
    const int length = static_cast<int>(chars.size());
    if (!settings.bestFit) {
        const int size = std::max(settings.fontSize, 1);
        return Place(BreakLines(chars, size, settings, metrics), size, settings, metrics, length);
    }
    // Puts the range in order and keeps it at 1 or more: a minimum of 50 with a maximum of 40
    // gives 40 for both, and the loop below is skipped.
    const int low = std::max(std::min(settings.minSize, settings.maxSize), 1);
    const int high = std::max(settings.maxSize, low);
    // Lines are broken afresh for each size because advances change with it. The lowest size is
    // not tested: it is the fallback, used even when the text overflows.
    for (int size = high; size > low; --size) {
        Breaking broken = BreakLines(chars, size, settings, metrics);
        const float height =
            static_cast<float>(broken.lines.size()) * metrics.LineHeight(size) * settings.lineSpacing;
        bool fits = !broken.brokeWord && height <= settings.size.y + 0.001f;
        // Catches a glyph wider than the rectangle that stands alone on its line, which BreakLines
        // accepts without setting brokeWord.
        for (const LaidLine& line : broken.lines)
            fits = fits && VisibleWidth(line.glyphs) <= settings.size.x + 0.001f;
        if (fits) return Place(std::move(broken), size, settings, metrics, length);
    }
    return Place(BreakLines(chars, low, settings, metrics), low, settings, metrics, length);
}

CaretPlace LocateCaret(const TextLayout& layout, int index) {
    CaretPlace place;
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const LaidLine& line = layout.lines[n];
        const bool last = n + 1 == layout.lines.size();
        const int nextFirst = last ? layout.length + 1 : layout.lines[n + 1].firstIndex;
        // An index equal to the next line's first character belongs to that next line. In
        // "ab\ncd", index 2 stands after 'b' on the first line and index 3 at the start of the
        // second.
        if (index >= nextFirst && !last) continue;
        place.line = static_cast<int>(n);
        place.top = line.top;
        place.x = line.left;
        for (const LaidGlyph& g : line.glyphs) {
            if (g.index >= index) break;
            place.x = g.x + g.advance;
        }
        return place;
    }
    return place;
}

int IndexAtPoint(const TextLayout& layout, Vector2 point) {
    if (layout.lines.empty()) return 0;
    // A point above the block falls to the first line and one below it to the last.
    std::size_t n = 0;
    while (n + 1 < layout.lines.size() && point.y >= layout.lines[n + 1].top) ++n;
    const LaidLine& line = layout.lines[n];
    int index = line.firstIndex;
    for (const LaidGlyph& g : line.glyphs) {
        // The middle of the glyph decides: for one at x 20 with advance 10, a point at 24 gives
        // its own index and one at 26 the index after it.
        if (point.x < g.x + g.advance * 0.5f) return g.index;
        index = g.index + 1;
    }
    return index;
}

}  // namespace engine
