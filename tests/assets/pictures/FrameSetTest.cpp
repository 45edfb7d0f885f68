#include <gtest/gtest.h>

#include <cmath>

#include "tests/assets/pictures/PictureTree.h"

namespace assets_test {
namespace {

const std::map<std::string, IndexEntry>& Index() {
    static const auto index = LoadIndex(ResourcesDir() + "/index.txt");
    return index;
}

// Lowest row holding a clearly opaque pixel (soft shadows are fainter than the threshold).
int LowestOpaqueRow(const Image& img) {
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[3] >= 128) return y;
    return -1;
}

double AlphaCentroidX(const Image& img) {
    double sum = 0, weight = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            sum += x * double(img.At(x, y)[3]);
            weight += img.At(x, y)[3];
        }
    return weight > 0 ? sum / weight : -1;
}

TEST(FrameSets, EveryFrameHasTheSizeOfItsSet) {
    ASSERT_FALSE(Index().empty());
    for (const auto& [path, e] : Index()) {
        if (!e.isSet) continue;
        auto frames = FolderFrames(ResourcesDir() + "/" + path);
        ASSERT_EQ(frames.size(), static_cast<size_t>(e.frames)) << path;
        for (const auto& f : frames) {
            Image img = LoadPng(ResourcesDir() + "/" + path + "/" + f);
            EXPECT_EQ(img.width, e.width) << path << "/" << f;
            EXPECT_EQ(img.height, e.height) << path << "/" << f;
        }
    }
}

TEST(FrameSets, PivotsLieInsideThePicture) {
    for (const auto& [path, e] : Index()) {
        EXPECT_GE(e.pivotX, 0.0) << path;
        EXPECT_LE(e.pivotX, 1.0) << path;
        EXPECT_GE(e.pivotY, 0.0) << path;
        EXPECT_LE(e.pivotY, 1.0) << path;
    }
}

// A set drawn standing on the ground keeps its feet on the pivot in every frame, so a sprite placed by its
// pivot neither sinks nor floats, nor slides sideways, while it plays.
TEST(FrameSets, GroundedSetsStandOnTheirPivot) {
    int checked = 0;
    for (const auto& [path, e] : Index()) {
        if (!e.grounded) continue;
        const double rowTolerance = 0.025 * e.height, columnTolerance = 0.06 * e.width;
        for (const auto& f : FolderFrames(ResourcesDir() + "/" + path)) {
            Image img = LoadPng(ResourcesDir() + "/" + path + "/" + f);
            ASSERT_FALSE(img.Empty()) << path << "/" << f;
            EXPECT_NEAR(LowestOpaqueRow(img), e.pivotY * e.height, rowTolerance)
                << path << "/" << f << ": feet";
            EXPECT_NEAR(AlphaCentroidX(img), e.pivotX * e.width, columnTolerance)
                << path << "/" << f << ": centre";
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace assets_test
