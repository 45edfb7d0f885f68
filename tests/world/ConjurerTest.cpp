/*
 * Runs the simulation against a conjurer that builds views, and checks that each logical thing
 * gets its view and that steps and resets reach it. The fixture registers one template per kind of
 * thing; Simulate lays out recording tiles, creates the simulation and resets it. From then on
 * DoStep and Reset drive the views, and RunSeconds lets their tweens play out. Some tests skip the
 * simulation and hand fake things to the conjurer directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/puzzle/sim/SimFixture.h"
#include "tests/world/WorldViewFixture.h"

namespace worldtest {
namespace {

using simfixture::MakeLevel;
using simfixture::Program;

// The real simulation talking to the factory and its views.
class ConjurerTest : public WorldViewTest {
protected:
    void SetUp() override {
        WorldViewTest::SetUp();
        // Each template is a name and a builder. The builders capture the fixture, which outlives
        // them, and the two Wumpet templates give different object names so a test can see which
        // one was used.
        auto made = [](std::string name, auto build) {
            return std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate{name, build});
        };
        conjurer = Add<FakeConjourer>(GameObject::Create("Conjurer"));
        conjurer->wumpetTemplate = made("Wumpet", [this] { return &BuildWumpet("Wumpet")->gameObject(); });
        conjurer->sadWumpetTemplate =
            made("SadWumpet", [this] { return &BuildWumpet("SadWumpet")->gameObject(); });
        conjurer->rockTemplate = made("Rock", [this] { return &BuildRock()->gameObject(); });
        conjurer->theLostTemplate = made("TheLost", [this] { return &BuildTheLost()->gameObject(); });
    }

    // One recording tile per cell of the level, as the level generator would have made them.
    void MakeTiles(const level::LevelData& data) {
        for (int32_t x = 0; x < data.Width; ++x)
            for (int32_t y = 0; y < data.Height; ++y)
                grid->tiles[{x, y}] =
                    Add<RecordingTile>(GameObject::Create(std::to_string(x) + "," + std::to_string(y)));
    }

    // Tiles come first because ground things are linked to tiles that already exist. The
    // simulation receives the address of data, so the level must outlive it; the tests declare
    // data before sim for that reason. The Reset here accounts for the first instant change each
    // view sees.
    std::unique_ptr<simfixture::WumpetControllerForLevel> Simulate(const level::LevelData& data) {
        MakeTiles(data);
        auto sim = std::make_unique<simfixture::WumpetControllerForLevel>(&data, conjurer);
        sim->Reset();
        return sim;
    }

    // Throws when the level has no such cell, which fails the test instead of adding an empty tile
    // to the map.
    RecordingTile& Tile(int x, int y) { return *grid->tiles.at({x, y}); }

    FakeConjourer* conjurer = nullptr;
};

TEST_F(ConjurerTest, EveryThingGetsAViewStandingOnItsCellAndEveryCellItsOwnTile) {
    // The last letter of the last row is cell (0,0); x grows towards earlier rows and y towards
    // earlier letters. So W stands at (0,0), S at (1,0), L at (0,1) and R at (1,1), which is why
    // the happy Wumpet comes first in the list.
    const level::LevelData data = MakeLevel({"R S", "L W"});
    const auto sim = Simulate(data);
    ASSERT_EQ(conjurer->wumpetList.size(), 2u);
    EXPECT_EQ(conjurer->wumpetList[0]->gameObject().name, "Wumpet");
    EXPECT_EQ(conjurer->wumpetList[1]->gameObject().name, "SadWumpet");
    EXPECT_EQ(conjurer->wumpetList[1]->transform().position(), grid->GetAboveTilePositionFromCoord(1, 0));
    ASSERT_EQ(conjurer->theLostList.size(), 1u);
    EXPECT_EQ(conjurer->theLostList[0]->X(), 0);
    EXPECT_EQ(conjurer->theLostList[0]->Y(), 1);
    EXPECT_NE(grid->levelBase->Find("Rock"), nullptr);
    // The ground counterpart is the tile itself, linked to its ground; nothing is made for it.
    for (const auto& [cell, tile] : grid->tiles) {
        ASSERT_NE(tile->link, nullptr);
        EXPECT_EQ(tile->link->X(), cell.first);
        EXPECT_EQ(tile->link->Y(), cell.second);
        EXPECT_EQ(tile->instantChanges, 1);
    }
    EXPECT_EQ(EffectCount("Wumpet") + EffectCount("SadWumpet"), 0);  // views live under the level root
}

TEST_F(ConjurerTest, ResetShowsAtOnceAndAStepAnimatesOnlyWhatChanges) {
    // Read from the right: the Wumpet at (0,0), the fire at (0,1), an empty cell at (0,2).
    const level::LevelData data = MakeLevel({". F W"}, {}, {Program{0, 0, "W W W"}});
    const auto sim = Simulate(data);
    Wumpet* wumpet = conjurer->wumpetList[0].get();
    EXPECT_EQ(wumpet->transform().position(), grid->GetAboveTilePositionFromCoord(0, 0));
    EXPECT_FALSE(wumpet->movementTween->enabled());

    sim->DoStep();  // onto the fire: the Wumpet picks it up; no ground changes
    EXPECT_TRUE(wumpet->movementTween->enabled());
    EXPECT_EQ(wumpet->lastPosition, (Position{0, 1}));
    EXPECT_EQ(wumpet->lastState, WumpetStates::CarryingFire);
    for (const auto& [cell, tile] : grid->tiles) EXPECT_TRUE(tile->transitions.empty());
    RunSeconds(0.5);
    EXPECT_EQ(wumpet->transform().position(), grid->GetAboveTilePositionFromCoord(0, 1));

    sim->Reset();
    EXPECT_EQ(wumpet->transform().position(), grid->GetAboveTilePositionFromCoord(0, 0));
    EXPECT_EQ(wumpet->lastState, WumpetStates::Normal);
    // Two instant changes: one from the Reset inside Simulate and one from the Reset above.
    for (const auto& [cell, tile] : grid->tiles) EXPECT_EQ(tile->instantChanges, 2);
}

TEST_F(ConjurerTest, AGroundChangedInAStepAnimatesItsTile) {
    // The rock starts at (0,1) and the water is at (0,2). Within three steps the rock ends up in
    // the water, so that tile alone of the two records a transition.
    const level::LevelData data = MakeLevel({". ~ R W"}, {}, {Program{0, 0, "W W dW"}});
    const auto sim = Simulate(data);
    for (int step = 0; step < 3; ++step) sim->DoStep();
    ASSERT_EQ(Tile(0, 2).transitions.size(), 1u);
    EXPECT_EQ(Tile(0, 2).transitions[0].Type, GroundTypes::WaterWithRock);
    EXPECT_TRUE(Tile(0, 1).transitions.empty());
    RunSeconds(0.2);
    // The rock's object still exists under the level root; its renderer is switched off once it
    // lies in the water.
    EXPECT_FALSE(grid->levelBase->Find("Rock")->GetComponent<DumbObject>()->mRenderer->enabled());
}

// With no souls the check is true, as nothing is left to find. The states are changed after
// conjuring, so the check must read them through the things themselves and not from a copy: two of
// three found is still false, the third makes it true.
TEST_F(ConjurerTest, TheWinCheckReadsEverySoulsCurrentState) {
    EXPECT_TRUE(conjurer->CheckAllTheLostFound());  // no souls
    FakeThing<TheLostState> souls[3];
    for (auto& soul : souls)
        conjurer->ConjureCounterpart(static_cast<IWumpetWorldThing<TheLostState>&>(soul));
    souls[0].status.State = TheLostStates::Found;
    souls[2].status.State = TheLostStates::Found;
    EXPECT_FALSE(conjurer->CheckAllTheLostFound());
    souls[1].status.State = TheLostStates::Found;
    EXPECT_TRUE(conjurer->CheckAllTheLostFound());
}

// The mood is switched to happy after conjuring, and the view keeps the object made from the sad
// template.
TEST_F(ConjurerTest, TheTemplateIsChosenByMoodAtConjuringAndKeptAfterwards) {
    FakeThing<WumpetState> sad;
    sad.status = WumpetState(0);
    sad.status.IsHappy = false;
    conjurer->ConjureCounterpart(static_cast<IWumpetWorldThing<WumpetState>&>(sad));
    sad.status.IsHappy = true;
    EXPECT_EQ(conjurer->wumpetList.back()->gameObject().name, "SadWumpet");
}

// A view destroyed before the simulation is done is skipped: the simulation's handle reads it as gone.
TEST_F(ConjurerTest, AViewDestroyedEarlyIsSkipped) {
    const level::LevelData data = MakeLevel({"L . W"}, {}, {Program{0, 0, "W W"}});
    const auto sim = Simulate(data);
    engine::Destroy(&conjurer->wumpetList[0]->gameObject());
    // The frame lets the destruction take effect. The list entry remains, but its handle now tests
    // as false.
    RunFrames(1);
    EXPECT_FALSE(conjurer->wumpetList[0]);
    // No expectations follow: the test passes if a step, a reset and half a second of frames run
    // through without touching the destroyed view.
    sim->DoStep();
    sim->Reset();
    RunSeconds(0.5);
}

TEST_F(ConjurerTest, AMissingTemplateIsLoggedAndTheSimulationRunsWithoutThatView) {
    // Removed before Simulate, because that is where the views are made. The log capture also has
    // to start earlier than Simulate to see the message.
    conjurer->rockTemplate.reset();
    const level::LevelData data = MakeLevel({"R W"}, {}, {Program{0, 0, "W"}});
    engine::ScopedLogCapture log;
    const auto sim = Simulate(data);
    EXPECT_TRUE(log.Contains("rock"));
    sim->DoStep();
    EXPECT_EQ(conjurer->wumpetList.size(), 1u);
}

}  // namespace
}  // namespace worldtest
