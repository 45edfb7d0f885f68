#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Zentrio {

enum class Language { ENGLISH = 0, SPANISH = 1 };

struct LocalizationItem {
    std::string Key;
    std::string English;
    std::string Spanish;
};

// The localization table as its file holds it: {"items":[{"Key":…,"English":…,"Spanish":…}, …]}.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};

// The table in file order. Nothing (with `why`) when the text is not such an object or an item is not an
// object of three texts; a missing text of an item reads empty.
std::optional<LocalizationData> ParseLocalizationData(std::string_view text, std::string& why);

}  // namespace Corvane::Zentrio
