#pragma once

#include <cstdint>

namespace Assets::Scripts::WumpetLogic {

// The kind of a simulated thing.
enum class LogicalTypes : int32_t {
    Ground = 0,
    Wumpet = 1,
    Rock = 2,
    TheLost = 3,
};

const char* ToString(LogicalTypes value);

}  // namespace Assets::Scripts::WumpetLogic
