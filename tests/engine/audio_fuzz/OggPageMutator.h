#pragma once

// OGG pages carry a checksum, so plain mutation never gets past a changed page: this mutator mends the
// checksum of every page it finds after each mutation. Include it in one source of a fuzz target.

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef WUMPETS_LIBFUZZER
namespace {

std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        struct Table {
            std::uint32_t entries[256];
        } t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t.entries[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table.entries[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// Recomputes the checksum of each complete page: "OggS", 22 header bytes, a segment table, the body.
void MendOggPages(std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 27 <= size) {
        if (std::memcmp(data + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t segments = data[at + 26];
        const std::size_t header = 27 + segments;
        if (at + header > size) return;
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) body += data[at + 27 + s];
        if (at + header + body > size) return;
        std::memset(data + at + 22, 0, 4);
        const std::uint32_t crc = OggCrc(data + at, header + body);
        for (int k = 0; k < 4; ++k)
            data[at + 22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
        at += header + body;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    (void)seed;
    const size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    MendOggPages(data, mutated);
    return mutated;
}
#endif
