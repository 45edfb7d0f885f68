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

TEST_F(TimeTest, ALongFrameIsCutToTheMaximumStepOfGameTime) {
    struct Case {
        double realStep;
        float scale;
        double delta;
        int fixedSteps;
    };
    // 0.02 s fixed steps; the cap is 1/3 s of game time, after scaling.
    const Case cases[] = {
        {2.0, 1.0f, 1.0 / 3.0, 16},
        {2.0, 4.0f, 1.0 / 3.0, 16},  // a 2 s hitch at scale 4 runs 16 steps, not 66 (or 400)
        {0.05, 4.0f, 0.2, 10},       // under the cap
        {1.0, 0.25f, 0.25, 12},      // scaled down first, so under the cap
    };
    FixedCounter* counter = Add<FixedCounter>(GameObject::Create("C"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realStep * c.scale);
        Time::SetTimeScale(c.scale);
        SetFrameStep(c.realStep);
        const int before = counter->steps;
        RunFrames(1);
        EXPECT_NEAR(Time::deltaTime(), c.delta, 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.realStep, 1e-6);
        // Up to one step more from what the frame before left over.
        EXPECT_NEAR(counter->steps - before, c.fixedSteps, 1);
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(TimeTest, AFrameRunsNoMoreFixedStepsThanTheMaximumStepHolds) {
    FixedCounter* counter = Add<FixedCounter>(GameObject::Create("C"));
    // A long fixed step saves up game time; a shorter one set then must not spend it all in one frame.
    Time::SetFixedDeltaTime(0.5f);
    SetFrameStep(1.0 / 3.0);
    RunFrames(1);
    EXPECT_EQ(counter->steps, 0);
    Time::SetFixedDeltaTime(0.001f);
    RunFrames(1);
    EXPECT_EQ(counter->steps, 334);  // 1/3 s worth, not the 2/3 s saved up
    RunFrames(1);
    EXPECT_NEAR(counter->steps, 334 + 333, 1);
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
