#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Zentrio {

// A badge announced by an event answer, before its picture is loaded.
struct BadgeAnnouncement {
    std::string title, description, title_sp, description_sp, image;
};

inline constexpr std::size_t kMaxBadgesPerAnswer = 16;

// The badges of an event answer, in answer order: one per child of "data" that has a "badge" object
// (members that are missing or not texts read empty). Nothing (with `why`) when the text is not a JSON
// object. At most kMaxBadgesPerAnswer are taken (`why` then says so).
std::optional<std::vector<BadgeAnnouncement>> ParseEventAnswer(std::string_view jsonData, std::string& why);

}  // namespace Corvane::Zentrio
