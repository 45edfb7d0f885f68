/*
 * Turns additional-data values into log text and keeps the string-keyed map that holds them. The
 * map is a plain vector searched from the front, so enumeration follows insertion order, and Add
 * and Set are what keep each key single.
 */
#include "puzzle/recording/AdditionalInfo.h"

#include <array>
#include <charconv>

namespace telemetry {

namespace {

template <typename Number>
std::string NumberText(Number value) {
    // Roomy enough for the longest number (a double needs at most 24 characters). to_chars writes
    // no terminator, so result.ptr marks the end of the text.
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

struct TextOf {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(std::int32_t value) const { return NumberText(value); }
    std::string operator()(std::int64_t value) const { return NumberText(value); }
    std::string operator()(float value) const { return NumberText(value); }
    std::string operator()(double value) const { return NumberText(value); }
    std::string operator()(const std::string& value) const { return value; }
    // Three events read as "list of 3 events"; their contents stay out of the text.
    std::string operator()(const GameEventList& value) const {
        return "list of " + std::to_string(value.size()) + " events";
    }
};

}  // namespace

std::string InfoValue::ToString() const {
    return std::visit(TextOf{}, storage_);
}

bool AdditionalInfo::Add(std::string key, InfoValue value) {
    // The vector itself would accept a second entry, so uniqueness rests on this check.
    if (Contains(key)) return false;
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
}

void AdditionalInfo::Set(std::string key, InfoValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            // Replacing in place keeps the key's position in the enumeration.
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

const InfoValue* AdditionalInfo::Find(std::string_view key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

}  // namespace telemetry
