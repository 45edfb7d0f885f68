#pragma once

#include <cstdint>

namespace Assets::Scripts::WumpetCommon::ThingTypes {

enum class WumpetStates : int32_t {
    Normal = 0,
    CarryingFire = 1,
    CarryingWater = 2,
    CarryingRocks = 3,
    PossessingTheLost = 4,
    Destroyed = 5,
};

enum class GroundTypes : int32_t {
    Dirt = 0,
    Water = 1,
    WaterWithRock = 2,
    Fire = 3,
    ExtinguishedFire = 4,
    Portal = 5,
    Tree = 6,
    GreenShrub = 7,
    BurntShrub = 8,
};

enum class RockStates : int32_t {
    Sitting = 0,
    Carried = 1,
    Submerged = 2,
    Destroyed = 3,
};

enum class TheLostStates : int32_t {
    Normal = 0,
    WalkingTowardsTheLight = 1,
    PossessedByHappy = 2,
    PossessedBySad = 3,
    FollowingPossesed = 4,
    Dead = 5,
    Found = 6,
};

enum class WaysTheLostCanDie : int32_t {
    NotDead_OrAreThey = 0,
    CarriedSomethingIntoThem = 1,
    WalkedIntoARock = 2,
    WalkedIntoFire = 3,
    WalkedIntoWater = 4,
    TwoWumpets = 5,
};

enum class ProgramDirection : int32_t {
    DontMove = 0,
    MoveNorth = 1,
    MoveSouth = 2,
    MoveEast = 3,
    MoveWest = 4,
};

enum class ProgramStepType : int32_t {
    Direction = 0,
    Drop = 1,
    Stop = 2,
    Split = 3,
    Terminal = 4,
};

// The names as the game prints them; a value outside the enumeration gives "?".
const char* ToString(WumpetStates value);
const char* ToString(GroundTypes value);
const char* ToString(RockStates value);
const char* ToString(TheLostStates value);
const char* ToString(WaysTheLostCanDie value);
const char* ToString(ProgramDirection value);
const char* ToString(ProgramStepType value);

// North and south swap, east and west swap; DontMove or any other value gives DontMove.
ProgramDirection Opposite(ProgramDirection direction);

// Carrying means holding fire, water or a rock (not possessing a soul).
inline bool IsCarrying(WumpetStates state) {
    return state == WumpetStates::CarryingFire || state == WumpetStates::CarryingWater ||
           state == WumpetStates::CarryingRocks;
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
