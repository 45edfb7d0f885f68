/*
 * Converts between controller buttons and their script names through one table indexed by the enum
 * value, so the names must stay in PadButton's order; matching is exact, case included.
 */
#include "engine/input/PadButton.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kNames{
    "a",    "b",      "x",      "y",      "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
}  // namespace

PadButton PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PadButton>(i);
    return PadButton::Count;
}

std::string PadButtonName(PadButton button) {
    const auto index = static_cast<std::size_t>(button);
    // Count is one past the last index.
    return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

}  // namespace engine
