#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine::i18n {

// One language's translations, read from a compiled message catalogue (the .mo files msgfmt writes).
// Entries are looked up by their English text and an optional context; plural forms are not used by the
// game, so only the first form of an entry is kept.
class Catalog : public Object {
public:
    Catalog() = default;
    explicit Catalog(std::string catalogName) : Object(std::move(catalogName)) {}

    // The catalogue in `bytes`, or nothing (with `why`) when they are not a whole, well-formed catalogue:
    // a bad magic number, an unknown revision, a table or text outside the file, text that is not UTF-8.
    static std::optional<Catalog> Parse(std::string_view bytes, std::string& why);

    // The translation, or null when the catalogue has none (an empty translation counts as none).
    const std::string* Find(std::string_view msgid) const { return Find({}, msgid); }
    const std::string* Find(std::string_view context, std::string_view msgid) const;

    // The catalogue's header field ("Language", "Content-Type", ...), empty when absent.
    std::string HeaderField(std::string_view field) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
    std::string header_;
};

}  // namespace engine::i18n
