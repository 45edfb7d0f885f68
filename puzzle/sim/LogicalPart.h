#pragma once

#include "puzzle/sim/PartRecord.h"
#include "puzzle/types/LogicalTypes.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/PositionedList.h"
#include "puzzle/types/PositionedThing.h"

namespace Assets::Scripts::WumpetLogic {

class GameTile;
// A logical grid: one GameTile per cell, every part filed at one cell.
using World = WumpetCommon::Collections::PositionedList<GameTile>;

// One simulated thing. A step runs three phases over every part in step order: GetNextPosition
// (plan), DecideNextState (decide), LockItIn (commit).
class ILogicalPart : public virtual WumpetCommon::IPositionedThing {
public:
    virtual LogicalTypes StateType() const = 0;
    // Back to the starting state, shown at once.
    virtual void ResetNow() = 0;
    // Plans the move and sets the next state; answers the next cell.
    virtual WumpetCommon::Position GetNextPosition(const World& currentWorld) = 0;
    // Settles the next state once every part is filed at its next cell; starts the counterpart's animation.
    virtual void DecideNextState(const World& nextWorld) = 0;
    // The next state becomes the current one.
    virtual void LockItIn() = 0;
    // The part as it stands between steps.
    virtual PartRecord Record() const = 0;
    // Puts the part back to a record taken between steps, without telling its counterpart.
    virtual void Restore(const PartRecord& record) = 0;
    // Has the counterpart show the restored state; `stepBack` when the world went back by one step.
    virtual void ShowRestored(bool stepBack) = 0;
};

}  // namespace Assets::Scripts::WumpetLogic
