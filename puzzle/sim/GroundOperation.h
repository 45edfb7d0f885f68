#pragma once

#include <optional>

#include "puzzle/sim/LogicalStateManager.h"
#include "puzzle/types/StateRecords.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

// The ground of one cell. It never moves; only Wumpets set its next state.
class GroundOperation final : public LogicalStateManager<WumpetCommon::ThingTypes::GroundState> {
public:
    LogicalTypes StateType() const override { return LogicalTypes::Ground; }
    void ResetNow() override;
    // Never moves: answers its own cell, fixed at the first call.
    WumpetCommon::Position GetNextPosition(const World& /*currentWorld*/) override {
        _running = true;
        if (!_permanantPosition) _permanantPosition = WumpetCommon::Position{_xCurrent, _yCurrent};
        return *_permanantPosition;
    }
    void DecideNextState(const World& /*nextWorld*/) override {
        if (_hasChange && WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
    }

    PartRecord Record() const override;
    void Restore(const PartRecord& record) override;
    void ShowRestored(bool stepBack) override {
        if (WorldThing) WorldThing->RewindChange(stepBack);
    }

    // Gives the ground a new type as its next state; the blocked sides stay, since the fences stay.
    void ChangeType(WumpetCommon::ThingTypes::GroundTypes type);

    WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::GroundState>* WorldThing = nullptr;

private:
    std::optional<WumpetCommon::Position> _permanantPosition;
};

}  // namespace Assets::Scripts::WumpetLogic
