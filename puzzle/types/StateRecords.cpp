/*
 * Edits and reads a Wumpet's program through the step list that the record holds by shared
 * pointer. Adding appends at the back, the cursor is worked out from that last step, and clearing
 * cuts the list down to its front step. A record without a list is left as it is.
 */
#include "puzzle/types/StateRecords.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Assets::Scripts::WumpetCommon::ThingTypes {
namespace {

constexpr const char* kNotInitialized = "WumpetState not initialized.";

}  // namespace

WumpetState::WumpetState(int /*nothing*/)
    : State(WumpetStates::Normal),
      IsHappy(true),
      LikesTheLost(true),
      LikesFire(true),
      LikesWater(true),
      LikesRocks(true),
      Program(std::make_shared<ProgramStepList>()) {}

void WumpetState::AddToProgram(ProgramPathStepPtr step) {
    if (!Program) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    Program->push_back(std::move(step));
}

void WumpetState::RemoveFromProgram(const ProgramPathStep* step) {
    if (!Program) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    // Matches by address, so another step with equal values stays; without a match the list is
    // unchanged.
    const auto found = std::find_if(Program->begin(), Program->end(),
                                    [step](const ProgramPathStepPtr& s) { return s.get() == step; });
    if (found != Program->end()) Program->erase(found);
}

void WumpetState::RemoveFromProgram() {
    if (!Program) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    if (!Program->empty()) Program->pop_back();
}

void WumpetState::ClearProgram() {
    if (!Program || Program->empty()) return;
    // The list is not empty here, so this can only shorten it and adds no null step.
    Program->resize(1);
    ProgramPathStep& first = *Program->front();
    // Changes the shared step object itself, so every holder sees it; with DontMove the cursor
    // then answers none.
    first.stepType = ProgramStepType::Terminal;
    first.moveDir = ProgramDirection::DontMove;
}

std::optional<Position> WumpetState::GetProgramCursor() const {
    if (!Program || Program->empty()) return std::nullopt;
    const ProgramPathStep& last = *Program->back();
    if (last.moveDir == ProgramDirection::DontMove) return std::nullopt;
    return MoveOne(last.SX, last.SY, last.moveDir);
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
