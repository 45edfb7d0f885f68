/*
 * Drives a Wumpet view through state changes in simulated time and checks what it plays, where it
 * stands and which way its tweens run. Tests put a logical Wumpet on (2, 3), make a view of it and
 * settle that view before the change under test. They then advance time in slices, because much of
 * what a change causes comes only after a delay. TakeAnims hands over what was played since it was
 * last called, so the order of those calls decides which slice an animation is credited to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/WorldViewFixture.h"

namespace worldtest {
namespace {

using States = WumpetStates;
using Anims = std::vector<std::string>;

// The logical Wumpet is a member so that a test can still alter it after the view exists. The view
// reads it again on InstantChange and on program queries, while a step gets its target as an
// argument.
class WumpetViewTest : public WorldViewTest {
protected:
    // A happy Wumpet on (2, 3) in the given state, shown at once.
    Wumpet* Start(States state) {
        logical.x = 2;
        logical.y = 3;
        // Rebuilt from scratch, so the program is empty and only the mood and the state differ
        // from the defaults.
        logical.status = WumpetState(0);
        logical.status.IsHappy = true;
        logical.status.State = state;
        Wumpet* view = MakeWumpet(logical);
        // The logical state has to be complete by now, because this call shows whatever it holds.
        view->InstantChange();
        RunFrames(1);
        // Throws away the animations of the start itself. Without this the first check of a test
        // would see them as part of its own change.
        TakeAnims("happy");
        return view;
    }

    // Works on a copy, so the logical Wumpet keeps its old state and cell while the view is told
    // of the coming one. The reset test needs this: InstantChange then has a start to return to.
    WumpetState Target(States state) const {
        WumpetState target = logical.status;
        target.State = state;
        return target;
    }

    FakeThing<WumpetState> logical;
};

struct ChangeCase {
    const char* name;
    States from;
    States to;
    // True steps from x = 2 to x = 3, false keeps the target on the Wumpet's own cell; y stays 3
    // either way.
    bool moves;
    bool waterUnderfoot;  // the tile the Wumpet leaves is water
    Anims now;            // played during the step's call
    // Empty means that no sound may start during the call.
    std::string clipNow;
    // Compared as a prefix: {"PickupFire"} also accepts a loop that follows the pick-up.
    Anims later;  // played within the next 0.4 s
    // Empty leaves the later sound unchecked; it does not demand silence.
    std::string clipLater;
    // Null leaves effects unchecked for the row.
    const char* effect;  // made within the next 0.4 s
};

class WumpetChangeTest : public WumpetViewTest, public ::testing::WithParamInterface<ChangeCase> {};

// Each change of state plays its animation, sound and effect, now or after the view's delay.
TEST_P(WumpetChangeTest, PlaysTheAnimationSoundAndEffectOfTheChange) {
    const ChangeCase& c = GetParam();
    // Set before the view is made, on the cell that Start uses, so the drop finds water there.
    if (c.waterUnderfoot) grid->tileTypes[{2, 3}] = level::TileType::Water;
    Wumpet* view = Start(c.from);
    auto& sound = *view->audioSource;
    // Counted after Start, so that a sound made while settling is not charged to the change.
    const int playsBefore = sound.playCount();

    view->TransitionChange(c.moves ? 3 : 2, 3, Target(c.to));
    EXPECT_EQ(TakeAnims("happy"), c.now);
    // The count tells a new play from an old clip that is still set. DropFire must add exactly
    // one, whereas PickUpFire must add none yet, since its sound belongs to the later slice.
    EXPECT_EQ(c.clipNow.empty() ? playsBefore : playsBefore + 1, sound.playCount());
    if (!c.clipNow.empty()) {
        EXPECT_EQ(ClipName(sound), c.clipNow);
    }

    RunSeconds(0.4);
    Anims later = TakeAnims("happy");
    // What follows a one-shot (its loop) is not part of the change.
    if (!later.empty() && later.size() > c.later.size()) later.resize(c.later.size());
    EXPECT_EQ(later, c.later);
    if (!c.clipLater.empty()) {
        EXPECT_EQ(ClipName(sound), c.clipLater);
    }
    if (c.effect != nullptr) {
        EXPECT_EQ(EffectCount(c.effect), 1) << c.effect;
    }
    // The view remembers the state passed to it, not the logical one, which still holds c.from
    // here.
    EXPECT_EQ(view->lastState, c.to);
}

// Picking up and possessing play late, while dropping and unpossessing play during the call.
// SwapFireForWater does both in turn: DropFire at once, then PickupWater. DropRockIntoWater
// differs from DropRockOnDirt only in the tile, which changes the clip to DropWater but keeps the
// DropRock animation. The names become GoogleTest name suffixes, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, WumpetChangeTest,
    ::testing::Values(
        ChangeCase{"PickUpFire",
                   States::Normal,
                   States::CarryingFire,
                   true,
                   false,
                   {},
                   "",
                   {"PickupFire"},
                   "PickupFire",
                   nullptr},
        ChangeCase{"PickUpRock",
                   States::Normal,
                   States::CarryingRocks,
                   false,
                   false,
                   {},
                   "",
                   {"PickupRock"},
                   "PickupRock",
                   nullptr},
        ChangeCase{"PickUpWater",
                   States::Normal,
                   States::CarryingWater,
                   false,
                   false,
                   {},
                   "",
                   {"PickupWater"},
                   "PickupWater",
                   nullptr},
        ChangeCase{"DropFire",
                   States::CarryingFire,
                   States::Normal,
                   false,
                   false,
                   {"DropFire"},
                   "DropFire",
                   {},
                   "",
                   "FireDropPoof"},
        ChangeCase{"DropRockOnDirt",
                   States::CarryingRocks,
                   States::Normal,
                   false,
                   false,
                   {"DropRock"},
                   "DropRock",
                   {},
                   "",
                   "DustCloud"},
        ChangeCase{"DropRockIntoWater",
                   States::CarryingRocks,
                   States::Normal,
                   false,
                   true,
                   {"DropRock"},
                   "DropWater",
                   {},
                   "",
                   "DustCloud"},
        ChangeCase{"DropWater",
                   States::CarryingWater,
                   States::Normal,
                   false,
                   false,
                   {"DropWater"},
                   "DropWater",
                   {},
                   "",
                   "WaterSplash"},
        ChangeCase{"SwapFireForWater",
                   States::CarryingFire,
                   States::CarryingWater,
                   false,
                   false,
                   {"DropFire"},
                   "DropFire",
                   {"PickupWater"},
                   "PickupWater",
                   "FireDropPoof"},
        ChangeCase{"Possess",
                   States::Normal,
                   States::PossessingTheLost,
                   true,
                   false,
                   {},
                   "",
                   {"Possess"},
                   "Possess",
                   nullptr},
        ChangeCase{"Unpossess",
                   States::PossessingTheLost,
                   States::Normal,
                   false,
                   false,
                   {"Unpossess"},
                   "Unpossess",
                   {},
                   "",
                   nullptr},
        ChangeCase{"LeadASoul",
                   States::PossessingTheLost,
                   States::PossessingTheLost,
                   true,
                   false,
                   {},
                   "",
                   {},
                   "",
                   nullptr},
        ChangeCase{
            "CarryFireOn", States::CarryingFire, States::CarryingFire, true, false, {}, "", {}, "", nullptr},
        ChangeCase{"WalkEmptyHanded",
                   States::Normal,
                   States::Normal,
                   true,
                   false,
                   {"Walk"},
                   "",
                   {"Idle"},
                   "",
                   nullptr},
        ChangeCase{"StandStill", States::Normal, States::Normal, false, false, {}, "", {}, "", nullptr}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

TEST_F(WumpetViewTest, CarryingFireSwapsTheShadowsAfterThePickUp) {
    Wumpet* view = Start(States::Normal);
    EXPECT_TRUE(view->shadowTween->isForward());
    view->TransitionChange(3, 3, Target(States::CarryingFire));
    // Halfway through the wait the ordinary shadow must still be up; the swap has to fall between
    // 0.2 and 0.4 s after the step.
    RunSeconds(0.2);
    EXPECT_TRUE(view->shadowTween->isForward());
    RunSeconds(0.2);
    EXPECT_FALSE(view->shadowTween->isForward());
    EXPECT_TRUE(view->fireShadowTween->isForward());
}

TEST_F(WumpetViewTest, ADestroyedWumpetExplodesAfterADelay) {
    Wumpet* view = Start(States::Normal);
    view->TransitionChange(2, 3, Target(States::Destroyed));
    // The two slices bracket the delay: nothing at 0.5 s, everything by 0.7 s. The playedDied flag
    // turns true with the explosion, not when the order arrives.
    RunSeconds(0.5);
    EXPECT_TRUE(TakeAnims("happy").empty());
    EXPECT_FALSE(view->playedDied);
    RunSeconds(0.2);
    EXPECT_EQ(TakeAnims("happy"), Anims{"Death"});
    EXPECT_EQ(ClipName(*view->audioSource), "Explode");
    EXPECT_TRUE(view->playedDied);
}

// A second step that still says "destroyed" does not put the explosion off again.
TEST_F(WumpetViewTest, ADestroyedWumpetExplodesOnceWhenToldAgain) {
    Wumpet* view = Start(States::Normal);
    view->TransitionChange(2, 3, Target(States::Destroyed));
    RunSeconds(0.4);
    // Comes at 0.4 s, while the first explosion is still pending. A restarted delay, which is
    // longer than 0.5 s, would end after 0.9 s and miss the check at 0.7 s.
    view->TransitionChange(2, 3, Target(States::Destroyed));
    RunSeconds(0.3);
    EXPECT_EQ(TakeAnims("happy"), Anims{"Death"});
    // Long enough for an explosion queued by the second call to show itself.
    RunSeconds(1.0);
    EXPECT_TRUE(TakeAnims("happy").empty());
}

TEST_F(WumpetViewTest, AWumpetDestroyedWhileLeadingASoulFadesInsteadOfExploding) {
    Wumpet* view = Start(States::PossessingTheLost);
    // Taken after Start, so equality at the end means that the destruction made no sound at all.
    const int plays = view->audioSource->playCount();
    view->TransitionChange(2, 3, Target(States::Destroyed));
    // With a soul in tow the death counts at once and the fade starts within the call, unlike the
    // delayed explosion.
    EXPECT_TRUE(view->playedDied);
    EXPECT_FALSE(view->fadeTween->isForward());
    // Runs well past the 0.7 s by which an ordinary Wumpet has exploded.
    RunSeconds(1.0);
    EXPECT_TRUE(TakeAnims("happy").empty());
    EXPECT_EQ(view->audioSource->playCount(), plays);
}

TEST_F(WumpetViewTest, AResetCancelsAPendingPickUpAndShowsTheStartAtOnce) {
    Wumpet* view = Start(States::Normal);
    view->TransitionChange(3, 3, Target(States::CarryingFire));
    RunSeconds(0.1);
    // Interrupts both the slide and the wait for the pick-up. The logical Wumpet never left (2, 3)
    // or Normal, so that is what must show immediately.
    view->InstantChange();
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(2, 3));
    EXPECT_EQ(view->lastState, States::Normal);
    // Outlasts the pick-up's delay and the slide, so either would be noticed if it had survived
    // the reset. Other animations are allowed, since the reset may play its own.
    RunSeconds(0.5);
    for (const std::string& anim : TakeAnims("happy")) EXPECT_NE(anim, "PickupFire");
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(2, 3));
}

TEST_F(WumpetViewTest, AStepSlidesTheWumpetOntoTheTargetCell) {
    Wumpet* view = Start(States::Normal);
    view->TransitionChange(3, 3, Target(States::Normal));
    // The slide must still be under way at 0.2 s and have landed exactly by 0.5 s, which rules out
    // a jump straight to the target.
    RunSeconds(0.2);
    const Vector3 halfway = view->transform().position();
    EXPECT_GT(halfway.x, 12.0f);
    EXPECT_LT(halfway.x, 13.0f);
    RunSeconds(0.3);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(3, 3));
    EXPECT_EQ(view->transform().parent(), grid->levelBase.get());
}

TEST_F(WumpetViewTest, TheBodyInUseFollowsTheMoodAndTheOtherShowsNothing) {
    Wumpet* view = Start(States::Normal);
    EXPECT_EQ(view->currentAnimator.get(), view->happyAnimator.get());
    EXPECT_EQ(view->sadAnimator->currentStateName(), "WumpetDead");
    // Changing the mood swaps the roles of the two animators: the one put aside is parked in
    // WumpetDead, and the other becomes current.
    view->SetHappyTexture(false);
    EXPECT_EQ(view->currentAnimator.get(), view->sadAnimator.get());
    EXPECT_EQ(view->happyAnimator->currentStateName(), "WumpetDead");
}

TEST_F(WumpetViewTest, TheProgramIsReachedThroughTheLogicalWumpet) {
    Wumpet* view = Start(States::Normal);
    EXPECT_EQ(view->GetProgramCursor(true), std::nullopt);  // a fresh state has an empty program
    struct Case {
        ProgramStepType type;
        ProgramDirection dir;
        Position cursor;
    };
    for (const Case& c : {Case{ProgramStepType::Terminal, ProgramDirection::DontMove, {2, 3}},
                          Case{ProgramStepType::Direction, ProgramDirection::MoveNorth, {3, 3}},
                          Case{ProgramStepType::Direction, ProgramDirection::MoveWest, {2, 4}}}) {
        // Writes to the logical Wumpet after the view was made, so a right answer shows that the
        // view looks the program up afresh. For a step on (2, 3), Terminal keeps the cursor there,
        // MoveNorth adds one to x giving (3, 3), and MoveWest adds one to y giving (2, 4).
        logical.status.Program->assign({MakeStep(c.type, 2, 3, c.dir)});
        EXPECT_EQ(view->GetProgramCursor(false), std::optional<Position>(c.cursor));
    }
    // Now two steps sit on (2, 3): the MoveWest left by the loop and this one. The lookup must
    // return the earlier, and nullptr for a cell without a step.
    logical.status.Program->push_back(
        MakeStep(ProgramStepType::Direction, 2, 3, ProgramDirection::MoveSouth));
    EXPECT_EQ(view->GetProgramStep(2, 3), logical.status.Program->front());
    EXPECT_EQ(view->GetProgramStep(5, 5), nullptr);
}

}  // namespace
}  // namespace worldtest
