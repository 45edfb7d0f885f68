/*
 * Runs the level simulation on small grids written as text and checks the order of its parts,
 * their starting states, stepping, Reset and what the conjuror is told. The last text row is x 0
 * and the rightmost column is y 0, so x grows to the north and y to the west. A part's name is its
 * kind letter and its starting cell, and it keeps that name when it moves: "W0,0" can be described
 * as "0,1 Normal". A run is Reset followed by DoStep calls, and a change made before the first
 * step acts differently from one made later. Level and conjuror are passed by address and declared
 * before the controller, so they outlive it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingConjuror.h"
#include "SimFixture.h"
#include "engine/core/Log.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace {

using namespace simfixture;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using testing::ElementsAre;

std::vector<std::string> OrderOf(const WumpetControllerForLevel& sim) {
    std::vector<std::string> names;
    for (const StepThing& thing : sim.StepOrder()) names.push_back(Name(thing));
    return names;
}

// Searches by starting cell and returns a reference into the simulation, so copy the result if it
// must survive further steps. The function returns a value, which rules out the fatal gtest
// macros; it records a failure and hands back a static default so that the reference stays valid.
const GroundState& GroundAt(const WumpetControllerForLevel& sim, int32_t x, int32_t y) {
    for (const StepThing& thing : sim.StepOrder()) {
        if (thing.kind == LogicalTypes::Ground && thing.ground->InitialX() == x &&
            thing.ground->InitialY() == y) {
            return thing.ground->Status();
        }
    }
    static const GroundState none;
    ADD_FAILURE() << "no ground at " << x << "," << y;
    return none;
}

// Kinds come in the order Wumpets, grounds, rocks, souls. Within a kind the higher x comes first,
// then the higher y: "W2,1" before "W0,0", and "G1,1" before "G1,0" before "G0,1".
TEST(Controller, VisitsKindsInOrderAndLaterPartsFirst) {
    const level::LevelData data = MakeLevel({"W .", "R L", ". W"});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    EXPECT_THAT(OrderOf(sim),
                ElementsAre("W2,1", "W0,0", "G2,1", "G2,0", "G1,1", "G1,0", "G0,1", "G0,0", "R1,1", "L1,0"));
}

TEST(Controller, BlockedSidesComeFromFencesNeighboursAndBorders) {
    const level::LevelData data = MakeLevel({". . .", ". . .", ". . .", ". . ."}, {{3, 2, 1}, {1, 1, 3}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    struct Sides {
        int32_t x, y;
        bool north, south, east, west;
    };
    // The grid has x 0 to 3 and y 0 to 2. Cells 2,2 and 1,2 lie on the west edge, so their west
    // side is blocked by the border in addition to the side their neighbour blocks.
    const Sides cases[] = {
        {3, 2, true, true, false, true},    // own south fence, north and west border
        {2, 2, true, false, false, true},   // north blocked by the neighbour's south fence
        {1, 1, false, false, false, true},  // own west fence
        {1, 2, false, false, true, true},   // east blocked by the neighbour's west fence
        {0, 0, false, true, true, false},   // south and east border
        {2, 1, false, false, false, false},
    };
    for (const Sides& c : cases) {
        const GroundState& g = GroundAt(sim, c.x, c.y);
        EXPECT_EQ(g.NorthBlocked, c.north) << c.x << "," << c.y;
        EXPECT_EQ(g.SouthBlocked, c.south) << c.x << "," << c.y;
        EXPECT_EQ(g.EastBlocked, c.east) << c.x << "," << c.y;
        EXPECT_EQ(g.WestBlocked, c.west) << c.x << "," << c.y;
    }
}

TEST(Controller, StartingGroundsAndThings) {
    // The capture has to exist before the controller is built, so that messages from the
    // constructor count as well as those from Reset.
    engine::ScopedLogCapture log;
    const level::LevelData data = MakeLevel({". ?W i ?", "h * P O", "F T ~ ~R"});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    EXPECT_EQ(DescribeByName(sim, "G0,0"), "0,0 WaterWithRock");
    EXPECT_EQ(DescribeByName(sim, "R0,0"), "0,0 Submerged");
    EXPECT_EQ(DescribeByName(sim, "G0,1"), "0,1 Water");
    EXPECT_EQ(DescribeByName(sim, "G0,2"), "0,2 Tree");
    EXPECT_EQ(DescribeByName(sim, "G0,3"), "0,3 Fire");
    EXPECT_EQ(DescribeByName(sim, "G1,0"), "1,0 Portal");
    EXPECT_EQ(DescribeByName(sim, "G1,1"), "1,1 Portal");
    EXPECT_EQ(DescribeByName(sim, "G1,2"), "1,2 GreenShrub");
    // A tree has no blocked side, even on the border.
    EXPECT_EQ(GroundAt(sim, 0, 2), GroundState{GroundTypes::Tree});
    // An Ignore cell owns its own cell as dirt without sides; the real (0, 0) ground keeps its cell.
    EXPECT_EQ(DescribeByName(sim, "G2,0"), "2,0 Dirt");
    EXPECT_EQ(GroundAt(sim, 2, 0), GroundState{});
    // The Wumpet placed on an Ignore cell is still created, even though the cell itself is
    // reported as unknown.
    EXPECT_EQ(DescribeByName(sim, "W2,2"), "2,2 Normal");
    EXPECT_TRUE(log.Contains("Wumpet controller doesn't know about: Shrub"));
    EXPECT_TRUE(log.Contains("Wumpet controller doesn't know about: Ignore"));
    EXPECT_EQ(sim.GetThings(1, 3).size(), 1u);  // the shrub object leaves only the ground
    // The last token of the bottom row puts a rock on water at 0,0. The ground is listed ahead of
    // the rock there.
    const auto atRock = sim.GetThings(0, 0);
    ASSERT_EQ(atRock.size(), 2u);
    EXPECT_EQ(atRock[0]->StateType(), LogicalTypes::Ground);
    EXPECT_EQ(atRock[1]->StateType(), LogicalTypes::Rock);
}

// A Wumpet without a stored program still gets a list of one step, placed on its own starting
// cell, so callers can read at(0) and edit it.
TEST(Controller, WumpetWithoutProgramGetsATerminalStepAndStays) {
    const level::LevelData data = MakeLevel({". W ."});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    const WumpetState& state = sim.Wumpets().at(0)->Status();
    ASSERT_EQ(state.Program->size(), 1u);
    const ProgramPathStep& step = *state.Program->at(0);
    EXPECT_EQ(step.stepType, ProgramStepType::Terminal);
    EXPECT_EQ(step.moveDir, ProgramDirection::DontMove);
    EXPECT_EQ(step.SX, 0);
    EXPECT_EQ(step.SY, 1);
    EXPECT_TRUE(state.IsHappy && state.LikesTheLost && state.LikesFire && state.LikesWater &&
                state.LikesRocks);
    for (int i = 0; i < 3; ++i) sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,1"), "0,1 Normal");
}

// The raw pointers are compared: the steps are the level's own objects, so editing one through the
// Wumpet's program also changes the level data, although data is const here.
TEST(Controller, StoredProgramStepsAreSharedWithTheLevel) {
    const level::LevelData data = MakeLevel({". . W"}, {}, {{0, 0, "W W"}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    const auto& program = *sim.Wumpets().at(0)->Status().Program;
    const auto& stored = data.map().At(0, 0)->Program;
    ASSERT_EQ(program.size(), 2u);
    EXPECT_EQ(program[0].get(), stored[0].get());
    EXPECT_EQ(program[1].get(), stored[1].get());
}

// SetState between Reset and the first step rewrites the starting state, so the change survives
// the next Reset. The effect shows at 0,1, the fire cell: a Wumpet that likes fire would be
// CarryingFire there, this one stays Normal.
TEST(Controller, LikesChangedBeforeARunAreTheStartingState) {
    const level::LevelData data = MakeLevel({". F W"}, {}, {{0, 0, "W W"}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    WumpetOperation& wumpet = *sim.WumpetStartingAt(0, 0);
    WumpetState state = wumpet.Status();
    state.LikesFire = false;
    wumpet.SetState(wumpet.X(), wumpet.Y(), state);
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "0,1 Normal");
    sim.Reset();
    EXPECT_FALSE(wumpet.Status().LikesFire);
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "0,1 Normal");
}

// Once a step has run, the same call reaches only NextStatus. The current and the initial state
// keep LikesRocks, so the change is not part of what Reset restores.
TEST(Controller, SetStateDuringARunSetsOnlyTheNextState) {
    const level::LevelData data = MakeLevel({". . W"}, {}, {{0, 0, "W W"}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    sim.DoStep();
    WumpetOperation& wumpet = *sim.WumpetStartingAt(0, 0);
    WumpetState state = wumpet.Status();
    state.LikesRocks = false;
    wumpet.SetState(0, 1, state);
    EXPECT_TRUE(wumpet.Status().LikesRocks);
    EXPECT_FALSE(wumpet.NextStatus().LikesRocks);
    EXPECT_TRUE(wumpet.InitialStatus().LikesRocks);
}

TEST(Controller, ResetRestoresEverythingAndShowsItAtOnce) {
    const level::LevelData data = MakeLevel({"L ~ R W"}, {}, {{0, 0, "W dW W"}});
    RecordingConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    const std::string start = Snapshot(sim);
    for (int i = 0; i < 4; ++i) sim.DoStep();
    // Without this check, a run that changed nothing would let the comparison after Reset pass by
    // itself.
    ASSERT_NE(Snapshot(sim), start);
    // Drops the lines of the first Reset and the run, so the count below covers the second Reset
    // alone: seven parts here, made up of four grounds, the Wumpet, the rock and the soul.
    conjuror.log.clear();
    sim.Reset();
    EXPECT_EQ(Snapshot(sim), start);
    // One InstantChange per part, grounds included, each showing the starting state.
    EXPECT_EQ(conjuror.log.size(), sim.StepOrder().size());
    EXPECT_THAT(conjuror.LinesOf("G0,2"), ElementsAre("G0,2 instant 0,2 Water"));
    EXPECT_THAT(conjuror.LinesOf("R0,1"), ElementsAre("R0,1 instant 0,1 Sitting"));
    EXPECT_THAT(conjuror.LinesOf("W0,0"), ElementsAre("W0,0 instant 0,0 Normal"));
    // The parts are filed at their starting cells again.
    EXPECT_EQ(sim.GetThings(0, 1).size(), 2u);
}

// The program has two steps, so the third DoStep leaves the Wumpet as it is and adds no line for
// it. The cell after "from" is where the Wumpet stood before the step, which shows that the old
// state is still readable during the call: 0,0 for the first line, 0,1 for the second.
TEST(Controller, CounterpartsAreToldOnlyOfChangesAndSeeTheOldState) {
    const level::LevelData data = MakeLevel({"L . . .", ". . F W"}, {}, {{0, 0, "W W"}});
    RecordingConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    conjuror.log.clear();
    sim.DoStep();
    sim.DoStep();
    sim.DoStep();
    EXPECT_THAT(conjuror.LinesOf("W0,0"), ElementsAre("W0,0 transition 0,1 CarryingFire from 0,0",
                                                      "W0,0 transition 0,2 CarryingFire from 0,1"));
    // No Wumpet changed a ground, so no ground is told anything.
    EXPECT_TRUE(conjuror.LinesOf("G0,1").empty());
    EXPECT_TRUE(conjuror.LinesOf("G0,2").empty());
    // A soul with no light in view is told it stands, every step.
    EXPECT_EQ(conjuror.LinesOf("L1,3").size(), 3u);
}

// The Wumpet at 0,1 has no program and does not move, yet it must be told of its change when the
// other one walks into its cell. Old and new cell are therefore both 0,1.
TEST(Controller, CollisionTellsAStandingWumpetToo) {
    const level::LevelData data = MakeLevel({"W W"}, {}, {{0, 0, "W"}});
    RecordingConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    conjuror.log.clear();
    sim.DoStep();
    EXPECT_THAT(conjuror.LinesOf("W0,1"), ElementsAre("W0,1 transition 0,1 Destroyed from 0,1"));
    sim.DoStep();
    EXPECT_EQ(conjuror.LinesOf("W0,1").size(), 1u);  // a destroyed Wumpet does nothing
}

TEST(Controller, ProgramEditsBetweenRunsAreUsed) {
    const level::LevelData data = MakeLevel({". . .", ". . W"});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "0,0 Normal");
    sim.Reset();
    // The state is const but Program points to a list that can be changed, so the edit reaches the
    // very step the run will read. The default step is Terminal with DontMove, hence both fields
    // are set; the Wumpet then goes north from 0,0 to 1,0.
    const WumpetState& state = sim.WumpetStartingAt(0, 0)->Status();
    state.Program->at(0)->stepType = ProgramStepType::Direction;
    state.Program->at(0)->moveDir = ProgramDirection::MoveNorth;
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "1,0 Normal");
}

// The path "W" already puts a step on 0,0, so "0,0:N" and "0,0:S" are surplus. "1,0:E" is the
// first on its cell and "1,0:W" is surplus again, which makes three, the first of them at 0,0. The
// path's own step wins and leads to 0,1.
TEST(Controller, DuplicateStepsRunTheFirstAndAreReportedOnceWithTheirCountAndCell) {
    const level::LevelData data =
        MakeLevel({". . .", ". . W"}, {}, {{0, 0, "W", {"0,0:N", "0,0:S", "1,0:E", "1,0:W"}}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    // Capturing starts after construction, so the single line must come from Reset or a step.
    engine::ScopedLogCapture log;
    sim.Reset();
    sim.DoStep();
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "0,1 Normal");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "the program of the Wumpet starting at 0,0 has 3 more step(s) on a cell that already has one, "
              "the first at 0,0; the first step of each cell runs");
    sim.Reset();
    sim.DoStep();
    EXPECT_EQ(log.Lines().size(), 1u) << "not again at every run";
}

// South of 0,0 would be x -1. The Wumpet stays where it is, and the two steps together give one
// warning, not one each.
TEST(Controller, ProgramLeadingOffTheGridKeepsTheWumpetOnIt) {
    const level::LevelData data = MakeLevel({". W"}, {}, {{0, 0, "S"}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    engine::ScopedLogCapture log;
    sim.Reset();
    sim.DoStep();
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "W0,0"), "0,0 Normal");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(Controller, GroundChangedByAWumpetKeepsItsBlockedSides) {
    const level::LevelData data = MakeLevel({". . .", ". * W"}, {{0, 1, 0}}, {{0, 0, "W dW"}});
    // Start the Wumpet carrying fire so it has something to drop.
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    WumpetOperation& wumpet = *sim.WumpetStartingAt(0, 0);
    WumpetState state = wumpet.Status();
    state.State = WumpetStates::CarryingFire;
    // This happens before the first step, so CarryingFire becomes part of the starting state and
    // the Reset below keeps it.
    wumpet.SetState(0, 0, state);
    sim.Reset();
    // Must be a copy: GroundAt returns a reference to the live state, which would follow the steps
    // and make the comparison pointless.
    const GroundState before = GroundAt(sim, 0, 1);
    sim.DoStep();
    sim.DoStep();
    GroundState expected = before;
    expected.Type = GroundTypes::BurntShrub;
    EXPECT_EQ(GroundAt(sim, 0, 1), expected);
    // Proves that there was a side to keep. If the north fence had been lost before the run, the
    // equality above would hold all the same.
    EXPECT_TRUE(expected.NorthBlocked);
}

// Either missing argument is enough: with a null conjuror, even the soul and the Wumpet of a valid
// level are not created. With no souls present, AllTheLostFound is true.
TEST(Controller, AbsentLevelOrConjurorGivesAnEmptySimulation) {
    const level::LevelData data = MakeLevel({"L W"});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel noLevel(nullptr, &conjuror);
    WumpetControllerForLevel noConjuror(&data, nullptr);
    for (WumpetControllerForLevel* sim : {&noLevel, &noConjuror}) {
        sim->Reset();
        sim->DoStep();
        EXPECT_TRUE(sim->StepOrder().empty());
        EXPECT_TRUE(sim->GetThings(0, 0).empty());
        EXPECT_TRUE(sim->AllTheLostFound());
    }
}

// A level without souls counts as won. In the second level the portal is at 0,1: the soul at 0,0
// reaches it in one step, but the one at 0,3 is two cells away, so a single found soul must not be
// enough. Reset takes the win back.
TEST(Controller, WinNeedsEverySoulFound) {
    NoCounterpartConjuror conjuror;
    const level::LevelData none = MakeLevel({". ."});
    WumpetControllerForLevel empty(&none, &conjuror);
    empty.Reset();
    empty.DoStep();
    EXPECT_TRUE(empty.AllTheLostFound());

    const level::LevelData two = MakeLevel({"L . O L"});
    WumpetControllerForLevel sim(&two, &conjuror);
    sim.Reset();
    EXPECT_FALSE(sim.AllTheLostFound());
    sim.DoStep();
    EXPECT_EQ(DescribeByName(sim, "L0,0"), "0,1 Found");
    EXPECT_FALSE(sim.AllTheLostFound());
    sim.DoStep();
    sim.DoStep();
    EXPECT_TRUE(sim.AllTheLostFound());
    sim.Reset();
    EXPECT_FALSE(sim.AllTheLostFound());
}

// A west fence separates the soul at 0,0 from the portal at 0,1. The step changes the last
// direction from 0 to 3, and Reset restores cell and state but leaves the 3. A second run
// therefore does not begin with exactly the values of the first.
TEST(Controller, SoulKeepsItsLastLookDirectionAcrossReset) {
    const level::LevelData data = MakeLevel({"O L"}, {{0, 0, 3}});
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    TheLostOperation& soul = *sim.TheLosts().at(0);
    EXPECT_EQ(soul.LastWalkDirection(), 0);
    sim.DoStep();
    EXPECT_EQ(soul.LastWalkDirection(), 3);
    sim.Reset();
    EXPECT_EQ(soul.LastWalkDirection(), 3);
    EXPECT_EQ(DescribeByName(sim, "L0,0"), "0,0 Normal");
}

}  // namespace
