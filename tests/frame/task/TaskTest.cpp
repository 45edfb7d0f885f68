/*
 * Drives world::Task through a headless engine whose frames are advanced by hand, and checks when
 * deferred calls and routines run, when Finished fires and which scene object hosts the tasks.
 * Tests pair a task with a captured flag, counter or trace, advance frames with RunFrames or
 * RunUntil, then compare what was recorded. Calls to Finished are collected in one fixture vector
 * through Record(), so a single comparison covers both their number and their manual argument.
 * Waits are measured in real seconds, whatever clock the task itself follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "frame/task/Task.h"

namespace world {
namespace {

// Taken as the length of one frame. The tolerance 2.5 * kStep is about 0.042 s, so a wait may be
// two frames off but not three.
constexpr double kStep = 1.0 / 60.0;

class TaskTest : public engine::testing::HeadlessFixture {
protected:
    // Runs frames until the flag is set (at most `limit` seconds); answers the real seconds it took.
    double RunUntil(const bool& flag, double limit = 5.0) {
        // Unscaled time keeps the answer in real seconds even after a test has changed the time
        // scale.
        const double start = engine::Time::unscaledTimeAsDouble();
        // The flag is held by reference, so a callback that sets it during RunFrames ends the
        // loop. The cap, about 300 frames for 5 seconds, turns a call that never comes into a
        // failed expectation instead of a hang.
        for (int i = 0; !flag && i < static_cast<int>(limit / kStep); ++i) RunFrames(1);
        return engine::Time::unscaledTimeAsDouble() - start;
    }

    // Finished calls as they came: 0 for false, 1 for true.
    std::vector<int> finished;
    // The handler captures the fixture, so it may only run while the fixture lives. Several
    // handlers may share the vector, which then holds one entry per call.
    FinishedHandler Record() {
        return [this](bool manual) { finished.push_back(manual ? 1 : 0); };
    }
};

TEST_F(TaskTest, DeferredCallsWaitOnTheirClocks) {
    struct Case {
        const char* name;
        float timeScale;
        bool realTime;
        bool fixedTime;
        float delay;
        // The delay divided by the time scale where the clock is game time: 0.5 / 4 = 0.125 and
        // 0.25 / 0.5 = 0.5. Frame-counted cases expect the delay unchanged.
        double expectedRealSeconds;
    };
    const Case cases[] = {
        {"frames ignore the time scale", 4.0f, false, false, 0.5f, 0.5},
        {"frames at normal speed", 1.0f, false, false, 0.25f, 0.25},
        {"realTime counts scaled game time", 4.0f, true, false, 0.5f, 0.125},
        {"realTime slowed down", 0.5f, true, false, 0.25f, 0.5},
        {"fixed steps follow game time", 2.0f, false, true, 0.2f, 0.1},
    };
    for (const auto& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        bool called = false;
        // The lambda refers to this pass's `called`, so the wait below has to see the call happen
        // before the variable goes out of scope.
        Task::DeferredCall(c.delay, c.realTime, c.fixedTime, [&] { called = true; });
        const double waited = RunUntil(called);
        EXPECT_TRUE(called) << c.name;
        EXPECT_NEAR(waited, c.expectedRealSeconds, 2.5 * kStep) << c.name;
    }
}

TEST_F(TaskTest, ShortFormsChooseTheirClock) {
    engine::Time::SetTimeScale(4.0f);
    bool frames = false, scaled = false;
    Task::DeferredCall(0.5f, [&] { frames = true; });
    Task::DeferredCall(0.5f, true, [&] { scaled = true; });
    EXPECT_NEAR(RunUntil(scaled), 0.125, 2.5 * kStep);
    EXPECT_FALSE(frames);
    // Both calls were made together, but RunUntil measures from its own start, so the 0.125 s
    // already spent waiting for the scaled call is taken off.
    EXPECT_NEAR(RunUntil(frames), 0.5 - 0.125, 2.5 * kStep);
}

TEST_F(TaskTest, ZeroDelayCallsOneFrameLater) {
    int calls = 0;
    Task task = Task::DeferredCall(0.0f, [&] { ++calls; });
    // Even a zero delay never calls from inside DeferredCall, which leaves the caller time to add
    // handlers or stop the task.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(task.Running());
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(task.Running());
}

TEST_F(TaskTest, StoppedBeforeTheDelayNeverCallsAndReportsManualAtNextResumption) {
    bool called = false;
    Task task = Task::DeferredCall(0.5f, [&] { called = true; });
    task.Finished += Record();
    RunFrames(5);
    task.Stop();
    // Running() changes at once, while Finished waits until the routine is next resumed, here one
    // frame later.
    EXPECT_FALSE(task.Running());
    EXPECT_TRUE(finished.empty());
    RunFrames(1);
    EXPECT_EQ(finished, std::vector<int>{1});
    // Another 60 frames is one second, well past the 0.5 s delay, so a call that was merely late
    // or a second report would show.
    RunFrames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(TaskTest, StoppedDuringATimedWaitReportsWhenTheWaitEnds) {
    bool called = false;
    Task task = Task::DeferredCall(0.5f, true, [&] { called = true; });
    task.Finished += Record();
    RunFrames(3);
    // The task is inside one 0.5 s engine wait, about 30 frames long, and is not resumed before it
    // ends. The stop comes at frame 3, nothing is reported by frame 23, and the report has arrived
    // by frame 38.
    task.Stop();
    RunFrames(20);
    EXPECT_TRUE(finished.empty());
    RunFrames(15);
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_FALSE(called);
}

TEST_F(TaskTest, FinishedReachesEveryHandlerOnceEvenWhenTheTaskIsDropped) {
    int actionOnly = 0;
    bool called = false;
    {
        // The lambda takes the flag as a parameter instead of capturing it. A coroutine keeps its
        // parameters in its own frame, but captures belong to the lambda object, which is a
        // temporary here and gone before the routine resumes.
        Task task(
            [](bool& flag) -> TaskRoutine {
                co_await engine::WaitNextFrame{};
                flag = true;
            }(called),
            Record());
        // A copy refers to the same task: its handler joins the first one, and the single run
        // gives two entries.
        Task copy = task;
        copy.Finished += Record();
        // This temporary dies at the end of the statement, yet its empty routine still finishes
        // and calls the action once.
        Task(TaskRoutine{}, [&] { ++actionOnly; });
    }
    RunFrames(5);
    EXPECT_TRUE(called);
    EXPECT_EQ(finished, (std::vector<int>{0, 0}));
    EXPECT_EQ(actionOnly, 1);
}

TEST_F(TaskTest, PausedTaskIsNotAdvancedAndPausedFramesDoNotCount) {
    int advances = 0;
    Task counter([](int& n) -> TaskRoutine {
        while (true) {
            ++n;
            // Each pass has to suspend here; without the wait the endless loop would never give
            // the frame back.
            co_await engine::WaitNextFrame{};
        }
    }(advances));
    bool called = false;
    Task deferred = Task::DeferredCall(0.5f, [&] { called = true; });
    RunFrames(10);
    const int before = advances;
    counter.Pause();
    deferred.Pause();
    EXPECT_TRUE(deferred.Paused());
    // One second of paused frames is twice the deferred delay, so the call would come if they
    // counted.
    RunFrames(60);
    EXPECT_EQ(advances, before);
    EXPECT_FALSE(called);
    EXPECT_TRUE(deferred.Running());
    counter.Unpause();
    deferred.Unpause();
    RunFrames(1);
    EXPECT_EQ(advances, before + 1);
    // 10 frames counted before the pause, about 20 left.
    EXPECT_NEAR(RunUntil(called), 0.5 - 10 * kStep, 2.5 * kStep);
}

TEST_F(TaskTest, IdleTaskWaitsForStart) {
    bool called = false;
    // Both trailing flags are false and the task stays idle. The scene-load test passes true for
    // both and gets a running task on the immortal host.
    Task task(
        [](bool& flag) -> TaskRoutine {
            flag = true;
            co_return;
        }(called),
        Record(), false, false);
    RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(task.Running());
    task.Start();
    EXPECT_TRUE(task.Running());
    EXPECT_FALSE(called);  // the routine begins one frame after Start
    RunFrames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(finished, std::vector<int>{0});
}

TEST_F(TaskTest, RoutinesAwaitTheEngineWaitsAndChildRoutines) {
    std::vector<std::string> trace;
    auto child = [](std::vector<std::string>& t) -> engine::Routine {
        t.push_back("child");
        co_await engine::WaitRealSeconds{0.1f};
        t.push_back("child done");
    };
    // `work` refers to `child`, and its coroutine reaches that capture through the lambda object,
    // so both lambdas stay named locals that outlive the frames run below.
    auto work = [&child](std::vector<std::string>& t) -> TaskRoutine {
        co_await engine::WaitSeconds{0.1f};
        t.push_back("scaled");
        co_await engine::WaitEndOfFrame{};
        t.push_back("end of frame");
        co_await child(t);
        t.push_back("after child");
    };
    Task task(work(trace), Record());
    RunFrames(30);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"scaled", "end of frame", "child", "child done", "after child"}));
    EXPECT_EQ(finished, std::vector<int>{0});
}

TEST_F(TaskTest, ExceptionInARoutineIsLoggedAndEndsTheTask) {
    engine::ScopedLogCapture log;
    Task task(
        []() -> TaskRoutine {
            co_await engine::WaitNextFrame{};
            throw std::runtime_error("broken step");
        }(),
        Record());
    RunFrames(4);
    EXPECT_TRUE(log.Contains("broken step"));
    // A thrown exception reports false, just like a normal end, so only the log tells the two
    // apart.
    EXPECT_EQ(finished, std::vector<int>{0});
}

TEST_F(TaskTest, FirstTaskMakesTheSceneHostAndLaterTasksReuseIt) {
    // This has to be checked before any task exists, since the first one creates the host.
    EXPECT_EQ(engine::GameObject::Find("TaskManager"), nullptr);
    Task::DeferredCall(1.0f, [] {});
    engine::GameObject* host = engine::GameObject::Find("TaskManager");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetComponent<TaskManager>(), TaskManager::singleton());
    Task::DeferredCall(1.0f, [] {});
    Task idle{TaskRoutine{}};
    int hosts = 0;
    // Find answers a single object, so counting the scene's roots is what would reveal a second
    // host.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name == "TaskManager") ++hosts;
    }
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(engine::GameObject::Find("ImmortalTaskManager"), nullptr);
    EXPECT_EQ(TaskManager::immortalSingleton(), nullptr);
}

TEST_F(TaskTest, SceneLoadEndsSceneTasksSilentlyAndKeepsImmortalOnes) {
    engine::SceneManager::RegisterScene("First", 0, [] {});
    engine::SceneManager::RegisterScene("Second", 1, [] {});
    ASSERT_TRUE(Runtime().LoadSceneNow("First"));

    bool sceneCalled = false;
    Task sceneTask = Task::DeferredCall(0.5f, [&] { sceneCalled = true; });
    // The action and Finished set the same flag, so one check shows that neither ran.
    sceneTask.Finished += [&](bool) { sceneCalled = true; };
    bool immortalCalled = false;
    Task immortal(
        [](bool& flag) -> TaskRoutine {
            co_await engine::WaitRealSeconds{0.5f};
            flag = true;
        }(immortalCalled),
        Record(), true, true);
    // The Ref can be tested after its object is destroyed and then reads as empty. The raw
    // immortal pointer is only compared by address.
    engine::Ref<TaskManager> oldSceneHost = TaskManager::singleton();
    TaskManager* immortalHost = TaskManager::immortalSingleton();
    ASSERT_NE(immortalHost, nullptr);

    RunFrames(5);
    engine::SceneManager::LoadScene("Second");
    // One second outlasts both 0.5 s waits, so whatever survived the load has had time to finish.
    RunFrames(60);

    EXPECT_FALSE(sceneCalled);
    EXPECT_TRUE(sceneTask.Running());  // never told: its host is gone
    EXPECT_TRUE(immortalCalled);
    EXPECT_EQ(finished, std::vector<int>{0});
    EXPECT_FALSE(oldSceneHost);
    EXPECT_EQ(TaskManager::singleton(), nullptr);
    EXPECT_EQ(TaskManager::immortalSingleton(), immortalHost);

    // The new scene gets a host of its own on first use.
    bool later = false;
    Task::DeferredCall(0.0f, [&] { later = true; });
    EXPECT_NE(TaskManager::singleton(), nullptr);
    RunFrames(1);
    EXPECT_TRUE(later);
}

}  // namespace
}  // namespace world
