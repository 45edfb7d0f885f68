#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

class TimeTest : public testing::HeadlessFixture {};

class FixedCounter : public Component {
public:
    int steps = 0;
    float deltaSeen = 0.0f;
    void FixedUpdate() override {
        ++steps;
        deltaSeen = Time::deltaTime();
    }
};

TEST_F(TimeTest, ScaledAndUnscaledTimesFollowTheScale) {
    Time::SetTimeScale(0.5f);
    RunFrames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 120.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
}

TEST_F(TimeTest, FixedStepsCoverTheScaledTimeThatPassed) {
    FixedCounter* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
    Time::SetTimeScale(4.0f);
    RunFrames(60);  // 4 s of game time in 0.02 s steps
    EXPECT_EQ(counter->steps, 200);
    EXPECT_EQ(Time::fixedStepCount(), 200);
    EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f);
    EXPECT_NEAR(Time::fixedTime(), 4.0, 1e-4);

    Time::SetTimeScale(0.0f);
    RunFrames(30);
    EXPECT_EQ(counter->steps, 200);
}

TEST_F(TimeTest, ALongFrameIsCutToTheMaximumStep) {
    SetFrameStep(2.0);
    RunFrames(1);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0, 1e-6);
}

TEST_F(TimeTest, UnusableSettingsAreLoggedAndReplaced) {
    ScopedLogCapture log;
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(TimeResetTest, EachRuntimeStartsFromZero) {
    {
        Runtime first(std::make_unique<FixedStepClock>());
        Time::SetTimeScale(3.0f);
        first.RunFrame();
        EXPECT_EQ(Time::frameCount(), 1);
    }
    Runtime second(std::make_unique<FixedStepClock>());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
}

}  // namespace
}  // namespace engine
