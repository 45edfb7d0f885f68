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
        return {_xNext, _yNext};
    }
    void DecideNextState(const World& /*nextWorld*/) override {
        if (_hasChange && WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
    }

    WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::RockState>* WorldThing = nullptr;
};

}  // namespace Assets::Scripts::WumpetLogic
