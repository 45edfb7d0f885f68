#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pot {

// One entry of a translation template or a translation file.
struct PoEntry {
    std::string context;
    std::string msgid;
    std::string msgstr;
    // "#." lines: a note for the translator.
    std::vector<std::string> notes;
    // "#:" lines: where the text comes from.
    std::vector<std::string> references;
    bool fuzzy = false;
};

// The entries of a .po or .pot text, the header (empty msgid) left out. Obsolete ("#~") entries and
// plural forms are skipped: the game has none. Lines that are not understood are skipped too.
std::vector<PoEntry> ReadPo(std::string_view text);

// A template: a fixed header (no dates, so the same sources give the same bytes), then the entries with
// their notes and references, translations left empty.
std::string WritePot(const std::vector<PoEntry>& entries);

// The text as a quoted PO string.
std::string Quote(std::string_view text);

}  // namespace pot
