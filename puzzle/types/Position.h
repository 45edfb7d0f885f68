#pragma once

#include <array>
#include <cstdint>

#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetCommon {

// A cell handed around as a value: x first, then y.
using Position = std::array<int32_t, 2>;

// The cell one move away; DontMove (or an unknown value) answers the cell itself.
inline Position MoveOne(int32_t x, int32_t y, ThingTypes::ProgramDirection direction) {
    switch (direction) {
        case ThingTypes::ProgramDirection::MoveNorth:
            return {x + 1, y};
        case ThingTypes::ProgramDirection::MoveSouth:
            return {x - 1, y};
        case ThingTypes::ProgramDirection::MoveEast:
            return {x, y - 1};
        case ThingTypes::ProgramDirection::MoveWest:
            return {x, y + 1};
        default:
            return {x, y};
    }
}

}  // namespace Assets::Scripts::WumpetCommon
