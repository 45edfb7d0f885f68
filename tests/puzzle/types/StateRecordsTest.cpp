/*
 * Checks the plain records the simulation works with: a Wumpet's state and its program, the
 * default program step, opposite directions, the names of enum values and a key comparer. Much of
 * it concerns ownership, since a state holds its program through a pointer that copies share and
 * that may be empty. The remaining tests fix fallback answers for values outside the enums and the
 * exact text of names.
 */
#include "puzzle/types/StateRecords.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "puzzle/types/DuplicateKeyComparer.h"
#include "puzzle/types/LogicalTypes.h"

namespace {

using namespace Assets::Scripts::WumpetCommon;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

TEST(WumpetState, FreshStateLikesEverythingAndHasAnEmptyProgram) {
    const WumpetState state(0);
    EXPECT_EQ(state.State, WumpetStates::Normal);
    EXPECT_TRUE(state.IsHappy && state.LikesTheLost && state.LikesFire && state.LikesWater &&
                state.LikesRocks);
    ASSERT_TRUE(state.Program);
    EXPECT_TRUE(state.Program->empty());
}

// Copying a state copies the pointer to its program, not the steps. A step added through the copy
// appears in the original, and an edit to a step is seen by both, so a copy is no snapshot of the
// program.
TEST(WumpetState, CopiesShareOneProgram) {
    WumpetState original(0);
    WumpetState copy = original;
    copy.AddToProgram(MakeStep(ProgramStepType::Direction, 0, 0, ProgramDirection::MoveNorth));
    ASSERT_EQ(original.Program->size(), 1u);
    original.Program->at(0)->moveDir = ProgramDirection::MoveWest;
    EXPECT_EQ(copy.Program->at(0)->moveDir, ProgramDirection::MoveWest);
}

TEST(WumpetState, ProgramOperationsWithoutAListLogAndDoNothing) {
    engine::ScopedLogCapture log;
    // Built without the argument used elsewhere, the state has no program list at all, which
    // differs from an empty one.
    WumpetState state;
    state.AddToProgram(MakeStep(ProgramStepType::Direction, 0, 0, ProgramDirection::MoveNorth));
    state.RemoveFromProgram();
    state.RemoveFromProgram(nullptr);
    state.ClearProgram();
    EXPECT_FALSE(state.Program);
    EXPECT_FALSE(state.GetProgramCursor());
    // Five calls but three lines, so at least two of them pass silently.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("WumpetState not initialized."));
}

// Steps a and b have equal fields, so only a comparison by address can remove b and leave a. The
// calls without an argument then shrink the list from 2 to 1 to 0, and one more on the empty list
// does nothing.
TEST(WumpetState, RemovesTheVeryStepObject) {
    WumpetState state(0);
    auto a = MakeStep(ProgramStepType::Direction, 1, 1, ProgramDirection::MoveNorth);
    auto b = MakeStep(ProgramStepType::Direction, 1, 1, ProgramDirection::MoveNorth);
    auto c = MakeStep(ProgramStepType::Drop, 2, 1, ProgramDirection::MoveWest);
    for (const auto& step : {a, b, c}) state.AddToProgram(step);
    state.RemoveFromProgram(b.get());
    ASSERT_EQ(state.Program->size(), 2u);
    EXPECT_EQ(state.Program->at(0), a);
    EXPECT_EQ(state.Program->at(1), c);
    state.RemoveFromProgram();
    EXPECT_EQ(state.Program->size(), 1u);
    state.RemoveFromProgram();
    state.RemoveFromProgram();  // an empty program stays empty
    EXPECT_TRUE(state.Program->empty());
}

// Clearing keeps the first step object itself and changes it in place, so whoever else holds that
// step sees it turn Terminal. Its cell and its split direction stay; only the kind and the move
// direction are reset.
TEST(WumpetState, ClearProgramKeepsTheStartAsATerminalStep) {
    WumpetState state(0);
    auto start = MakeStep(ProgramStepType::Split, 4, 2, ProgramDirection::MoveNorth);
    start->splitDir = ProgramDirection::MoveEast;
    state.AddToProgram(start);
    state.AddToProgram(MakeStep(ProgramStepType::Direction, 5, 2, ProgramDirection::MoveWest));
    state.AddToProgram(MakeStep(ProgramStepType::Drop, 5, 3, ProgramDirection::DontMove));
    state.ClearProgram();
    ASSERT_EQ(state.Program->size(), 1u);
    EXPECT_EQ(state.Program->at(0), start);
    EXPECT_EQ(start->stepType, ProgramStepType::Terminal);
    EXPECT_EQ(start->moveDir, ProgramDirection::DontMove);
    EXPECT_EQ(start->splitDir, ProgramDirection::MoveEast);
    EXPECT_EQ(start->SX, 4);
    EXPECT_EQ(start->SY, 2);

    // A program of one step has nothing to drop, but its step must still be turned into a Terminal
    // one.
    WumpetState single(0);
    single.AddToProgram(MakeStep(ProgramStepType::Direction, 0, 0, ProgramDirection::MoveSouth));
    single.ClearProgram();
    EXPECT_EQ(single.Program->at(0)->stepType, ProgramStepType::Terminal);
    EXPECT_EQ(single.Program->at(0)->moveDir, ProgramDirection::DontMove);
}

// The cursor is the last step's cell moved once in its direction: from 2,3 north gives 3,3 and
// west gives 2,4. A last step that does not move has no cursor.
TEST(WumpetState, ProgramCursorIsWhereTheLastStepLeads) {
    struct Case {
        ProgramDirection dir;
        std::optional<Position> cursor;
    };
    const Case cases[] = {{ProgramDirection::MoveNorth, Position{3, 3}},
                          {ProgramDirection::MoveSouth, Position{1, 3}},
                          {ProgramDirection::MoveEast, Position{2, 2}},
                          {ProgramDirection::MoveWest, Position{2, 4}},
                          {ProgramDirection::DontMove, std::nullopt}};
    for (const Case& c : cases) {
        WumpetState state(0);
        // This earlier step would lead to 0,1, so a cursor taken from the wrong end of the program
        // would show.
        state.AddToProgram(MakeStep(ProgramStepType::Direction, 0, 0, ProgramDirection::MoveWest));
        state.AddToProgram(MakeStep(ProgramStepType::Direction, 2, 3, c.dir));
        EXPECT_EQ(state.GetProgramCursor(), c.cursor) << ToString(c.dir);
    }
    EXPECT_FALSE(WumpetState(0).GetProgramCursor());
}

TEST(ThingTypes, DefaultStepIsAStopStepAndOppositesPair) {
    const ProgramPathStep step;
    EXPECT_EQ(step.stepType, ProgramStepType::Stop);
    EXPECT_EQ(step.moveDir, ProgramDirection::DontMove);
    EXPECT_EQ(step.splitDir, ProgramDirection::DontMove);
    EXPECT_EQ(Opposite(ProgramDirection::MoveNorth), ProgramDirection::MoveSouth);
    EXPECT_EQ(Opposite(ProgramDirection::MoveSouth), ProgramDirection::MoveNorth);
    EXPECT_EQ(Opposite(ProgramDirection::MoveEast), ProgramDirection::MoveWest);
    EXPECT_EQ(Opposite(ProgramDirection::MoveWest), ProgramDirection::MoveEast);
    EXPECT_EQ(Opposite(ProgramDirection::DontMove), ProgramDirection::DontMove);
    // A number outside the enum falls back to DontMove.
    EXPECT_EQ(Opposite(static_cast<ProgramDirection>(9)), ProgramDirection::DontMove);
}

// The spelling is part of the contract, single s in "Possesed" included: the simulation tests
// compare states by this text, so correcting a name would break them.
TEST(ThingTypes, NamesAreTheGamesOwnSpelling) {
    EXPECT_STREQ(ToString(TheLostStates::FollowingPossesed), "FollowingPossesed");
    EXPECT_STREQ(ToString(WaysTheLostCanDie::NotDead_OrAreThey), "NotDead_OrAreThey");
    EXPECT_STREQ(ToString(WaysTheLostCanDie::WalkedIntoARock), "WalkedIntoARock");
    EXPECT_STREQ(ToString(GroundTypes::WaterWithRock), "WaterWithRock");
    EXPECT_STREQ(ToString(Assets::Scripts::WumpetLogic::LogicalTypes::TheLost), "TheLost");
    EXPECT_STREQ(ToString(static_cast<WumpetStates>(42)), "?");
}

// Equal keys answer 1, as if the first were greater, so a sorted collection can hold both. The
// price is that a search waiting for 0 finds no key.
TEST(DuplicateKeyComparer, NeverAnswersEqual) {
    const Assets::Scripts::WumpetLogic::DuplicateKeyComparer<int> comparer;
    EXPECT_EQ(comparer.Compare(0, 1), -1);
    EXPECT_EQ(comparer.Compare(1, 1), 1);
    EXPECT_EQ(comparer.Compare(2, 1), 1);
}

}  // namespace
