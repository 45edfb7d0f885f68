/*
 * Runs small levels drawn as text through the simulation and checks chosen parts after chosen
 * steps. Each table row holds a map, the Wumpets' programs and the expected states, with fences
 * where needed. One parameterized test body builds the level, resets the sim and advances it one
 * DoStep at a time, comparing the expectations due at each step. The tables cover carrying,
 * collisions between Wumpets, souls being led or met by a Wumpet, and souls finding their own way
 * to a light.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "engine/core/Log.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace {

using namespace simfixture;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;

struct Expect {
    // Number of DoStep calls made before the check; 0 would mean straight after Reset. Entries may
    // stand in any order, since the test scans the whole list at each step.
    int step;
    // The starting cell stays the key for the whole run: a soul that began at 0,1 and was led to
    // 1,4 is still asked for as L0,1.
    std::string part;   // kind letter and starting cell
    // Compared as one string, so a dead soul needs its cause as well, as in "0,1 Dead TwoWumpets".
    std::string state;  // current cell and state after that step
};

struct RuleCase {
    const char* name;
    // Cells are separated by spaces and may take two characters, such as ~R for a rock lying in
    // water. In ". * F W" the Wumpet is at 0,0, the fire at 0,1 and the shrub at 0,2.
    std::vector<std::string> rows;
    // Start cell, then one move per step; a d marks the cell being left as a drop point. "W W dW"
    // from 0,0 reaches 0,2 at step 2 and drops there while moving to 0,3 at step 3. An extra entry
    // such as "0,1:xWN" puts a split at 0,1: west when empty-handed, north when loaded.
    std::vector<Program> programs;
    std::vector<Expect> expect;
    // Last and with a default, so a case without fences can end after its expectations.
    std::vector<Fence> fences = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}
// The result becomes the last part of the test's name, so names must be unique within a table and
// use only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<RuleCase>& param) {
    return param.param.name;
}

class SimRules : public testing::TestWithParam<RuleCase> {};

TEST_P(SimRules, StatesAfterEachStep) {
    const RuleCase& c = GetParam();
    engine::ScopedLogCapture quiet;
    const level::LevelData data = MakeLevel(c.rows, c.fences, c.programs);
    NoCounterpartConjuror conjuror;
    // The sim is given the addresses of data and conjuror; declaring them first means they are
    // destroyed after it.
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    int last = 0;
    // The run goes no further than the latest expectation: a case that only looks at step 1 makes
    // a single DoStep call.
    for (const Expect& e : c.expect) last = std::max(last, e.step);
    for (int step = 0; step <= last; ++step) {
        // Stepping comes before the comparisons, so the state seen in round n is the one after n
        // steps, and round 0 sees the fresh reset.
        if (step > 0) sim.DoStep();
        for (const Expect& e : c.expect) {
            if (e.step != step) continue;
            // EXPECT rather than ASSERT lets the remaining expectations run, so one failing case
            // shows its mismatches together, each with the world at that step.
            EXPECT_EQ(DescribeByName(sim, e.part), e.state) << e.part << " after step " << step << "\n"
                                                            << Snapshot(sim);
        }
    }
}

// Maps as seen from above: north at the top (the last row is x = 0), west at the left (the last cell y = 0).
const RuleCase kCarryCases[] = {
    {"FirePickedUpThenBurnsShrub",
     {". * F W"},
     {{0, 0, "W W dW"}},
     {{1, "W0,0", "0,1 CarryingFire"},
      {2, "W0,0", "0,2 CarryingFire"},  // arriving on a drop point picks nothing up
      {2, "G0,2", "0,2 GreenShrub"},
      {3, "W0,0", "0,3 Normal"},
      {3, "G0,2", "0,2 BurntShrub"},
      {3, "G0,1", "0,1 Fire"},
      {4, "W0,0", "0,3 Normal"}}},
    {"FireDroppedOnDirtIsLost",
     {". . F W"},
     {{0, 0, "W W dW"}},
     {{3, "W0,0", "0,3 Normal"}, {3, "G0,2", "0,2 Dirt"}}},
    {"WaterPutsOutFireAndFireRelightsIt",
     {". . F W", ". F ~ W"},
     {{0, 0, "W W dW"}, {1, 0, "W W S dE"}},
     {{1, "W0,0", "0,1 CarryingWater"},
      {1, "W1,0", "1,1 CarryingFire"},
      {2, "W0,0", "0,2 CarryingWater"},
      {3, "W0,0", "0,3 Normal"},
      {3, "G0,2", "0,2 ExtinguishedFire"},
      {3, "W1,0", "0,2 CarryingFire"},
      {4, "G0,2", "0,2 Fire"},
      {4, "W1,0", "0,1 CarryingWater"}}},
    {"FirePutOutInTheSameStepIsNotPickedUp",
     {". . . W", ". F ~ W"},
     {{0, 0, "W W dW"}, {1, 0, "W W S"}},
     {{3, "G0,2", "0,2 ExtinguishedFire"}, {3, "W1,0", "0,2 Normal"}}},
    {"RockDroppedIntoWaterAndTakenBack",
     {". . . W", ". . . .", ". ~ R W"},
     {{0, 0, "W W dW"}, {2, 0, "W W S S"}},
     {{1, "W0,0", "0,1 CarryingRocks"},
      {1, "R0,1", "0,1 Carried"},
      {2, "R0,1", "0,2 Carried"},
      {2, "G0,2", "0,2 Water"},
      {3, "W0,0", "0,3 Normal"},
      {3, "R0,1", "0,2 Submerged"},
      {3, "G0,2", "0,2 WaterWithRock"},
      {4, "W2,0", "0,2 CarryingRocks"},
      {4, "R0,1", "0,2 Carried"},
      {4, "G0,2", "0,2 Water"}}},
    {"RockDroppedOnFirePutsItOut",
     {". F R W"},
     {{0, 0, "W W dW"}},
     {{2, "W0,0", "0,2 CarryingRocks"},
      {3, "W0,0", "0,3 Normal"},
      {3, "R0,1", "0,2 Sitting"},
      {3, "G0,2", "0,2 ExtinguishedFire"}}},
    {"RockCarriedIntoASittingRockIsSwapped",
     {". R . R W"},
     {{0, 0, "W W W"}},
     {{2, "R0,1", "0,2 Carried"},
      {3, "W0,0", "0,3 CarryingRocks"},
      {3, "R0,1", "0,2 Sitting"},
      {3, "R0,3", "0,3 Carried"}}},
    {"DropPointArrivalPicksNothingUp",
     {". F W"},
     {{0, 0, "W dW"}},
     {{1, "W0,0", "0,1 Normal"}, {2, "W0,0", "0,2 Normal"}}},
    {"SplitLeavesBySplitDirOnlyWhenLoaded",
     {". . W", ". . .", ". F W"},
     {{0, 0, "W", {"0,1:xWN"}}, {2, 0, "W", {"2,1:xWS"}}},
     {{2, "W0,0", "1,1 CarryingFire"}, {2, "W2,0", "2,2 Normal"}}},
    {"ArrivalReplacesWhatIsCarried",
     {"R ~ F W"},
     {{0, 0, "W W W"}},
     {{1, "W0,0", "0,1 CarryingFire"}, {2, "W0,0", "0,2 CarryingWater"}, {3, "W0,0", "0,3 CarryingRocks"}}},
};
// A drop takes effect in the step that leaves the drop point. In WaterPutsOutFireAndFireRelightsIt
// the water carrier stands on 0,2 after step 2 and puts the fire out by leaving at step 3. The
// fire carrier arrives there in that same step, relights it by leaving at step 4, and picks up
// water at 0,1.
INSTANTIATE_TEST_SUITE_P(Carry, SimRules, testing::ValuesIn(kCarryCases), CaseName);

// Wumpets are destroyed both when they meet in one cell and when they trade cells. After a trade
// each lies in the cell it was heading for: W0,0 at 0,1 and W0,1 at 0,0.
const RuleCase kCollisionCases[] = {
    {"WalkingIntoAStandingWumpetDestroysBoth",
     {"W . W W"},
     {{0, 0, "W"}, {0, 3, "E E"}},
     {{1, "W0,0", "0,1 Destroyed"},
      {1, "W0,1", "0,1 Destroyed"},
      {1, "W0,3", "0,2 Normal"},
      {2, "W0,3", "0,1 Normal"},  // destroyed Wumpets are no obstacle
      {3, "W0,0", "0,1 Destroyed"}}},
    {"SwappingCellsDestroysBoth",
     {"W W"},
     {{0, 0, "W"}, {0, 1, "E"}},
     {{1, "W0,0", "0,1 Destroyed"}, {1, "W0,1", "0,0 Destroyed"}}},
    {"CollisionOnARockDestroysIt",
     {"W R W"},
     {{0, 0, "W"}, {0, 2, "E"}},
     {{1, "R0,1", "0,1 Destroyed"}, {1, "W0,0", "0,1 Destroyed"}, {1, "W0,2", "0,1 Destroyed"}}},
    {"CollisionOnASoulKillsIt",
     {"W L W"},
     {{0, 0, "W"}, {0, 2, "E"}},
     {{1, "L0,1", "0,1 Dead TwoWumpets"}, {1, "W0,0", "0,1 Destroyed"}}},
    {"CollisionOnASubmergedRockLeavesIt",
     {"W ~R W"},
     {{0, 0, "W"}, {0, 2, "E"}},
     {{1, "R0,1", "0,1 Submerged"}, {1, "G0,1", "0,1 WaterWithRock"}}},
};
// A sitting rock or a soul in the meeting cell is lost with the Wumpets, while a submerged rock
// and its water stay as they were.
INSTANTIATE_TEST_SUITE_P(Collision, SimRules, testing::ValuesIn(kCollisionCases), CaseName);

// Leading a soul onto a portal delivers it on arrival, as at 1,4 in step 5 of the first case. If
// that cell is a drop point, the soul stays possessed on arrival and is Found when the Wumpet
// leaves: 1,3 is reached at step 4, and the release comes at step 5.
const RuleCase kSoulCases[] = {
    {"HappyWumpetLeadsSoulToPortal",
     {"O . . . .", ". . . L W"},
     {{0, 0, "W W W W N"}},
     {{1, "W0,0", "0,1 PossessingTheLost"},
      {1, "L0,1", "0,1 PossessedByHappy"},
      {2, "L0,1", "0,2 PossessedByHappy"},
      {4, "L0,1", "0,4 PossessedByHappy"},
      {5, "W0,0", "1,4 Normal"},
      {5, "L0,1", "1,4 Found"},
      {6, "L0,1", "1,4 Found"}}},
    {"SadWumpetPossessesAsSad",
     {". L S"},
     {{0, 0, "W W"}},
     {{1, "L0,1", "0,1 PossessedBySad"}, {2, "L0,1", "0,2 PossessedBySad"}}},
    {"FurtherSoulsFollowThePossessedOne",
     {"O . . . .", ". L . L W"},
     {{0, 0, "W W W W N"}},
     {{3, "L0,1", "0,3 PossessedByHappy"},
      {3, "L0,3", "0,3 FollowingPossesed"},
      {4, "L0,3", "0,4 FollowingPossesed"},
      {5, "L0,1", "1,4 Found"},
      {5, "L0,3", "1,4 Found"},
      {5, "W0,0", "1,4 Normal"}}},
    {"LeadIntoFire",
     {". F . .", ". . L W"},
     {{0, 0, "W W N"}},
     {{3, "W0,0", "1,2 Destroyed"}, {3, "L0,1", "1,2 Dead WalkedIntoFire"}}},
    {"LeadIntoWater",
     {". ~ . .", ". . L W"},
     {{0, 0, "W W N"}},
     {{3, "W0,0", "1,2 Destroyed"}, {3, "L0,1", "1,2 Dead WalkedIntoWater"}}},
    {"LeadIntoSittingRock",
     {". R . .", ". . L W"},
     {{0, 0, "W W N"}},
     {{3, "W0,0", "1,2 Destroyed"}, {3, "L0,1", "1,2 Dead WalkedIntoARock"}, {3, "R1,2", "1,2 Sitting"}}},
    {"LeadOntoPortalBlockedByRock",
     {". OR . .", ". . L W"},
     {{0, 0, "W W N"}},
     {{3, "W0,0", "1,2 Destroyed"}, {3, "L0,1", "1,2 Dead WalkedIntoARock"}}},
    {"LeadAcrossSubmergedRock",
     {". ~R . .", ". . L W"},
     {{0, 0, "W W N"}},
     {{3, "W0,0", "1,2 PossessingTheLost"},
      {3, "L0,1", "1,2 PossessedByHappy"},
      {3, "R1,2", "1,2 Submerged"}}},
    {"ReleasedAtDropPointOnPortalIsFound",
     {"O . . .", ". . L W"},
     {{0, 0, "W W W N dE"}},
     {{4, "W0,0", "1,3 PossessingTheLost"},
      {4, "L0,1", "1,3 PossessedByHappy"},
      {5, "L0,1", "1,3 Found"},
      {5, "W0,0", "1,2 Normal"}}},
    {"ReleasedAtDropPointStandsAndLooksAgain",
     {". . . . .", ". . . L W"},
     {{0, 0, "W dN"}},
     {{2, "L0,1", "0,1 Normal"}, {2, "W0,0", "1,1 Normal"}}},
    {"RockIsTakenInsteadOfPossessingTheSoul",
     {". . W .", "F . ~R L"},
     {{1, 1, "S"}},
     {{1, "W1,1", "0,1 CarryingRocks"},
      {1, "R0,1", "0,1 Carried"},
      {1, "G0,1", "0,1 Water"},
      {1, "L0,0", "0,1 Dead CarriedSomethingIntoThem"}},
     {{0, 1, 3}}},
    {"CarryingWaterIntoASoulKillsIt",
     {"L ~ W"},
     {{0, 0, "W W"}},
     {{2, "L0,2", "0,2 Dead CarriedSomethingIntoThem"}, {2, "W0,0", "0,2 CarryingWater"}}},
    {"CarryingFireAcrossASoulKillsIt",
     {"L . F W"},
     {{0, 0, "W W"}},
     {{1, "L0,3", "0,2 WalkingTowardsTheLight"}, {2, "L0,3", "0,2 Dead CarriedSomethingIntoThem"}}},
    {"CarryingIntoAFoundSoulKillsIt",
     {"L O . ~ W"},
     {{0, 0, "W W W"}},
     {{1, "L0,4", "0,3 Found"},
      {3, "L0,4", "0,3 Dead CarriedSomethingIntoThem"},
      {3, "W0,0", "0,3 CarryingWater"}}},
    {"SoulWalkingIntoWaterCarrierDies",
     {". ~ W .", "O . . L"},
     {{1, 1, "W S"}},
     {{1, "L0,0", "0,1 WalkingTowardsTheLight"}, {2, "L0,0", "0,2 Dead CarriedSomethingIntoThem"}}},
};
// Being Found does not protect a soul. In CarryingIntoAFoundSoulKillsIt it reaches the portal at
// 0,3 in step 1 and dies there in step 3, when the Wumpet arrives with water.
INSTANTIATE_TEST_SUITE_P(Souls, SimRules, testing::ValuesIn(kSoulCases), CaseName);

// Distance decides first: the soul at 2,0 prefers the portal two cells south to the fire three
// cells north. On a tie the look order counts, with east before south. After a walk the last
// direction comes first: having gone west to 0,1, the soul takes the fire at 0,2 rather than the
// equally near one to the north at 1,1.
const RuleCase kLookCases[] = {
    {"NearerLightWins",
     {"F", ".", ".", "L", ".", "O"},
     {},
     {{1, "L2,0", "1,0 WalkingTowardsTheLight"}, {2, "L2,0", "0,0 Found"}}},
    {"EqualLightsTakeTheFirstDirectionFromNorth",
     {". . .", ". L F", ". F ."},
     {},
     {{1, "L1,1", "1,0 Dead WalkedIntoFire"}}},
    {"LookOrderStartsAtTheLastWalkDirection",
     {". F .", "F . L"},
     {},
     {{1, "L0,0", "0,1 WalkingTowardsTheLight"}, {2, "L0,0", "0,2 Dead WalkedIntoFire"}}},
    {"OwnFenceKeepsTheSoulStanding",
     {"O L"},
     {},
     {{1, "L0,0", "0,0 Normal"}, {3, "L0,0", "0,0 Normal"}},
     {{0, 0, 3}}},
    {"NeighboursFacingFenceKeepsTheSoulStanding", {"O L"}, {}, {{2, "L0,0", "0,0 Normal"}}, {{0, 1, 2}}},
    {"NothingInViewStands", {"L"}, {}, {{1, "L0,0", "0,0 Normal"}}},
    {"SittingRockBlocksTheView", {"O R L"}, {}, {{1, "L0,0", "0,0 Normal"}}},
    {"TreeBlocksTheView", {"O T L"}, {}, {{1, "L0,0", "0,0 Normal"}}},
    {"ShrubBlocksTheView", {"O * L"}, {}, {{1, "L0,0", "0,0 Normal"}}},
    {"StandingWumpetBlocksTheView", {"O W L"}, {}, {{1, "L0,0", "0,0 Normal"}}},
    {"SubmergedRockIsWalkable",
     {"O ~R L"},
     {},
     {{1, "L0,0", "0,1 WalkingTowardsTheLight"}, {2, "L0,0", "0,2 Found"}}},
    {"WaterDrownsOnTheWayToTheLight", {"O ~ L"}, {}, {{1, "L0,0", "0,1 Dead WalkedIntoWater"}}},
    {"DestroyedWumpetsDoNotBlockTheView",
     {". . W . .", "O W . . L"},
     {{1, 2, "S"}, {0, 3, "E"}},
     {{1, "L0,0", "0,0 Normal"}, {1, "W1,2", "0,2 Destroyed"}, {2, "L0,0", "0,1 WalkingTowardsTheLight"}}},
    {"WumpetCarryingFireIsALight",
     {"F W . . L"},
     {{0, 3, "W E"}},
     {{1, "L0,0", "0,0 Normal"}, {2, "L0,0", "0,1 WalkingTowardsTheLight"}, {2, "W0,3", "0,3 CarryingFire"}}},
};
// A soul reacts to a Wumpet's change one step later. In WumpetCarryingFireIsALight the fire is
// picked up in step 1, yet the soul still stands then and sets off in step 2; the view past
// destroyed Wumpets opens with the same delay.
INSTANTIATE_TEST_SUITE_P(Look, SimRules, testing::ValuesIn(kLookCases), CaseName);

}  // namespace
