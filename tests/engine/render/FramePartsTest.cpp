// Which pixels a frame on a target that keeps its picture draws again: where the lists of what the frames
// draw differ, and everything when a part cannot say or the target's picture is unknown.
#include "engine/render/FrameParts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine::render {
namespace {

struct Seen {
    bool drawn = false;
    Damage damage;
};

// Runs one frame of one part with these patches (none: a part that cannot say) and answers what it drew.
Seen Frame(const std::optional<std::vector<Patch>>& patches) {
    Seen seen;
    FrameParts::Clear();
    const auto draw = [&] {
        seen.drawn = true;
        seen.damage = FrameParts::damage();
    };
    if (patches)
        FrameParts::AddPatched({1, 1}, *patches, draw);
    else
        FrameParts::Add({1, 1}, draw);
    FrameParts::DrawAll();
    return seen;
}

class FramePartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameParts::SetCollecting(true);
        FrameParts::SetTargetKeepsPicture(true);
    }
    void TearDown() override {
        FrameParts::SetTargetKeepsPicture(false);
        FrameParts::SetCollecting(false);
    }
};

const Patch kSky{1, 0, 0, 100, 100};
const Patch kA{2, 10, 10, 30, 30};
const Patch kB{3, 20, 20, 50, 50};
const Patch kC{4, 70, 70, 80, 90};

TEST_F(FramePartsTest, OnlyWhereTheListsDifferIsDrawnAgain) {
    struct Case {
        const char* what;
        std::vector<Patch> before, after;
        bool drawn;
        Damage damage;
    };
    const Case cases[] = {
        {"nothing changed", {kSky, kA, kB}, {kSky, kA, kB}, false, {}},
        {"one thing moved", {kSky, kA, kC}, {kSky, kA, {4, 60, 75, 70, 95}}, true, {false, 60, 70, 20, 25}},
        {"one thing changed in place",
         {kSky, kA, kB},
         {kSky, {9, 10, 10, 30, 30}, kB},
         true,
         {false, 10, 10, 20, 20}},
        // The order of two overlapping things changed: what is between them is drawn again.
        {"two swapped", {kSky, kA, kB}, {kSky, kB, kA}, true, {false, 10, 10, 20, 20}},
        {"one appeared under the rest", {kSky, kA, kB}, {kSky, kC, kA, kB}, true, {false, 70, 70, 10, 20}},
        {"one went", {kSky, kA, kB, kC}, {kSky, kA, kB}, true, {false, 70, 70, 10, 20}},
        {"the backdrop changed", {kSky, kA}, {{5, 0, 0, 100, 100}, kA}, true, {false, 0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        FrameParts::ForgetTarget();
        Frame(c.before);
        const Seen seen = Frame(c.after);
        EXPECT_EQ(seen.drawn, c.drawn) << c.what;
        if (!seen.drawn || !c.drawn) continue;
        EXPECT_FALSE(seen.damage.whole) << c.what;
        EXPECT_EQ(seen.damage.x, c.damage.x) << c.what;
        EXPECT_EQ(seen.damage.y, c.damage.y) << c.what;
        EXPECT_EQ(seen.damage.width, c.damage.width) << c.what;
        EXPECT_EQ(seen.damage.height, c.damage.height) << c.what;
    }
}

TEST_F(FramePartsTest, EverythingIsDrawnWhenThePictureInTheTargetIsUnknown) {
    const std::vector<Patch> list{kSky, kA};
    FrameParts::ForgetTarget();
    EXPECT_TRUE(Frame(list).damage.whole) << "the first frame";
    EXPECT_FALSE(Frame(list).drawn);
    EXPECT_TRUE(Frame(std::nullopt).damage.whole) << "a part that cannot say what it draws";
    EXPECT_TRUE(Frame(list).damage.whole) << "the frame after it";
    EXPECT_FALSE(Frame(list).drawn);
    FrameParts::ForgetTarget();
    EXPECT_TRUE(Frame(list).damage.whole) << "a target made anew";
    FrameParts::SetTargetKeepsPicture(false);
    Frame(list);
    EXPECT_TRUE(Frame(list).damage.whole) << "a target that keeps nothing";
}

// A backdrop that only records what is asked of it.
struct FakeBackdrop : FrameBackdrop {
    bool available = true;
    bool holds = false;
    std::vector<std::string> calls;
    bool Begin(bool& kept) override {
        calls.push_back("begin");
        kept = holds;
        holds = available;
        return available;
    }
    void End() override { calls.push_back("end"); }
    void Show(const Damage& area) override {
        calls.push_back(area.whole ? "show all" : "show " + std::to_string(area.width * area.height));
    }
    void Release() override {
        calls.push_back("release");
        holds = false;
    }
};

// One frame of a world part (sky, then `below`) and a canvas part that can draw runs of its patches (a
// veil, then a badge); answers what was drawn, in order, with the backdrop's calls among them.
std::vector<std::string> LayeredFrame(FakeBackdrop& backdrop, const Patch& below, const Patch& veil,
                                      bool canvasLayered = true) {
    backdrop.calls.clear();
    FrameParts::Clear();
    FrameParts::AddPatched({1, 1}, {kSky, below}, [&] { backdrop.calls.push_back("world"); });
    const std::vector<Patch> canvas{veil, kC};
    if (canvasLayered) {
        FrameParts::AddLayered({2, 2}, canvas, [&](std::size_t first, std::size_t end) {
            backdrop.calls.push_back("canvas " + std::to_string(first) + "-" + std::to_string(end));
        });
    } else {
        FrameParts::AddPatched({2, 2}, canvas, [&] { backdrop.calls.push_back("canvas 0-2"); });
    }
    FrameParts::DrawAll();
    return backdrop.calls;
}

using Calls = std::vector<std::string>;

TEST_F(FramePartsTest, ALargeOverlayThatChangesAloneIsLaidOverAKeptBackdrop) {
    FakeBackdrop backdrop;
    FrameParts::SetBackdrop(&backdrop);
    const Patch veil{10, 0, 0, 100, 100};
    const Patch veil2{11, 0, 0, 100, 100};
    const Patch smallVeil{12, 0, 0, 60, 60};
    const Patch smallVeil2{13, 0, 0, 60, 60};
    const Patch movedA{2, 40, 40, 60, 60};
    FrameParts::ForgetTarget();
    EXPECT_EQ(LayeredFrame(backdrop, kA, veil), (Calls{"world", "canvas 0-2"})) << "the first frame, whole";
    // A veil that changes a while, as a fade does, is drawn with all under it.
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(LayeredFrame(backdrop, kA, frame % 2 == 0 ? veil2 : veil), (Calls{"world", "canvas 0-2"}));
    for (int frame = 0; frame < 40; ++frame) LayeredFrame(backdrop, kA, veil);
    // One that keeps changing (every third frame here) gets a backdrop within about a second of frames.
    int frames = 0;
    Calls calls;
    while (frames < 200 && (calls.empty() || calls.front() != "begin"))
        calls = LayeredFrame(backdrop, kA, ++frames % 6 < 3 ? veil2 : veil);
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(calls, (Calls{"begin", "world", "end", "show 10000", "canvas 0-2"}))
        << "the backdrop is made, the world drawn into it";
    const Patch& shownVeil = frames % 6 < 3 ? veil2 : veil;
    const Patch& otherVeil = frames % 6 < 3 ? veil : veil2;
    EXPECT_EQ(LayeredFrame(backdrop, kA, otherVeil), (Calls{"begin", "end", "show 10000", "canvas 0-2"}))
        << "it changed again: the world is not drawn";
    EXPECT_EQ(LayeredFrame(backdrop, kA, shownVeil), (Calls{"begin", "end", "show 10000", "canvas 0-2"}));
    EXPECT_EQ(LayeredFrame(backdrop, movedA, shownVeil), (Calls{"world", "canvas 0-2"}))
        << "only the world changed: drawn as ever";
    EXPECT_EQ(LayeredFrame(backdrop, movedA, otherVeil),
              (Calls{"begin", "world", "end", "show 10000", "canvas 0-2"}))
        << "the backdrop catches up with what moved under it since";
    EXPECT_EQ(LayeredFrame(backdrop, movedA, smallVeil), (Calls{"world", "canvas 0-2"}))
        << "an overlay smaller than half the frame";
    EXPECT_EQ(LayeredFrame(backdrop, movedA, smallVeil2), (Calls{"world", "canvas 0-2"}));
    EXPECT_EQ(LayeredFrame(backdrop, movedA, veil, false), (Calls{"world", "canvas 0-2"}))
        << "a part that cannot draw its patches alone";
    backdrop.available = false;
    EXPECT_EQ(LayeredFrame(backdrop, movedA, veil2), (Calls{"begin", "world", "canvas 0-2"}))
        << "no backdrop to be had";
    backdrop.available = true;
    EXPECT_EQ(LayeredFrame(backdrop, kA, veil), (Calls{"begin", "world", "end", "show 10000", "canvas 0-2"}));
    // Unused for a while, even on a still screen, the backdrop lets its memory go.
    Calls last;
    for (int frame = 0; frame < 200 && last.empty(); ++frame) {
        const Calls still = LayeredFrame(backdrop, kA, veil);
        if (!still.empty()) last = still;
    }
    EXPECT_EQ(last, (Calls{"release"}));
    FrameParts::SetBackdrop(nullptr);
}

}  // namespace
}  // namespace engine::render
