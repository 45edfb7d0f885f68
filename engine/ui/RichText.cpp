/*
 * Scans text once for tags and hands out the stretches between them with the style in force. Walk
 * does the scanning with ReadTag and ApplyTag, while its callers decide what to do with each
 * piece: ParseRichText decodes and merges them into runs, StripRichText joins them. Since both
 * share the scan, they agree on which tags count and which stay literal.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
};

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold, OpenItalic, CloseItalic };

// Matches exactly, so "B" or "b " is no tag. `color` is set only for OpenColor.
TagKind ReadTag(std::string_view tag, Color& color) {
    if (tag == "b") return TagKind::OpenBold;
    if (tag == "/b") return TagKind::CloseBold;
    if (tag == "i") return TagKind::OpenItalic;
    if (tag == "/i") return TagKind::CloseItalic;
    if (tag == "/color") return TagKind::CloseColor;
    constexpr std::string_view prefix = "color=";
    if (tag.substr(0, prefix.size()) == prefix) {
        std::string_view value = tag.substr(prefix.size());
        // Quotes are dropped only as a matching pair; the size test keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (ParseHexColor(value, color)) return TagKind::OpenColor;
    }
    return TagKind::None;
}

// Applies an understood tag to the style stack; false when the tag must stay literal.
bool ApplyTag(TagKind kind, const Color& tagColor, const Color& baseColor, std::vector<Style>& stack,
              std::vector<TagKind>& open) {
    // The stack holds the base style plus one entry per open tag, so it is never empty, and each
    // new style inherits from the one around it.
    Style next = stack.back();
    switch (kind) {
        case TagKind::OpenColor:
            // An alpha of 0.5 in the tag and 0.5 in the base gives 0.25.
            next.color = Color(tagColor.r, tagColor.g, tagColor.b, tagColor.a * baseColor.a);
            break;
        case TagKind::OpenBold:
            next.bold = true;
            break;
        case TagKind::OpenItalic:
            next.italic = true;
            break;
        case TagKind::CloseColor:
        case TagKind::CloseBold:
        case TagKind::CloseItalic: {
            const TagKind opener = kind == TagKind::CloseColor  ? TagKind::OpenColor
                                   : kind == TagKind::CloseBold ? TagKind::OpenBold
                                                                : TagKind::OpenItalic;
            // Only the innermost open tag can be closed: in "<b><i>x</b>" the last tag stays
            // literal.
            if (open.empty() || open.back() != opener) return false;
            open.pop_back();
            stack.pop_back();
            return true;
        }
        case TagKind::None:
            return false;
    }
    open.push_back(kind);
    stack.push_back(next);
    return true;
}

template <class Emit>
void Walk(std::string_view text, const Color& baseColor, Emit&& emit) {
    std::vector<Style> stack{Style{baseColor, false, false}};
    std::vector<TagKind> open;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        // Without a closing bracket no further tag is possible; the remainder goes out as literal
        // text after the loop.
        if (close == std::string_view::npos) break;
        Color tagColor;
        const TagKind kind = ReadTag(text.substr(i + 1, close - i - 1), tagColor);
        // Copied before ApplyTag changes the stack, because the text ahead of the tag still has
        // the old style.
        const Style before = stack.back();
        if (kind != TagKind::None && ApplyTag(kind, tagColor, baseColor, stack, open)) {
            emit(text.substr(literalStart, i - literalStart), before);
            i = close + 1;
            literalStart = i;
        } else {
            // Steps past the bracket alone, so in "<<b>" the second bracket still opens a tag.
            ++i;
        }
    }
    // Covers the tail, also when tags were left open.
    emit(text.substr(literalStart), stack.back());
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex.front() != '#') return false;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Six digits leave the alpha at 255: "#FF8000" gives 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < hex.size(); k += 2) {
        const int hi = HexDigit(hex[k]);
        const int lo = HexDigit(hex[k + 1]);
        // `out` is written only after all digits have passed.
        if (hi < 0 || lo < 0) return false;
        bytes[k / 2] = hi * 16 + lo;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor) {
    std::vector<TextRun> runs;
    Walk(text, baseColor, [&](std::string_view piece, const Style& style) {
        if (piece.empty()) return;
        std::u32string decoded = utf8::Decode(piece);
        // Joins pieces split by tags that changed nothing: "a<b></b>c" gives the single run "ac".
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic) {
            runs.back().text += decoded;
            return;
        }
        runs.push_back(TextRun{std::move(decoded), style.color, style.bold, style.italic});
    });
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    Walk(text, Color::white, [&](std::string_view piece, const Style&) { out += piece; });
    return out;
}

}  // namespace engine
