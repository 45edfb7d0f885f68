/*
 * Steps a headless runtime to check when coroutines resume, how they nest and what ends them. A
 * routine started on a host component runs at once up to its first wait, then continues at the
 * matching point of a later frame. Routines report through pointers to locals of the test, which
 * therefore have to outlive them. Stopping the routine, destroying the host or deactivating its
 * object each end it, and a flag set by a local's destructor shows that the coroutine frame was
 * really freed.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class Host : public Component {};

// Sets a flag when the routine's frame is destroyed, to see that it is freed.
struct FrameAlive {
    bool* freed;
    ~FrameAlive() { *freed = true; }
};

class RoutineTest : public testing::HeadlessFixture {
protected:
    RoutineTest() : host(GameObject::Create("Host")->AddComponent<Host>()) {}

    // Frames run (from now) until the flag was set, or -1 after the limit.
    int FramesUntil(const bool& flag, int limit) {
        for (int frames = 1; frames <= limit; ++frames) {
            RunFrames(1);
            // Checked after each frame, so 1 means the very next frame. The reference lets the
            // loop see the write made by the routine.
            if (flag) return frames;
        }
        return -1;
    }

    Host* host;
};

enum class Wait { NextFrame, Scaled, Real, Fixed, EndOfFrame };

// Suspends once on the chosen wait and then sets the flag, so the flag marks the frame of
// resumption.
Routine WaitOnce(Wait wait, bool* done) {
    switch (wait) {
        case Wait::NextFrame:
            co_await WaitNextFrame{};
            break;
        case Wait::Scaled:
            co_await WaitSeconds{1.0f};
            break;
        case Wait::Real:
            co_await WaitRealSeconds{1.0f};
            break;
        case Wait::Fixed:
            co_await WaitFixedStep{};
            break;
        case Wait::EndOfFrame:
            co_await WaitEndOfFrame{};
            break;
    }
    *done = true;
}

struct WaitCase {
    const char* name;
    Wait wait;
    float timeScale;
    int frames;  // frames of 1/60 s until it resumes, -1 for not within 240
};

class EachWaitOnItsClock : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EachWaitOnItsClock, ResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    bool done = false;
    host->StartCoroutine(WaitOnce(c.wait, &done));
    EXPECT_FALSE(done);
    // At scale 0.5 one second of game time takes 120 frames, at scale 4 it takes 15. For fixed
    // steps at 0.5, each frame adds 1/120 s, so 0.02 s is passed in the third. Real waits stay at
    // 60 whatever the scale.
    EXPECT_EQ(FramesUntil(done, 240), c.frames);
}

// Fixed steps are 0.02 s of game time; a frame is 1/60 s of real time times the scale.
INSTANTIATE_TEST_SUITE_P(
    Waits, EachWaitOnItsClock,
    ::testing::Values(
        WaitCase{"NextFrameHalf", Wait::NextFrame, 0.5f, 1},
        WaitCase{"NextFrameFour", Wait::NextFrame, 4.0f, 1},
        WaitCase{"NextFramePaused", Wait::NextFrame, 0.0f, 1},
        WaitCase{"ScaledHalf", Wait::Scaled, 0.5f, 120}, WaitCase{"ScaledFour", Wait::Scaled, 4.0f, 15},
        WaitCase{"ScaledPaused", Wait::Scaled, 0.0f, -1}, WaitCase{"RealHalf", Wait::Real, 0.5f, 60},
        WaitCase{"RealFour", Wait::Real, 4.0f, 60}, WaitCase{"RealPaused", Wait::Real, 0.0f, 60},
        WaitCase{"FixedHalf", Wait::Fixed, 0.5f, 3}, WaitCase{"FixedFour", Wait::Fixed, 4.0f, 1},
        WaitCase{"FixedPaused", Wait::Fixed, 0.0f, -1}, WaitCase{"EndOfFrameHalf", Wait::EndOfFrame, 0.5f, 1},
        WaitCase{"EndOfFramePaused", Wait::EndOfFrame, 0.0f, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

TEST_F(RoutineTest, ScaledWaitPicksUpWhenTheScaleChangesMidway) {
    bool done = false;
    host->StartCoroutine(WaitOnce(Wait::Scaled, &done));
    RunFrames(30);  // half a second at scale 1
    Time::SetTimeScale(0.0f);
    RunFrames(100);
    EXPECT_FALSE(done);
    // Half a second of game time is left. At scale 2 that is a quarter second of real time, or 15
    // frames.
    Time::SetTimeScale(2.0f);
    EXPECT_EQ(FramesUntil(done, 100), 15);
}

// Each routine notes where in the frame it resumes, next to a component noting its phases.
class PhaseNotes : public Component {
public:
    std::vector<std::string>* notes = nullptr;
    void Update() override { notes->push_back("Update"); }
    void LateUpdate() override { notes->push_back("LateUpdate"); }
    void FixedUpdate() override { notes->push_back("FixedUpdate"); }
    void OnDestroy() override { notes->push_back("OnDestroy"); }
};

// Passes through three waits in turn. The first two resume within one frame, the third only in the
// following frame's fixed step.
Routine Note(std::vector<std::string>* notes) {
    co_await WaitNextFrame{};
    notes->push_back("next frame");
    co_await WaitEndOfFrame{};
    notes->push_back("end of frame");
    co_await WaitFixedStep{};
    notes->push_back("fixed step");
}

TEST_F(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame) {
    SetFrameStep(0.025);  // one fixed step per frame
    std::vector<std::string> notes;
    host->gameObject().AddComponent<PhaseNotes>([&](PhaseNotes& p) { p.notes = &notes; });
    host->StartCoroutine(Note(&notes));
    Runtime().AddFrameHook(FrameHook::Draw, [&] { notes.push_back("Draw"); });
    RunFrames(1);
    // The first frame only brings the first routine to its fixed-step wait, so its notes are
    // dropped.
    notes.clear();
    // Destroy only queues the object, so the host is still active and accepts a second routine.
    // That one gets through its first two waits before the flush ends it.
    Destroy(&host->gameObject());
    host->StartCoroutine(Note(&notes));
    RunFrames(1);
    // The first routine reaches its fixed-step wait in this frame; the second is ended by the flush.
    EXPECT_THAT(notes, ElementsAre("FixedUpdate", "fixed step", "Update", "next frame", "LateUpdate", "Draw",
                                   "end of frame", "OnDestroy"));
}

Routine Child(std::vector<std::string>* notes) {
    notes->push_back("child starts");
    co_await WaitNextFrame{};
    notes->push_back("child ends");
}

Routine Parent(std::vector<std::string>* notes) {
    notes->push_back("parent starts");
    // Awaiting starts the child at once, in the same call, and the parent goes on in the frame in
    // which the child ends.
    co_await Child(notes);
    notes->push_back("parent goes on");
    co_await Child(notes);
    notes->push_back("parent ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndGoesOnWhenItEnds) {
    std::vector<std::string> notes;
    const RoutineHandle parent = host->StartCoroutine(Parent(&notes));
    EXPECT_THAT(notes, ElementsAre("parent starts", "child starts"));
    RunFrames(1);
    EXPECT_THAT(notes,
                ElementsAre("parent starts", "child starts", "child ends", "parent goes on", "child starts"));
    // The second child ends here, and the parent runs to its end in the same frame.
    RunFrames(1);
    EXPECT_EQ(notes.back(), "parent ends");
    EXPECT_FALSE(parent.IsRunning());
}

Routine Forever(bool* freed, int* resumes) {
    // The loop has no exit, so this destructor runs only when the suspended coroutine frame is
    // destroyed from outside.
    FrameAlive alive{freed};
    for (;;) {
        ++*resumes;
        co_await WaitNextFrame{};
    }
}

Routine AwaitHandle(RoutineHandle other, bool* done) {
    co_await WaitRoutine{other};
    *done = true;
}

TEST_F(RoutineTest, StoppingEndsTheRoutineFreesItAndWakesItsWaiters) {
    bool freed = false;
    int resumes = 0;
    const RoutineHandle forever = host->StartCoroutine(Forever(&freed, &resumes));
    bool done = false;
    host->StartCoroutine(AwaitHandle(forever, &done));
    RunFrames(2);
    EXPECT_TRUE(forever.IsRunning());
    EXPECT_FALSE(done);

    // The handle reports the end at once. The waiting routine wakes in the next frame, as it would
    // after a normal end.
    host->StopCoroutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    RunFrames(1);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(done);
    // One run inside StartCoroutine plus one in each of the two frames. The frame after the stop
    // adds none.
    EXPECT_EQ(resumes, 3);
    host->StopCoroutine(forever);  // harmless
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutinesSilently) {
    ScopedLogCapture log;
    bool freed = false;
    int resumes = 0;
    host->StartCoroutine(Forever(&freed, &resumes));
    RunFrames(2);
    Destroy(host);
    RunFrames(1);
    // Read after the frame that contains the flush, because the routine may still resume in that
    // frame before the host goes.
    const int atDestroy = resumes;
    RunFrames(3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(resumes, atDestroy);
    EXPECT_EQ(Runtime().routines().runningCount(), 0u);
    // Ending routines along with their host is ordinary, so nothing may be logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesAndInactiveHostsStartNone) {
    bool freed = false;
    int resumes = 0;
    host->StartCoroutine(Forever(&freed, &resumes));
    // Only the object is switched off here, not destroyed, and its routines are still ended for
    // good.
    host->gameObject().SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(freed);

    ScopedLogCapture log;
    bool done = false;
    // An inactive host refuses the routine with one warning and returns a handle that is not
    // running.
    const RoutineHandle refused = host->StartCoroutine(WaitOnce(Wait::NextFrame, &done));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

Routine Throws() {
    // The wait moves the throw into a frame's resume, so the exception escapes there and not from
    // StartCoroutine.
    co_await WaitNextFrame{};
    throw std::runtime_error("the pond froze");
}

TEST_F(RoutineTest, AnEscapedExceptionIsLoggedAndEndsTheRoutine) {
    ScopedLogCapture log;
    const RoutineHandle handle = host->StartCoroutine(Throws());
    RunFrames(1);
    // RunFrames returned normally, so the exception was caught at the routine's edge and became
    // one error line.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("the pond froze"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(RoutineTest, AnUnstartedRoutineNeverRunsAndFreesItsFrame) {
    bool freed = false;
    int resumes = 0;
    { Routine unstarted = Forever(&freed, &resumes); }
    EXPECT_EQ(resumes, 0);
    // The local in the body was never constructed, so its destructor does not run either.
    EXPECT_FALSE(freed);

    Routine moved = Forever(&freed, &resumes);
    // The move hands over the coroutine frame and leaves the source empty, so only one owner is
    // left to free it.
    Routine target = std::move(moved);
    EXPECT_FALSE(moved.valid());
    EXPECT_TRUE(target.valid());
}

Routine StopsItself(Host* self, int* resumes) {
    ++*resumes;
    // The body is still executing, so its frame cannot be freed yet. It runs on to the next
    // co_await and ends there, which leaves the second increment unreached.
    self->StopAllCoroutines();
    co_await WaitNextFrame{};
    ++*resumes;
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    int resumes = 0;
    const RoutineHandle handle = host->StartCoroutine(StopsItself(host, &resumes));
    RunFrames(2);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace engine
