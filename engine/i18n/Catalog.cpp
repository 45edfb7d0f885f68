/*
 * Parses a binary message catalogue held in memory into a map from source text to translation, and
 * answers lookups in it. Parse settles the byte order from the magic number, checks the header,
 * then reads both string tables through a bounds-checked reader. One bad entry fails the whole
 * parse and puts the reason in why, so a caller gets no partly filled catalogue. Find rebuilds the
 * key under which entries were stored.
 */
#include "engine/i18n/Catalog.h"

#include <cstdint>

#include "engine/resources/FileRead.h"

namespace engine::i18n {

namespace {

constexpr std::uint32_t kMagic = 0x950412deu;
constexpr std::uint32_t kSwappedMagic = 0xde120495u;
// Separates a context from its text in a catalogue's keys.
constexpr char kContextEnd = '\x04';

// Without a context the key is the bare msgid; context "menu" with "Play" gives "menu", the byte
// 4, then "Play".
std::string Key(std::string_view context, std::string_view msgid) {
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + msgid.size());
        key.append(context);
        key.push_back(kContextEnd);
    }
    key.append(msgid);
    return key;
}

class Reader {
public:
    Reader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool Word(std::size_t at, std::uint32_t& out) const {
        // Compares at with the size first, because the unsigned subtraction would wrap. In 20
        // bytes a word at 16 fits and one at 17 does not.
        if (at > bytes_.size() || bytes_.size() - at < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
        out = swapped_
                  ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                  : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // The string described by the table entry at `at`: its length, then its offset; it must end in a NUL
    // inside the file.
    bool String(std::size_t at, std::string_view& out) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        if (!Word(at, length) || !Word(at + 4, offset)) return false;
        // Refusing equality leaves room for the NUL: in a 10-byte file, offset 6 allows length 3
        // but not 4.
        if (offset > bytes_.size() || bytes_.size() - offset <= length) return false;
        if (bytes_[offset + length] != '\0') return false;
        out = bytes_.substr(offset, length);
        return true;
    }

private:
    std::string_view bytes_;
    bool swapped_;
};

// Plural entries hold their forms separated by NULs; the first form is the one the game shows.
std::string_view FirstForm(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::optional<Catalog> Catalog::Parse(std::string_view bytes, std::string& why) {
    std::uint32_t magic = 0;
    // Read as little-endian first; finding the swapped value means every word in the file is
    // big-endian.
    if (!Reader(bytes, false).Word(0, magic) || (magic != kMagic && magic != kSwappedMagic)) {
        why = "not a message catalogue (bad magic number)";
        return std::nullopt;
    }
    const Reader in(bytes, magic == kSwappedMagic);
    std::uint32_t revision = 0;
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translations = 0;
    if (!in.Word(4, revision) || !in.Word(8, count) || !in.Word(12, originals) ||
        !in.Word(16, translations)) {
        why = "the header is cut short";
        return std::nullopt;
    }
    // Only the upper 16 bits decide: 0 and 1 are accepted, whatever the lower half holds.
    if ((revision >> 16) > 1) {
        why = "unknown revision " + std::to_string(revision >> 16);
        return std::nullopt;
    }
    // Each entry takes two table slots of 8 bytes; a count the file cannot hold is a damaged header.
    if (count > bytes.size() / 16) {
        why = "the entry count " + std::to_string(count) + " does not fit the file";
        return std::nullopt;
    }
    Catalog catalog;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original;
        std::string_view translation;
        if (!in.String(std::size_t{originals} + 8u * i, original) ||
            !in.String(std::size_t{translations} + 8u * i, translation)) {
            why = "entry " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        if (FirstInvalidUtf8(original) != std::string_view::npos ||
            FirstInvalidUtf8(translation) != std::string_view::npos) {
            why = "entry " + std::to_string(i) + " is not UTF-8";
            return std::nullopt;
        }
        const std::string_view shown = FirstForm(translation);
        // The entry with an empty original carries the header text, so it stays out of the lookup
        // map.
        if (original.empty()) {
            catalog.header_ = std::string(shown);
        } else if (!shown.empty()) {
            // Untranslated entries are skipped, so Find answers null for them. Plural originals
            // are keyed by their first form, and a later duplicate replaces an earlier one.
            catalog.entries_.insert_or_assign(std::string(FirstForm(original)), std::string(shown));
        }
    }
    return catalog;
}

const std::string* Catalog::Find(std::string_view context, std::string_view msgid) const {
    auto it = entries_.find(Key(context, msgid));
    return it == entries_.end() ? nullptr : &it->second;
}

std::string Catalog::HeaderField(std::string_view field) const {
    std::string_view rest = header_;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The strict size test keeps the index of the colon in range, and the colon stops "Plural"
        // from matching "Plural-Forms: x". Case must match.
        if (line.size() > field.size() && line.substr(0, field.size()) == field &&
            line[field.size()] == ':') {
            std::string_view value = line.substr(field.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
        // A last line without a newline empties rest, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return {};
}

}  // namespace engine::i18n
