#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "puzzle/recording/GameEventData.h"

namespace telemetry {

// One value of a section's additional data: any of the kinds a game puts there, or the list of
// events collected while the section ran.
class InfoValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 GameEventList>;

    InfoValue() = default;
    InfoValue(bool value) : storage_(value) {}
    InfoValue(std::int32_t value) : storage_(value) {}
    InfoValue(std::int64_t value) : storage_(value) {}
    InfoValue(float value) : storage_(value) {}
    InfoValue(double value) : storage_(value) {}
    InfoValue(std::string value) : storage_(std::move(value)) {}
    InfoValue(const char* value) : storage_(std::string(value)) {}
    InfoValue(GameEventList value) : storage_(std::move(value)) {}

    const Storage& Get() const { return storage_; }
    // The value as it reads in a log line.
    std::string ToString() const;

private:
    Storage storage_;
};

// A string-keyed map that enumerates in the order its keys were added.
class AdditionalInfo {
public:
    using Entry = std::pair<std::string, InfoValue>;

    // Adds a new key; answers false and changes nothing when the key is already there.
    bool Add(std::string key, InfoValue value);
    // Adds the key or replaces its value.
    void Set(std::string key, InfoValue value);
    // The value under the key, or null. Valid until the map changes.
    const InfoValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries_.size(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace telemetry
