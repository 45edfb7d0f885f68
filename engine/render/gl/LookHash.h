#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::render {

// A summary of how a frame looks, built from what its draws read (FNV-1a over their bytes): equal
// summaries draw equal pictures, so a frame that sums up like the one on screen need not be drawn.
class LookHash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        Bytes(&value, sizeof value);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace engine::render
