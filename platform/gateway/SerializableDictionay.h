#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Corvane::Zentrio {

// A dictionary that a serializer can store: `dict` keeps the pairs in the order they were added, `keys` and
// `vals` are its two columns, rebuilt before serializing and read back after deserializing. Look-ups go
// through an index, so an answer with a great many headers costs no more than its size; `dict` is for
// reading only, Set is the way in.
template <class K, class V>
struct SerializableDictionay {
    std::vector<std::pair<K, V>> dict;
    std::vector<K> keys;
    std::vector<V> vals;

    SerializableDictionay() = default;
    explicit SerializableDictionay(const std::vector<std::pair<K, V>>& source) {
        for (const auto& [key, value] : source) {
            Set(key, value);
            keys.push_back(key);
            vals.push_back(value);
        }
    }

    const V* Find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &dict[it->second].second;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    // Replaces the value of an entry of that key, else adds one at the end.
    void Set(const K& key, V value) {
        const auto [it, added] = index_.try_emplace(key, dict.size());
        if (added) {
            dict.emplace_back(key, std::move(value));
        } else {
            dict[it->second].second = std::move(value);
        }
    }
    std::size_t size() const { return dict.size(); }

    void OnBeforeSerialize() {
        keys.clear();
        vals.clear();
        for (const auto& [key, value] : dict) {
            keys.push_back(key);
            vals.push_back(value);
        }
    }
    // Pairs beyond the shorter column are dropped; a repeated key keeps its last value.
    void OnAfterDeserialize() {
        const std::size_t count = std::min(keys.size(), vals.size());
        for (std::size_t i = 0; i < count; ++i) Set(keys[i], vals[i]);
    }

private:
    std::map<K, std::size_t> index_;
};

}  // namespace Corvane::Zentrio
