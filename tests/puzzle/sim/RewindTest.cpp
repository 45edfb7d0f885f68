/*
 * Checks that a simulation can be put back into an earlier state and continue from there. Single
 * snapshots are tested first, by changing one field at a time and restoring in both directions,
 * and by moving a snapshot between two simulations. RunHistory is then tested on top of them:
 * Begin follows a reset, Record follows each DoStep, and MoveTo brings the simulation to a kept
 * step. The expected worlds come from separate forward runs that never rewind, compared through
 * WholeState, and a final table checks the event marks recorded for the steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "WholeState.h"
#include "engine/core/Log.h"
#include "puzzle/sim/RunHistory.h"

namespace {

using namespace simfixture;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetLogic::RunHistory;
using Assets::Scripts::WumpetLogic::StepMark;
using Assets::Scripts::WumpetLogic::WorldSnapshot;

// One part of each kind, on a level where nothing moves by itself.
level::LevelData OneOfEach() {
    return MakeLevel({". L R W"});
}

// Returns the first part of that kind in step order, or an empty StepThing if there is none. The
// result is a copy whose pointers still lead to the simulation's own parts, so changes made
// through it are real and it must not outlive the simulation.
StepThing FindKind(const WumpetControllerForLevel& sim, LogicalTypes kind) {
    for (const StepThing& thing : sim.StepOrder())
        if (thing.kind == kind) return thing;
    return {};
}

// One row of the snapshot test. A field added to a state record is not tested until it gets a row
// here.
struct FieldCase {
    const char* name;
    LogicalTypes kind;
    // Changes one field of the part to a value it does not start with.
    std::function<void(const StepThing&)> change;
};

template <class Op, class Edit>
void ChangeStatus(Op& part, Edit edit) {
    // Edits a copy and writes it back with the cell and running flag unchanged, so the case
    // differs from the original in the edited status alone.
    auto status = part.Status();
    edit(status);
    part.RestoreBetweenSteps(part.X(), part.Y(), status, part.Running());
}

// The highest value of every enumeration and far-away cells, so no field fits by luck in fewer bits.
const std::vector<FieldCase>& FieldCases() {
    // Booleans are flipped rather than set, so those cases work whatever value the level starts
    // with.
    static const std::vector<FieldCase> cases = {
        {"wumpet cell", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             // Both numbers lie outside the 16-bit range and one is negative. Stored in 16 bits,
             // 90000 would come back as 24464 and the comparison would fail.
             t.wumpet->RestoreBetweenSteps(-70000, 90000, t.wumpet->Status(), t.wumpet->Running());
         }},
        {"wumpet running", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             t.wumpet->RestoreBetweenSteps(t.wumpet->X(), t.wumpet->Y(), t.wumpet->Status(), true);
         }},
        {"wumpet State", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             ChangeStatus(*t.wumpet, [](WumpetState& s) { s.State = WumpetStates::Destroyed; });
         }},
        {"wumpet IsHappy", LogicalTypes::Wumpet,
         [](const StepThing& t) { ChangeStatus(*t.wumpet, [](WumpetState& s) { s.IsHappy = !s.IsHappy; }); }},
        {"wumpet LikesTheLost", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             ChangeStatus(*t.wumpet, [](WumpetState& s) { s.LikesTheLost = !s.LikesTheLost; });
         }},
        {"wumpet LikesFire", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             ChangeStatus(*t.wumpet, [](WumpetState& s) { s.LikesFire = !s.LikesFire; });
         }},
        {"wumpet LikesWater", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             ChangeStatus(*t.wumpet, [](WumpetState& s) { s.LikesWater = !s.LikesWater; });
         }},
        {"wumpet LikesRocks", LogicalTypes::Wumpet,
         [](const StepThing& t) {
             ChangeStatus(*t.wumpet, [](WumpetState& s) { s.LikesRocks = !s.LikesRocks; });
         }},
        {"ground Type", LogicalTypes::Ground,
         [](const StepThing& t) {
             ChangeStatus(*t.ground, [](GroundState& s) { s.Type = GroundTypes::BurntShrub; });
         }},
        {"ground NorthBlocked", LogicalTypes::Ground,
         [](const StepThing& t) {
             ChangeStatus(*t.ground, [](GroundState& s) { s.NorthBlocked = !s.NorthBlocked; });
         }},
        {"ground EastBlocked", LogicalTypes::Ground,
         [](const StepThing& t) {
             ChangeStatus(*t.ground, [](GroundState& s) { s.EastBlocked = !s.EastBlocked; });
         }},
        {"ground WestBlocked", LogicalTypes::Ground,
         [](const StepThing& t) {
             ChangeStatus(*t.ground, [](GroundState& s) { s.WestBlocked = !s.WestBlocked; });
         }},
        {"ground SouthBlocked", LogicalTypes::Ground,
         [](const StepThing& t) {
             ChangeStatus(*t.ground, [](GroundState& s) { s.SouthBlocked = !s.SouthBlocked; });
         }},
        {"rock Status", LogicalTypes::Rock,
         [](const StepThing& t) {
             ChangeStatus(*t.rock, [](RockState& s) { s.Status = RockStates::Destroyed; });
         }},
        {"rock cell", LogicalTypes::Rock,
         [](const StepThing& t) { t.rock->RestoreBetweenSteps(3, -2, t.rock->Status(), t.rock->Running()); }},
        {"soul State", LogicalTypes::TheLost,
         [](const StepThing& t) {
             ChangeStatus(*t.theLost, [](TheLostState& s) { s.State = TheLostStates::Found; });
         }},
        {"soul MethodOfDeath", LogicalTypes::TheLost,
         [](const StepThing& t) {
             ChangeStatus(*t.theLost,
                          [](TheLostState& s) { s.MethodOfDeath = WaysTheLostCanDie::TwoWumpets; });
         }},
    };
    return cases;
}

TEST(Rewind, ASnapshotRestoresEveryFieldOfEveryStateRecord) {
    const level::LevelData data = OneOfEach();
    NoCounterpartConjuror conjuror;
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        // A new simulation per case keeps one case's change out of the next.
        WumpetControllerForLevel sim(&data, &conjuror);
        sim.Reset();
        const StepThing part = FindKind(sim, c.kind);
        // The change functions dereference the part's pointer, so a missing kind must stop the
        // test here.
        ASSERT_NE(part.part, nullptr);
        const std::vector<std::string> before = WholeState(sim);
        const WorldSnapshot original = sim.Capture();
        c.change(part);
        const std::vector<std::string> changed = WholeState(sim);
        // Also fails when WholeState does not report the field, since the checks below could then
        // pass without testing anything.
        ASSERT_NE(changed, before) << "the case changes nothing";
        const WorldSnapshot edited = sim.Capture();

        // A snapshot that omits the field leaves the changed value in place and fails here.
        // Restoring the edited one afterwards shows that the new value itself was captured, not
        // just the starting one.
        sim.Restore(original, false);
        EXPECT_EQ(WholeState(sim), before);
        sim.Restore(edited, false);
        EXPECT_EQ(WholeState(sim), changed);
    }
}

// Souls remember where they last saw a light across a reset; a restored world looks there first too.
TEST(Rewind, ASoulsLookDirectionIsRestored) {
    const level::LevelData data = MakeLevel({"O . L"});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel walked(&data, &conjuror);
    walked.Reset();
    // One step leaves the soul between its start and the portal two cells away, with a walk
    // direction set.
    walked.DoStep();
    const StepThing soul = FindKind(walked, LogicalTypes::TheLost);
    ASSERT_EQ(soul.theLost->LastWalkDirection(), 3) << "the portal lies west";

    WumpetControllerForLevel fresh(&data, &conjuror);
    fresh.Reset();
    // The new simulation must start with another direction than 3, or the comparison below could
    // pass without the direction being restored.
    ASSERT_EQ(FindKind(fresh, LogicalTypes::TheLost).theLost->LastWalkDirection(), 0);
    fresh.Restore(walked.Capture(), false);
    EXPECT_EQ(WholeState(fresh), WholeState(walked));
}

// Wumpets walking loops, a soul led to a portal, one dropped in water: it keeps changing for a long run.
level::LevelData Busy() {
    // The first program returns to its start: from 0,0 it goes to 1,0, 1,1, 0,1 and back to 0,0.
    return MakeLevel(
        kBusyRows, {{2, 3, 0}, {3, 4, 3}},
        {{0, 0, "N W S E"}, {2, 0, "W W dW E", {"2,3:xNS"}}, {2, 5, "E E E S dE"}, {4, 0, "W W W S W dW E"}});
}

// Gives the reference run, where element n is the whole state after step n and element 0 the state
// after the reset. It uses its own simulation and no history, so a rewinding error cannot affect
// the expected values.
std::vector<std::vector<std::string>> ForwardRun(const level::LevelData& data, size_t steps) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    return DescribeRun(sim, steps, WholeState);
}

TEST(Rewind, ALongRunKeepsTheMostRecentStepsAndRebuildsEachOfThem) {
    engine::ScopedLogCapture quiet;
    const level::LevelData data = Busy();
    constexpr size_t kSteps = 150;
    constexpr size_t kCapacity = 70;  // more than two keyframes apart, and the start gets dropped
    const auto forward = ForwardRun(data, kSteps);
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    RunHistory history(kCapacity);
    history.Begin(sim);
    for (size_t i = 0; i < kSteps; ++i) {
        sim.DoStep();
        history.Record(sim);
    }
    EXPECT_EQ(history.LastStep(), kSteps);
    // The start counts as step 0, and 70 kept steps ending at 150 begin at 81. Step 80 is
    // therefore the nearest one that must be refused.
    EXPECT_EQ(history.FirstStep(), kSteps - kCapacity + 1);
    EXPECT_FALSE(history.MoveTo(sim, history.FirstStep() - 1, true));
    EXPECT_EQ(WholeState(sim), forward[kSteps]) << "a refused move changes nothing";
    // Scrubbed in a jumbled order, every kept step is the forward run's.
    for (size_t i = 0; i < kCapacity; ++i) {
        // 37 and 70 share no factor, so the 70 values of i reach each kept step exactly once. The
        // order starts 81, 118, 85, 122, jumping both ways, so a rebuild that depends on the step
        // shown before it would be noticed.
        const size_t step = history.FirstStep() + (i * 37) % kCapacity;
        ASSERT_TRUE(history.MoveTo(sim, step, false));
        EXPECT_EQ(WholeState(sim), forward[step]) << "step " << step;
    }
}

TEST(Rewind, SteppingOnFromARewoundStepReplacesTheStepsAfterIt) {
    engine::ScopedLogCapture quiet;
    const level::LevelData data = Busy();
    const auto forward = ForwardRun(data, 40);
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    RunHistory history;
    history.Begin(sim);
    for (int i = 0; i < 40; ++i) {
        sim.DoStep();
        history.Record(sim);
    }
    // Step 0 must still be kept after 40 recorded steps, so this needs a default capacity that
    // holds the start as well.
    ASSERT_TRUE(history.MoveTo(sim, 0, false));
    EXPECT_EQ(WholeState(sim), forward[0]) << "back at the start, the parts are idle again";
    // Stops short of the 40 steps recorded before. LastStep must fall from 40 to 1 at the first
    // new record and then grow with the run, which shows that the old later steps are gone.
    for (size_t step = 1; step <= 35; ++step) {
        sim.DoStep();
        history.Record(sim);
        EXPECT_EQ(history.ShownStep(), step);
        EXPECT_EQ(history.LastStep(), step);
        EXPECT_EQ(WholeState(sim), forward[step]) << "step " << step;
    }
    // Moving to 34 leaves step 35 recorded, so it can still be read through At.
    ASSERT_TRUE(history.MoveTo(sim, 34, true));
    EXPECT_EQ(history.At(35).size(), sim.StepOrder().size())
        << "moving back drops nothing until a step is taken";
}

// Small worlds, each with one thing that happens, and the steps at which the timeline marks it.
TEST(Rewind, MarksAreSetAtTheStepsWhereSoulsAreFoundOrDieAndWumpetsAreStopped) {
    struct Case {
        const char* name;
        level::LevelData data;
        std::vector<uint8_t> marks;  // steps 1, 2, ...
    };
    // The right end of a row is y = 0 and west leads left, so the Wumpet at 0,0 is the rightmost
    // one. In the last case it needs one step to reach the soul's cell and a second to reach the
    // water, where two marks are combined in one value. The closing zeros check that a mark
    // belongs to the step of the event and does not persist.
    const std::vector<Case> cases = {
        {"a soul walks two cells to a portal", MakeLevel({"O . L"}), {0, StepMark::SoulFound, 0}},
        {"a soul walks into fire", MakeLevel({"F . . L"}), {0, 0, StepMark::SoulDied, 0}},
        {"two Wumpets meet",
         MakeLevel({"W . W"}, {}, {{0, 0, "W W"}, {0, 2, "E E"}}),
         {StepMark::WumpetStopped, 0}},
        {"a Wumpet leads a soul into water",
         MakeLevel({". ~ L W"}, {}, {{0, 0, "W W W"}}),
         {0, StepMark::SoulDied | StepMark::WumpetStopped, 0}},
    };
    NoCounterpartConjuror conjuror;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is passed by address; the table outlives the simulations built from it.
        WumpetControllerForLevel sim(&c.data, &conjuror);
        sim.Reset();
        RunHistory history;
        history.Begin(sim);
        std::vector<uint8_t> marks;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            sim.DoStep();
            history.Record(sim);
            // Marks are numbered by step, so index 0 of the expected list is step 1.
            marks.push_back(history.Marks(i + 1));
        }
        EXPECT_EQ(marks, c.marks);
        // No step leads to the start, so it carries no mark even after events have been recorded.
        EXPECT_EQ(history.Marks(0), 0);
    }
}

}  // namespace
