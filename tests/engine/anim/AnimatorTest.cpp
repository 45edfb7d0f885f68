#include "engine/anim/Animator.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

class AnimatorTest : public testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.125f);
        body = std::make_shared<AnimatorController>();
        body->AddState({"Idle", 1.0f, true, 1.0f});
        body->AddState({"PickupRock", 0.5f, false, 1.0f});
        body->AddState({"WumpetDead", 2.0f, false, 1.0f});
        animator = Add<Animator>(GameObject::Create("Wumpet"));
        animator->controller = body;
    }

    std::shared_ptr<AnimatorController> body;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesWithGameTime) {
    EXPECT_EQ(animator->currentStateName(), "");
    Time::SetTimeScale(2.0f);
    RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The first frame enters the state and advances it too.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, PlaySwitchesAndRestartsAndAOneShotStateHoldsItsEnd) {
    RunFrames(1);
    EXPECT_TRUE(animator->Play("PickupRock"));
    EXPECT_TRUE(animator->IsInState("PickupRock"));
    RunFrames(2);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);

    EXPECT_TRUE(animator->Play("PickupRock"));
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    EXPECT_EQ(animator->playCount(), 2);
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndIgnored) {
    ScopedLogCapture log;
    RunFrames(1);
    EXPECT_FALSE(animator->Play("Dance"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->playCount(), 0);
    EXPECT_TRUE(log.Contains("Dance"));
}

TEST_F(AnimatorTest, CrossFadeBlendsOutThePreviousState) {
    RunFrames(1);
    EXPECT_TRUE(animator->CrossFade("WumpetDead", 0.25f));
    EXPECT_EQ(animator->currentStateName(), "WumpetDead");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->previousStateName(), "Idle");
    RunFrames(4);  // 0.5 s of a 2 s state: the quarter-pass blend is over
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->previousStateName(), "");
}

TEST_F(AnimatorTest, WithoutStatesAnyNameIsTaken) {
    Animator* bare = Add<Animator>(GameObject::Create("LoginButton"));
    EXPECT_TRUE(bare->Play("LoginButtonAppear"));
    EXPECT_EQ(bare->currentStateName(), "LoginButtonAppear");
}

}  // namespace
}  // namespace engine
