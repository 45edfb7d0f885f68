// Which pixels a frame on a target that keeps its picture draws again: where the lists of what the frames
// draw differ, and everything when a part cannot say or the target's picture is unknown.
#include "engine/render/FrameParts.h"

#include <gtest/gtest.h>

#include <optional>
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

}  // namespace
}  // namespace engine::render
