// What the views show when the run is moved to another of its steps: the state's look at once, without the
// effects and sounds of getting there; one step back in the same state walks back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/WorldViewFixture.h"

namespace worldtest {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class RewindViewTest : public WorldViewTest {};

TEST_F(RewindViewTest, AWumpetShowsWhatItHoldsAtOnceAndADestroyedOneIsGoneWithoutABang) {
    struct Case {
        const char* name;
        WumpetStates state;
        bool fireShadow;
        bool bodyShown;
        std::vector<std::string> anims;
    };
    // The two flags are read as tween directions: forward means that the fire shadow or the body
    // is shown. A destroyed Wumpet has neither, and no animation is expected for it.
    const std::vector<Case> cases = {
        {"carrying fire", WumpetStates::CarryingFire, true, true, {"CarryFire"}},
        {"carrying a rock", WumpetStates::CarryingRocks, false, true, {"CarryRock"}},
        {"leading a soul", WumpetStates::PossessingTheLost, false, true, {"Possessing"}},
        {"destroyed", WumpetStates::Destroyed, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeThing<WumpetState> logical;
        logical.status = WumpetState(0);
        logical.status.IsHappy = true;
        Wumpet* view = MakeWumpet(logical);
        view->InstantChange();
        // The first frame and the discarded animations belong to setting up the view. Taking them
        // out here, and noting the play count below, leaves just what the rewind causes to be
        // checked.
        RunFrames(1);
        TakeAnims("happy");
        const int plays = view->audioSource->playCount();

        logical.x = 3;
        logical.y = 1;
        logical.status.State = c.state;
        // The view takes its target from the logical thing, so position and state must be set
        // before this call.
        view->RewindChange(false);
        // Checked before another frame runs, so a view that walked or tweened to (3,1) would still
        // be elsewhere and fail.
        EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(3, 1)) << "at once";
        EXPECT_EQ(view->fireShadowTween->isForward(), c.fireShadow);
        EXPECT_EQ(view->fadeTween->isForward(), c.bodyShown);
        EXPECT_EQ(view->lastState, c.state);
        RunSeconds(1.0);
        std::vector<std::string> anims = TakeAnims("happy");
        // The comparison covers the leading animations and drops later ones, such as idle movement
        // that may follow within the second. A list that is too short is not padded and fails.
        if (anims.size() > c.anims.size()) anims.resize(c.anims.size());
        EXPECT_EQ(anims, c.anims);
        EXPECT_EQ(view->audioSource->playCount(), plays) << "no sound";
        // Counted after a full second, so an effect started with a short delay would show up as
        // well.
        EXPECT_EQ(EffectCount("FireDropPoof") + EffectCount("DustCloud") + EffectCount("WaterSplash"), 0);
    }
}

TEST_F(RewindViewTest, OneStepBackInTheSameStateWalksBackAndAnythingElseJumps) {
    FakeThing<WumpetState> logical;
    logical.status = WumpetState(0);
    logical.x = 2;
    Wumpet* view = MakeWumpet(logical);
    view->InstantChange();
    // The view walks to x = 3 while the logical thing stays at x = 2. That is the situation after
    // stepping back: the view is one cell ahead of the state it has to show.
    view->TransitionChange(3, 0, logical.status);
    RunSeconds(1.0);
    view->RewindChange(true);
    RunSeconds(0.2);
    // After 0.2 seconds the view must be strictly between the two cells, which rules out both a
    // jump and a walk that hasn't begun; half a second later it has arrived.
    const Vector3 halfway = view->transform().position();
    EXPECT_GT(halfway.x, grid->GetAboveTilePositionFromCoord(2, 0).x);
    EXPECT_LT(halfway.x, grid->GetAboveTilePositionFromCoord(3, 0).x);
    RunSeconds(0.5);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(2, 0));

    // From x = 2 to x = 0 is two cells, so the view jumps although it was told that this is one
    // step back.
    logical.x = 0;
    view->RewindChange(true);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(0, 0))
        << "two cells: at once";
}

TEST_F(RewindViewTest, ASoulStandsWithoutFallingInAndIsGoneOnceItsEndHasCome) {
    FakeThing<TheLostState> logical;
    logical.x = 2;
    TheLost* view = MakeTheLost(logical);
    view->InstantChange();
    RunSeconds(1.0);
    // The soul first dies by fire, and 1.5 seconds are enough for the death to be played. The
    // assertion below makes sure of it; otherwise the rewind would have nothing to undo.
    view->TransitionChange(2, 3, {TheLostStates::Dead, WaysTheLostCanDie::WalkedIntoFire});
    RunSeconds(1.5);
    ASSERT_TRUE(view->playedDied);
    const int plays = view->audio->playCount();

    logical.y = 1;
    logical.status = {TheLostStates::PossessedByHappy, WaysTheLostCanDie::NotDead_OrAreThey};
    view->RewindChange(false);
    EXPECT_TRUE(view->lostSprite->enabled());
    // The flag is cleared along with showing the sprite again, so the view no longer counts as
    // having died.
    EXPECT_FALSE(view->playedDied);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(2, 1))
        << "no fall from above";
    RunSeconds(0.45);
    EXPECT_EQ(view->colorTween->to, view->posessedHappyColor) << "the tint starts at once";

    // For a found soul the end state is shown directly: the sprite is off at once. The two seconds
    // that follow would reveal a delayed cloud, beam or sound, and the play count is compared with
    // the one taken before both rewinds.
    logical.status = {TheLostStates::Found, WaysTheLostCanDie::NotDead_OrAreThey};
    view->RewindChange(false);
    EXPECT_FALSE(view->lostSprite->enabled());
    RunSeconds(2.0);
    EXPECT_EQ(view->audio->playCount(), plays) << "no sound";
    EXPECT_EQ(EffectCount("AscendCloud") + EffectCount("AscendBeam"), 0) << "no ascent";
}

TEST_F(RewindViewTest, ARockShowsFadedWhileCarriedAndHiddenUnderWater) {
    struct Case {
        const char* name;
        RockStates status;
        bool shown;
        bool full;
    };
    // Fading and hiding are separate: carried is drawn but faded, while submerged and destroyed
    // switch the renderer off and leave the alpha tween in the full direction, so a rock that
    // reappears is not left half transparent.
    for (const Case& c :
         {Case{"sitting", RockStates::Sitting, true, true}, Case{"carried", RockStates::Carried, true, false},
          Case{"submerged", RockStates::Submerged, false, true},
          Case{"destroyed", RockStates::Destroyed, false, true}}) {
        SCOPED_TRACE(c.name);
        FakeThing<RockState> logical;
        DumbObject* rock = MakeRock(logical);
        rock->InstantChange();
        logical.x = 1;
        logical.status.Status = c.status;
        rock->RewindChange(false);
        EXPECT_EQ(rock->mRenderer->enabled(), c.shown);
        EXPECT_EQ(rock->alphaTween->isForward(), c.full);
        EXPECT_EQ(rock->transform().position(), grid->GetAboveTilePositionFromCoord(1, 0));
    }
}

}  // namespace
}  // namespace worldtest
