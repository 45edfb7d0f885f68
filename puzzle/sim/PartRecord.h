#pragma once

#include <cstdint>
#include <vector>

namespace Assets::Scripts::WumpetLogic {

// A part's state between two steps, packed: its cell, its kind's state value and a byte of flags. Between
// steps a part's next cell and state equal its current ones and it has no pending change, so this is all
// it takes to put the part back exactly.
struct PartRecord {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t state = 0;
    // The kind's bools (a Wumpet's mood and likes, a ground's blocked sides), a soul's way of death and
    // look direction; the top bit says whether the part runs.
    uint8_t flags = 0;

    static constexpr uint8_t kRunning = 0x80;

    bool operator==(const PartRecord&) const = default;
};

// Every part's record, in step order.
using WorldSnapshot = std::vector<PartRecord>;

}  // namespace Assets::Scripts::WumpetLogic
