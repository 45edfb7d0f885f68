#pragma once

#include <array>
#include <cstdint>

#include "puzzle/sim/LogicalStateManager.h"
#include "puzzle/types/StateRecords.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

// A lost soul. Unless a Wumpet leads it, it looks along the four directions for the nearest light
// (fire, a portal, a Wumpet carrying fire) and walks one cell toward it. Souls act last in every phase.
class TheLostOperation final : public LogicalStateManager<WumpetCommon::ThingTypes::TheLostState> {
public:
    LogicalTypes StateType() const override { return LogicalTypes::TheLost; }
    // Keeps the last look direction: a new run starts looking where the last light was.
    void ResetNow() override;
    WumpetCommon::Position GetNextPosition(const World& currentWorld) override;
    void DecideNextState(const World& nextWorld) override;

    // The look direction is part of the record: it decides where the soul looks first at the next step.
    PartRecord Record() const override;
    void Restore(const PartRecord& record) override;
    void ShowRestored(bool stepBack) override {
        if (WorldThing) WorldThing->RewindChange(stepBack);
    }

    // The direction index of the last light seen: 0 north, 1 east, 2 south, 3 west.
    int32_t LastWalkDirection() const { return _lastWalkDirection; }

    // North, east, south, west.
    static constexpr std::array<std::array<int32_t, 2>, 4> LOOK_DIRECTIONS{
        {{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};

    WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::TheLostState>* WorldThing = nullptr;

private:
    // The direction index of the nearest light in view, or -1.
    int32_t LookForLight(const World& currentWorld) const;

    int32_t _lastWalkDirection = 0;
};

}  // namespace Assets::Scripts::WumpetLogic
