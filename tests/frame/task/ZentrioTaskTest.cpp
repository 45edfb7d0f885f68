/*
 * Checks where the Zentrio Task parts from world::Task although both run the same TaskRoutine
 * type: the clock behind the short DeferredCall, and the managers that host the tasks. Each test
 * starts a task, advances headless frames with RunUntil and looks at flags or host objects.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "frame/task/Task.h"
#include "platform/zentrio/Task.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

class ZentrioTaskTest : public engine::testing::HeadlessFixture {
protected:
    double RunUntil(const bool& flag) {
        const double start = engine::Time::unscaledTimeAsDouble();
        for (int i = 0; !flag && i < 600; ++i) RunFrames(1);
        return engine::Time::unscaledTimeAsDouble() - start;
    }
};

TEST_F(ZentrioTaskTest, FrameCountedWaitFollowsTheTimeScale) {
    engine::Time::SetTimeScale(4.0f);
    bool platform = false, game = false;
    Corvane::Zentrio::Task::DeferredCall(0.5f, [&] { platform = true; });
    world::Task::DeferredCall(0.5f, [&] { game = true; });
    // Both calls ask for 0.5 s at scale 4. The platform one is due after 0.5 / 4 = 0.125 real
    // seconds, when the game one still has about 0.375 left.
    EXPECT_NEAR(RunUntil(platform), 0.125, 2.5 * kStep);
    EXPECT_FALSE(game);
    EXPECT_TRUE(platform);
}

TEST_F(ZentrioTaskTest, KeepsItsOwnHostsUnderTheSameNames) {
    bool done = false;
    Corvane::Zentrio::Task task(
        [](bool& flag) -> world::TaskRoutine {
            co_await engine::WaitNextFrame{};
            flag = true;
        }(done),
        true);
    auto* host = Corvane::Zentrio::TaskManager::immortalSingleton();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject().name, "ImmortalTaskManager");
    EXPECT_EQ(world::TaskManager::immortalSingleton(), nullptr);
    // The object name cannot tell the two kinds of host apart, so the component type is checked as
    // well.
    EXPECT_EQ(host->gameObject().GetComponent<world::TaskManager>(), nullptr);
    RunUntil(done);
    EXPECT_TRUE(done);
}

}  // namespace
