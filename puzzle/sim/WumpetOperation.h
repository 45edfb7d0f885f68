#pragma once

#include <optional>

#include "puzzle/sim/LogicalStateManager.h"
#include "puzzle/types/PositionedList.h"
#include "puzzle/types/ProgramPathStep.h"
#include "puzzle/types/StateRecords.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

class GameTile;
class RockOperation;
class TheLostOperation;

// A Wumpet: follows the program step on its cell, carries and drops fire, water and rocks,
// possesses and leads lost souls, and collides. Besides its own state it sets the next states of
// the grounds, rocks and souls it touches, which act after it in every phase.
class WumpetOperation final : public LogicalStateManager<WumpetCommon::ThingTypes::WumpetState> {
public:
    LogicalTypes StateType() const override { return LogicalTypes::Wumpet; }
    void ResetNow() override;
    WumpetCommon::Position GetNextPosition(const World& currentWorld) override;
    void DecideNextState(const World& nextWorld) override;
    // The program list is not recorded: it is shared with the editor and does not change during a run.
    PartRecord Record() const override;
    void Restore(const PartRecord& record) override;
    void ShowRestored(bool stepBack) override {
        if (WorldThing) WorldThing->RewindChange(stepBack);
    }

    WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::WumpetState>* WorldThing = nullptr;

private:
    using StepIndex = WumpetCommon::Collections::PositionedList<WumpetCommon::ThingTypes::ProgramPathStep>;

    void BuildProgramIndex();
    void DropWhatIsCarried(const GameTile& cell, const WumpetCommon::ThingTypes::ProgramPathStep& step,
                           const WumpetCommon::Position& destination, const World& currentWorld);
    void Collide(const GameTile& target);
    void ArriveWithSouls(const GameTile& target, const RockOperation* rockToTake,
                         const RockOperation* submerged, const TheLostOperation* possessed);

    // The program by cell; built at the first step of a run from the state's Program list.
    std::optional<StepIndex> _program;
    bool _warnedOffGrid = false;
    // Duplicate steps are reported once for the life of the part, not at every run.
    bool _warnedDuplicates = false;
};

}  // namespace Assets::Scripts::WumpetLogic
