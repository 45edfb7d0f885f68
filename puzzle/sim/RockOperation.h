/*
 * Models a rock as a passive part: it hands on whatever next cell and state were set on it from
 * outside, and it saves and restores itself as a packed record whose only flag is the running bit.
 */
#pragma once

#include "puzzle/sim/LogicalStateManager.h"
#include "puzzle/types/StateRecords.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

// A rock. It never plans a move of its own: a Wumpet that carries or drops it sets its next state.
class RockOperation final : public LogicalStateManager<WumpetCommon::ThingTypes::RockState> {
public:
    LogicalTypes StateType() const override { return LogicalTypes::Rock; }
    void ResetNow() override;
    WumpetCommon::Position GetNextPosition(const World& /*currentWorld*/) override {
        _running = true;
        // The controller plans Wumpets before rocks, so a move set during this step is already in
        // the next cell. An untouched rock answers its current cell, because LockItIn leaves the
        // two equal.
        return {_xNext, _yNext};
    }
    void DecideNextState(const World& /*nextWorld*/) override {
        if (_hasChange && WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
    }

    PartRecord Record() const override {
        return {_xCurrent, _yCurrent, static_cast<uint8_t>(_statusCurrent.Status),
                static_cast<uint8_t>(_running ? PartRecord::kRunning : 0)};
    }
    void Restore(const PartRecord& record) override {
        RestoreBetweenSteps(record.x, record.y,
                            WumpetCommon::ThingTypes::RockState{
                                static_cast<WumpetCommon::ThingTypes::RockStates>(record.state)},
                            record.flags & PartRecord::kRunning);
    }
    void ShowRestored(bool stepBack) override {
        if (WorldThing) WorldThing->RewindChange(stepBack);
    }

    WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::RockState>* WorldThing = nullptr;
};

}  // namespace Assets::Scripts::WumpetLogic
