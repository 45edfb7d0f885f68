// First, so that what it pulls in is all it pulls in.
#include "engine/backend/MakeHost.h"

#if defined(SDL_MAJOR_VERSION)
#error "the window backend's header pulls SDL's headers into its includers"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Screen.h"

namespace engine {
namespace {

using Names = std::vector<std::string_view>;

// Writes down when it is stopped and when it goes.
class Recorder final : public HostService {
public:
    // Keeps a view of the name and a reference to the log, so both must outlive the service. The
    // tests pass literals and a log declared before the host.
    Recorder(std::string_view name, std::vector<std::string>& log) : name_(name), log_(log) {}
    ~Recorder() override { log_.push_back("gone " + std::string(name_)); }
    std::string_view name() const override { return name_; }
    void Stop() override { log_.push_back("stop " + std::string(name_)); }

private:
    std::string_view name_;
    std::vector<std::string>& log_;
};

// The runtime puts the screen back at its start values when it goes.
class HostTest : public ::testing::Test {
protected:
    Runtime runtime_;
};

// The window size in the options is all that sets the screen here. The As checks show that the
// host reveals its concrete backend by type and answers null for a type it is not.
TEST_F(HostTest, TheHeadlessHostPumpsHttpAndTakesTheWindowsSizeForItsScreen) {
    HostOptions options = HostOptions::Headless();
    options.window.width = 1024;
    options.window.height = 768;
    const auto host = MakeHost(runtime_, options);
    ASSERT_TRUE(host->ok());
    EXPECT_STREQ(host->name(), "headless");
    EXPECT_EQ(host->serviceNames(), (Names{"http"}));
    EXPECT_NE(host->As<HeadlessBackend>(), nullptr);
    EXPECT_EQ(host->As<SdlGlBackend>(), nullptr);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
}

// The inner block ends the host before the last check, which separates the lines written on
// stopping from those written on destruction.
TEST_F(HostTest, ServicesAreStoppedOnceAndLetGoLastAddedFirst) {
    std::vector<std::string> log;
    {
        const auto host = MakeHost(runtime_, HostOptions::Headless());
        host->AddService(std::make_unique<Recorder>("first", log));
        host->AddService(std::make_unique<Recorder>("second", log));
        host->StopServices();
        // Must add nothing: the log below still holds a single stop line for each service.
        host->StopServices();
        EXPECT_EQ(log, (std::vector<std::string>{"stop second", "stop first"}));
        EXPECT_TRUE(host->RunFrame()) << "a stopped service leaves the host running frames";
        // Drops the stop lines, so what is compared after the block can come only from the end of
        // the host.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"gone second", "gone first"}));
}

// Ends the run from inside a frame: by asking the runtime to quit, or through Run's stop question.
class Ender final : public Component {
public:
    // -1 never matches, because framesRun is already 1 at the first comparison.
    int quitAtFrame = -1;
    int framesRun = 0;
    void Update() override {
        // Counts before comparing, so with quitAtFrame at 5 the request comes during the fifth
        // update, and that frame still counts as run.
        if (++framesRun == quitAtFrame) Runtime::Current().RequestQuit();
    }
};

// Each case sets up one way of ending and compares three tallies: updates seen by the Ender,
// frames reported to the observer, and frames flagged as last. A run cut short flags none, since
// the host cannot know beforehand that a frame will be its last.
TEST_F(HostTest, RunEndsAtTheCountAtStopOrAtQuitAndMarksOnlyTheCountsLastFrame) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> frames;
        int stopAfter;  // -1: never
        int quitAtFrame;
        int wantFrames;
        bool wantLastMarked;
    };
    const Case cases[] = {
        {"the count", 4, -1, -1, 4, true},
        {"stop answers true", std::nullopt, 3, -1, 3, false},
        {"stop before the count", 10, 2, -1, 2, false},
        {"the runtime asks to quit", std::nullopt, -1, 5, 5, false},
        {"no frames at all", 0, -1, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto host = MakeHost(runtime_, HostOptions::Headless());
        auto* ender = GameObject::Create("Ender")->AddComponent<Ender>();
        ender->quitAtFrame = c.quitAtFrame;
        int reported = 0;
        host->SetFrameObserver([&](const Host::FrameReport& report) {
            ++reported;
            EXPECT_TRUE(report.presented) << "every headless frame counts as shown";
            EXPECT_GE(report.workSeconds, 0.0);
        });
        // Collects the numbers of frames flagged as last. With a count of 4 that is just frame 3,
        // as numbering starts at 0.
        std::vector<std::int64_t> marked;
        std::int64_t seen = 0;
        // The stop question reads the Ender's own tally, so a stopAfter of 3 answers true once
        // three updates are done. In the case with 10 frames and stopAfter 2, the stop wins over
        // the count.
        host->Run(
            c.frames, [&] { return c.stopAfter >= 0 && ender->framesRun >= c.stopAfter; },
            [&](std::int64_t frame, bool last) {
                EXPECT_EQ(frame, seen++) << "frames are numbered from 0";
                if (last) marked.push_back(frame);
            });
        EXPECT_EQ(ender->framesRun, c.wantFrames);
        EXPECT_EQ(reported, c.wantFrames);
        EXPECT_EQ(marked, c.wantLastMarked ? std::vector<std::int64_t>{c.wantFrames - 1}
                                           : std::vector<std::int64_t>{});
        // The runtime is shared by the cases. An Ender left over from one would go on updating in
        // the next and could ask it to quit.
        runtime_.Clear();
    }
}

}  // namespace
}  // namespace engine
