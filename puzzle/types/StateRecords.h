#pragma once

#include <memory>
#include <optional>

#include "puzzle/types/Position.h"
#include "puzzle/types/ProgramPathStep.h"
#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetCommon::ThingTypes {

// Plain value: copies share one Program list, so an edit through any copy is seen by all.
struct WumpetState {
    WumpetStates State = WumpetStates::Normal;
    bool IsHappy = false;
    bool LikesTheLost = false;
    bool LikesFire = false;
    bool LikesWater = false;
    bool LikesRocks = false;
    std::shared_ptr<ProgramStepList> Program;

    // The default record has no Program list (the program operations then log and do nothing).
    WumpetState() = default;
    // Ignores its argument: Normal, every flag true, a new empty Program list.
    explicit WumpetState(int nothing);

    // Logs "WumpetState not initialized." when Program is absent.
    void AddToProgram(ProgramPathStepPtr step);
    // Removes the first entry that is this very step object.
    void RemoveFromProgram(const ProgramPathStep* step);
    // Removes the last step.
    void RemoveFromProgram();
    // Keeps only the first step, turned into a Terminal step without direction.
    void ClearProgram();
    // The cell the last step leads to; none without steps or when the last step does not move.
    std::optional<Position> GetProgramCursor() const;

    bool operator==(const WumpetState&) const = default;
};

// A blocked side is a fence or the map's border; only the souls' walking obeys it.
struct GroundState {
    GroundTypes Type = GroundTypes::Dirt;
    bool NorthBlocked = false;
    bool EastBlocked = false;
    bool WestBlocked = false;
    bool SouthBlocked = false;

    bool operator==(const GroundState&) const = default;
};

struct RockState {
    RockStates Status = RockStates::Sitting;

    bool operator==(const RockState&) const = default;
};

struct TheLostState {
    TheLostStates State = TheLostStates::Normal;
    WaysTheLostCanDie MethodOfDeath = WaysTheLostCanDie::NotDead_OrAreThey;

    bool operator==(const TheLostState&) const = default;
};

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
