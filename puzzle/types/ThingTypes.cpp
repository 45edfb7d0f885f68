/*
 * Turns the game's enum values into the fixed names used as text, and reverses a movement
 * direction. The ToString overloads are pure functions picked by argument type. Apart from the
 * ground one, each maps its value through a switch over string literals, so the returned pointer
 * stays valid for the whole run and must not be freed. The ground names come from the record that
 * GroundKindOf returns, so they are kept together with the other facts about a ground kind.
 * Nothing here holds state, so calls may come in any order.
 */
#include "puzzle/types/ThingTypes.h"

#include "puzzle/types/GroundKinds.h"
#include "puzzle/types/LogicalTypes.h"

namespace Assets::Scripts::WumpetCommon::ThingTypes {

// The switch has no default on purpose of coverage: a compiler that warns about unhandled
// enumerators can then point here when a state is added without a name.
const char* ToString(WumpetStates value) {
    switch (value) {
        case WumpetStates::Normal:
            return "Normal";
        case WumpetStates::CarryingFire:
            return "CarryingFire";
        case WumpetStates::CarryingWater:
            return "CarryingWater";
        case WumpetStates::CarryingRocks:
            return "CarryingRocks";
        case WumpetStates::PossessingTheLost:
            return "PossessingTheLost";
        case WumpetStates::Destroyed:
            return "Destroyed";
    }
    // Reached when an integer outside 0 to 5 was cast to the enum. The enum has a fixed int32_t
    // base, so such a value is legal to hold and simply matches no case.
    return "?";
}

// A new ground type needs its name in the record GroundKindOf finds, not a case here.
const char* ToString(GroundTypes value) {
    return GroundKindOf(value).name;
}

const char* ToString(RockStates value) {
    switch (value) {
        case RockStates::Sitting:
            return "Sitting";
        case RockStates::Carried:
            return "Carried";
        case RockStates::Submerged:
            return "Submerged";
        case RockStates::Destroyed:
            return "Destroyed";
    }
    return "?";
}

const char* ToString(TheLostStates value) {
    switch (value) {
        case TheLostStates::Normal:
            return "Normal";
        case TheLostStates::WalkingTowardsTheLight:
            return "WalkingTowardsTheLight";
        case TheLostStates::PossessedByHappy:
            return "PossessedByHappy";
        case TheLostStates::PossessedBySad:
            return "PossessedBySad";
        case TheLostStates::FollowingPossesed:
            return "FollowingPossesed";
        case TheLostStates::Dead:
            return "Dead";
        case TheLostStates::Found:
            return "Found";
    }
    return "?";
}

const char* ToString(WaysTheLostCanDie value) {
    switch (value) {
        case WaysTheLostCanDie::NotDead_OrAreThey:
            return "NotDead_OrAreThey";
        case WaysTheLostCanDie::CarriedSomethingIntoThem:
            return "CarriedSomethingIntoThem";
        case WaysTheLostCanDie::WalkedIntoARock:
            return "WalkedIntoARock";
        case WaysTheLostCanDie::WalkedIntoFire:
            return "WalkedIntoFire";
        case WaysTheLostCanDie::WalkedIntoWater:
            return "WalkedIntoWater";
        case WaysTheLostCanDie::TwoWumpets:
            return "TwoWumpets";
    }
    return "?";
}

const char* ToString(ProgramDirection value) {
    switch (value) {
        case ProgramDirection::DontMove:
            return "DontMove";
        case ProgramDirection::MoveNorth:
            return "MoveNorth";
        case ProgramDirection::MoveSouth:
            return "MoveSouth";
        case ProgramDirection::MoveEast:
            return "MoveEast";
        case ProgramDirection::MoveWest:
            return "MoveWest";
    }
    return "?";
}

const char* ToString(ProgramStepType value) {
    switch (value) {
        case ProgramStepType::Direction:
            return "Direction";
        case ProgramStepType::Drop:
            return "Drop";
        case ProgramStepType::Stop:
            return "Stop";
        case ProgramStepType::Split:
            return "Split";
        case ProgramStepType::Terminal:
            return "Terminal";
    }
    return "?";
}

// For the four moves, applying this twice gives back the start: MoveEast gives MoveWest, which
// gives MoveEast again.
ProgramDirection Opposite(ProgramDirection direction) {
    switch (direction) {
        case ProgramDirection::MoveNorth:
            return ProgramDirection::MoveSouth;
        case ProgramDirection::MoveSouth:
            return ProgramDirection::MoveNorth;
        case ProgramDirection::MoveEast:
            return ProgramDirection::MoveWest;
        case ProgramDirection::MoveWest:
            return ProgramDirection::MoveEast;
        // DontMove has no reverse, so it shares this branch with values outside the enum. A
        // direction added later would also land here silently until it gets its own case.
        default:
            return ProgramDirection::DontMove;
    }
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes

namespace Assets::Scripts::WumpetLogic {

// Lives in the WumpetLogic namespace with its enum, so argument-dependent lookup finds it from an
// unqualified call.
const char* ToString(LogicalTypes value) {
    switch (value) {
        case LogicalTypes::Ground:
            return "Ground";
        case LogicalTypes::Wumpet:
            return "Wumpet";
        case LogicalTypes::Rock:
            return "Rock";
        case LogicalTypes::TheLost:
            return "TheLost";
    }
    return "?";
}

}  // namespace Assets::Scripts::WumpetLogic
