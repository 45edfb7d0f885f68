/*
 * Drives the views of a soul and a rock through state changes in simulated time and checks what
 * they show: position, pictures, tint, sound and effects. A test fills a logical thing, gets a
 * view linked to it, calls InstantChange to reset from that thing, then passes a target cell and
 * state straight to TransitionChange. Those calls do not write the logical thing, so a later reset
 * goes back to the values set at the start. Delays are pinned by looking shortly before and
 * shortly after the moment, so the numbers here depend on the durations set in the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/world/WorldViewFixture.h"

namespace worldtest {
namespace {

using Lost = TheLostStates;
using Death = WaysTheLostCanDie;

class TheLostViewTest : public WorldViewTest {
protected:
    // Leaves the soul at rest on cell (2, 3), the starting point that the walk and end cases count
    // from. The 0.7 s outlasts the fixture's fall of 0.6 s; with a shorter run, the tests would
    // measure heights in mid-air.
    TheLost* Start(Lost state = Lost::Normal) {
        logical.x = 2;
        logical.y = 3;
        logical.status = {state, Death::NotDead_OrAreThey};
        TheLost* view = MakeTheLost(logical);
        view->InstantChange();
        RunSeconds(0.7);  // the fall onto the cell
        return view;
    }
    float Height(const TheLost& view) const { return view.transform().position().y; }

    // Kept in the fixture and not in a test body, so that it still holds cell (2, 3) and its state
    // when a test resets the view a second time.
    FakeThing<TheLostState> logical;
};

// A reset drops the soul onto its cell from above and lands it with a sound.
TEST_F(TheLostViewTest, AResetDropsTheSoulOntoItsCell) {
    logical = {};
    logical.x = 1;
    TheLost* view = MakeTheLost(logical);
    view->InstantChange();
    // Read before time has run, so InstantChange itself must lift the soul: 0.5 for the cell's
    // height plus a drop of 6.
    EXPECT_FLOAT_EQ(Height(*view), 6.5f);
    RunSeconds(0.7);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(1, 0));
    EXPECT_EQ(ClipName(*view->audio), "Fall");
}

struct WalkCase {
    const char* name;
    // The target cell in absolute coordinates, not an offset: from (2, 3), the pair 3, 3 is one
    // step along x.
    int32_t toX, toY;
    bool back;
    float facing;  // x scale of the figure
    bool walking;
};

class TheLostWalkTest : public TheLostViewTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TheLostWalkTest, FacesAndFlipsByTheDirectionOfTheStep) {
    const WalkCase& c = GetParam();
    TheLost* view = Start();
    view->TransitionChange(c.toX, c.toY, {Lost::WalkingTowardsTheLight, Death::NotDead_OrAreThey});
    EXPECT_EQ(view->showBack, c.back);
    EXPECT_EQ(view->moving, c.walking);
    EXPECT_EQ(view->animator->isPlaying, c.walking);
    // A walking soul shows animator frames, while a soul told to walk to its own cell has the
    // animator stopped and the single front sprite back.
    if (c.walking) {
        EXPECT_EQ(view->animator->spriteFrames,
                  c.back ? view->walkingBackTextures : view->walkingFrontTextures);
    } else {
        EXPECT_EQ(view->lostSprite->sprite, view->frontSprite);
    }
    // The sign mirrors the figure and the size tells walking (1.3) from standing (1.0).
    EXPECT_FLOAT_EQ(view->lostSprite->transform().localScale().x, c.facing);
    // Longer than the 0.4 s walk, so the soul has arrived when its position is compared.
    RunSeconds(0.5);
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(c.toX, c.toY));
}

// Two sets of pictures serve four directions, so the sign of the scale has to separate the pairs:
// North and West share the back with -1.3 and 1.3, East and South share the front with -1.3 and
// 1.3. East lowers y and West raises it.
INSTANTIATE_TEST_SUITE_P(
    Steps, TheLostWalkTest,
    ::testing::Values(WalkCase{"North", 3, 3, true, -1.3f, true}, WalkCase{"South", 1, 3, false, 1.3f, true},
                      WalkCase{"East", 2, 2, false, -1.3f, true}, WalkCase{"West", 2, 4, true, 1.3f, true},
                      WalkCase{"Still", 2, 3, false, 1.0f, false}),
    [](const ::testing::TestParamInfo<WalkCase>& param) { return std::string(param.param.name); });

TEST_F(TheLostViewTest, APossessedSoulTakesTheColourHalfASecondLaterAndLosesItAtOnce) {
    TheLost* view = Start();
    view->TransitionChange(2, 3, {Lost::PossessedByHappy, Death::NotDead_OrAreThey});
    // 0.4 s is still inside the delay, so the tween must keep white as its target.
    RunSeconds(0.4);
    EXPECT_EQ(view->colorTween->to, engine::Color::white);
    // Now at 0.8 s: the tint began at about 0.5 s and the fixture's colour tween takes 0.2 s, so
    // the sprite itself has reached the colour too.
    RunSeconds(0.4);
    EXPECT_EQ(view->colorTween->to, view->posessedHappyColor);
    EXPECT_EQ(view->lostSprite->color, view->posessedHappyColor);
    view->TransitionChange(2, 3, {Lost::Normal, Death::NotDead_OrAreThey});
    // No time runs between the call and this check, which is what proves that the way back to
    // white has no delay.
    EXPECT_EQ(view->colorTween->to, engine::Color::white);
    EXPECT_TRUE(view->colorTween->enabled());
}

// A led soul hears "possessed" on every step; the colour comes once, and letting go cancels a tint
// still on its way.
TEST_F(TheLostViewTest, ALedSoulIsTintedOnceAndLettingGoCancelsAPendingTint) {
    TheLost* view = Start();
    view->TransitionChange(2, 3, {Lost::PossessedByHappy, Death::NotDead_OrAreThey});
    RunSeconds(0.6);
    // The first tint has come by 0.6 s. If this second call queued another, it would fall due at
    // about 1.1 s, after the release at 0.9 s, and the run to 1.4 s would catch it as a target
    // other than white.
    view->TransitionChange(3, 3, {Lost::PossessedByHappy, Death::NotDead_OrAreThey});
    RunSeconds(0.3);
    view->TransitionChange(3, 3, {Lost::Normal, Death::NotDead_OrAreThey});
    RunSeconds(0.5);
    EXPECT_EQ(view->colorTween->to, engine::Color::white);
}

// Steps quicker than the end's delay must not start the end twice.
TEST_F(TheLostViewTest, ADeathToldTwiceEndsOnce) {
    TheLost* view = Start();
    // Landing has already played a sound, so the end is counted from here and not from zero.
    const int plays = view->audio->playCount();
    view->TransitionChange(2, 3, {Lost::Dead, Death::WalkedIntoFire});
    RunSeconds(0.5);
    // Comes at 0.5 s, before the burning end is due at about 0.8 s. The 1.5 s that follow also
    // cover the 1.3 s at which a second, separately timed end would start.
    view->TransitionChange(2, 3, {Lost::Dead, Death::WalkedIntoFire});
    RunSeconds(1.5);
    EXPECT_TRUE(view->playedDied);
    EXPECT_EQ(view->audio->playCount(), plays + 1);
}

struct EndCase {
    const char* name;
    Death how;
    float before, after;  // no end yet at `before` seconds, the end at `after`
    std::string clip;
    float sink;  // how far the soul has gone down
    // Null means that the case checks no effect; it does not assert that none appears.
    const char* effect;
};

class TheLostEndTest : public TheLostViewTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TheLostEndTest, EachDeathPlaysItsOwnEnd) {
    const EndCase& c = GetParam();
    TheLost* view = Start();
    const float ground = Height(*view);
    view->TransitionChange(2, 3, {Lost::Dead, c.how});
    RunSeconds(c.before);
    EXPECT_FALSE(view->playedDied);
    // Both times count from the transition, so only the difference is run: for Drown 0.95 s and
    // then 0.1 s.
    RunSeconds(c.after - c.before);
    EXPECT_TRUE(view->playedDied);
    // Gives a drowning soul time to finish sinking before the depth is measured.
    RunSeconds(0.6);
    EXPECT_EQ(ClipName(*view->audio), c.clip);
    EXPECT_NEAR(ground - Height(*view), c.sink, 1e-4);
    if (c.effect != nullptr) {
        EXPECT_EQ(EffectCount(c.effect), 1);
    }
    // Once an end has started, steps no longer move the soul.
    const Vector3 at = view->transform().position();
    view->TransitionChange(3, 3, {Lost::Dead, c.how});
    RunSeconds(0.5);
    EXPECT_EQ(view->transform().position(), at);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TheLostEndTest,
    ::testing::Values(EndCase{"Drown", Death::WalkedIntoWater, 0.95f, 1.05f, "Drown", 1.0f, "WaterSplash"},
                      EndCase{"Burn", Death::WalkedIntoFire, 0.75f, 0.85f, "Burn", 0.0f, nullptr},
                      EndCase{"Explode", Death::TwoWumpets, 0.75f, 0.85f, "Splat", 0.0f, nullptr}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST_F(TheLostViewTest, AFoundSoulRisesTenUnitsWithTwoCloudsAndABeam) {
    TheLost* view = Start();
    const float ground = Height(*view);
    view->TransitionChange(2, 3, {Lost::Found, Death::NotDead_OrAreThey});
    RunSeconds(1.25);
    EXPECT_FLOAT_EQ(Height(*view), ground);
    // The fixture's effects are bare objects that do not remove themselves, so the count adds up:
    // the second cloud makes it 2 even if the first would have faded by then.
    EXPECT_EQ(EffectCount("AscendCloud"), 1);
    RunSeconds(0.1);
    EXPECT_EQ(EffectCount("AscendCloud"), 2);
    EXPECT_EQ(EffectCount("AscendBeam"), 1);
    RunSeconds(1.1);
    EXPECT_NEAR(Height(*view) - ground, 10.0f, 1e-4);
}

TEST_F(TheLostViewTest, AResetAfterAnEndBringsTheSoulBackFallingOntoItsCell) {
    TheLost* view = Start();
    view->TransitionChange(2, 3, {Lost::Found, Death::NotDead_OrAreThey});
    RunSeconds(1.1);  // the ascent has begun, the rise not yet
    // The logical thing still says Normal at (2, 3), so this reset revives the soul although the
    // view was last told Found.
    view->InstantChange();
    EXPECT_FALSE(view->playedDied);
    RunSeconds(1.5);  // a cancelled rise never comes
    EXPECT_EQ(view->transform().position(), grid->GetAboveTilePositionFromCoord(2, 3));
}

struct RockCase {
    const char* name;
    RockStates to;
    bool shownNow;
    // Zero means that the case has no tween to check and skips the timed part.
    float alphaAt;  // when the alpha tween is played
    bool fadesIn;   // forward (shown fully) or reverse (faded)
};

class RockViewTest : public WorldViewTest, public ::testing::WithParamInterface<RockCase> {};

TEST_P(RockViewTest, TheRockShowsItsStateAfterItsDelay) {
    const RockCase& c = GetParam();
    FakeThing<RockState> logical;
    logical.x = 1;
    // The rock must start in a state other than the target, or there would be no change to show:
    // Sitting starts from Carried, the other targets from Sitting.
    logical.status.Status = c.to == RockStates::Sitting ? RockStates::Carried : RockStates::Sitting;
    DumbObject* rock = MakeRock(logical);
    rock->InstantChange();
    // Switched off by hand, so that a tween found running later was started by the transition and
    // not by the reset.
    rock->alphaTween->SetEnabled(false);
    rock->TransitionChange(2, 0, {c.to});
    // Checked before time runs: water and destruction hide the rock at once, while the other two
    // keep it drawn for the tween.
    EXPECT_EQ(rock->mRenderer->enabled(), c.shownNow);
    if (c.alphaAt > 0.0f) {
        // Looks 0.05 s either side of the moment: for Carried, still off at 0.45 s and playing in
        // reverse at 0.55 s.
        RunSeconds(c.alphaAt - 0.05f);
        EXPECT_FALSE(rock->alphaTween->enabled());
        RunSeconds(0.1);
        EXPECT_EQ(rock->alphaTween->isForward(), c.fadesIn);
    }
    RunSeconds(0.5);
    EXPECT_EQ(rock->transform().position(), grid->GetAboveTilePositionFromCoord(2, 0));
}

INSTANTIATE_TEST_SUITE_P(
    States, RockViewTest,
    ::testing::Values(RockCase{"Carried", RockStates::Carried, true, 0.5f, false},
                      RockCase{"DroppedOnDirt", RockStates::Sitting, true, 0.1f, true},
                      RockCase{"DroppedIntoWater", RockStates::Submerged, false, 0.0f, false},
                      RockCase{"Destroyed", RockStates::Destroyed, false, 0.0f, false}),
    [](const ::testing::TestParamInfo<RockCase>& param) { return std::string(param.param.name); });

TEST_F(WorldViewTest, ASubmergedRockIsHiddenOnReset) {
    FakeThing<RockState> logical;
    logical.status.Status = RockStates::Submerged;
    DumbObject* rock = MakeRock(logical);
    rock->InstantChange();
    EXPECT_FALSE(rock->mRenderer->enabled());
    // The same view is reset again, so hiding must not stick: visibility follows the logical state
    // in both directions.
    logical.status.Status = RockStates::Sitting;
    rock->InstantChange();
    EXPECT_TRUE(rock->mRenderer->enabled());
}

}  // namespace
}  // namespace worldtest
