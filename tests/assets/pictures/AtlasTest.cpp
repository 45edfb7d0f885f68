// Packed frame sets: the atlas must show every frame exactly as its own picture does, so a sprite drawn from
// the atlas looks as it did from the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/tools/art/Atlas.h"
#include "tests/assets/pictures/PictureTree.h"

namespace assets_test {
namespace {

// Ties a rectangle of the atlas to the part of the frame it was cut from: x and y are its corner
// in the atlas, frameX and frameY the same corner in the untrimmed frame, and width and height
// serve both.
struct Region {
    std::string frame;
    int x = 0, y = 0, width = 0, height = 0, frameX = 0, frameY = 0;
};

struct ListedAtlas {
    std::string set;
    int width = 0, height = 0;
    std::vector<Region> regions;
};

// Parses atlases.txt by its first word: an "atlas" line opens a set with its size, and the "frame"
// lines after it belong to that set until the next one opens. Other lines are skipped, as is a
// frame before the first atlas. A file that can't be opened gives an empty list, which the test
// rejects.
std::vector<ListedAtlas> ReadList() {
    std::ifstream in(ResourcesDir() + "/atlases.txt");
    std::vector<ListedAtlas> atlases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, path;
        fields >> kind >> path;
        if (kind == "atlas") {
            atlases.emplace_back();
            atlases.back().set = path;
            fields >> atlases.back().width >> atlases.back().height;
        } else if (kind == "frame" && !atlases.empty()) {
            Region r;
            r.frame = path;
            fields >> r.x >> r.y >> r.width >> r.height >> r.frameX >> r.frameY;
            atlases.back().regions.push_back(r);
        }
    }
    return atlases;
}

// Looks at alpha alone, so colour left under a transparent pixel doesn't count. The caller keeps x
// and y inside the image.
bool Clear(const Image& image, int x, int y) {
    return image.At(x, y)[3] == 0;
}

TEST(Atlases, EachRegionIsItsFrameLessOnlyClearPixels) {
    const std::vector<ListedAtlas> atlases = ReadList();
    ASSERT_FALSE(atlases.empty());
    for (const ListedAtlas& listed : atlases) {
        const Image atlas = LoadPng(ResourcesDir() + "/" + listed.set + ".atlas");
        ASSERT_EQ(atlas.width, listed.width) << listed.set;
        ASSERT_EQ(atlas.height, listed.height) << listed.set;
        const auto frames = FolderFrames(ResourcesDir() + "/" + listed.set);
        ASSERT_EQ(listed.regions.size(), frames.size()) << listed.set;
        // One slot per atlas pixel, holding the index of the last region that covered it, or -1
        // while it is free.
        std::vector<int> owner(static_cast<std::size_t>(atlas.width) * atlas.height, -1);
        for (std::size_t i = 0; i < listed.regions.size(); ++i) {
            const Region& r = listed.regions[i];
            const Image frame = LoadPng(ResourcesDir() + "/" + r.frame + ".png");
            ASSERT_FALSE(frame.Empty()) << r.frame;
            // These four limits must hold before the loops below, which turn region coordinates
            // straight into atlas pixels and owner indexes.
            ASSERT_LE(r.frameX + r.width, frame.width) << r.frame;
            ASSERT_LE(r.frameY + r.height, frame.height) << r.frame;
            ASSERT_LE(r.x + r.width, atlas.width) << r.frame;
            ASSERT_LE(r.y + r.height, atlas.height) << r.frame;
            int differing = 0, lost = 0, overlapping = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const bool inside =
                        x >= r.frameX && x < r.frameX + r.width && y >= r.frameY && y < r.frameY + r.height;
                    if (!inside) {
                        // Trimming may drop transparent pixels only; a pixel outside the region
                        // with any alpha is lost from the sprite.
                        lost += Clear(frame, x, y) ? 0 : 1;
                        continue;
                    }
                    // Moves a frame pixel to its place in the atlas: with frameX 10 and x 50,
                    // frame column 12 is atlas column 52.
                    const int ax = r.x + x - r.frameX, ay = r.y + y - r.frameY;
                    differing += std::equal(frame.At(x, y), frame.At(x, y) + 4, atlas.At(ax, ay)) ? 0 : 1;
                    int& by = owner[static_cast<std::size_t>(ay) * atlas.width + ax];
                    // A region visits each of its pixels once, so a slot already filled was
                    // claimed by an earlier frame.
                    overlapping += by >= 0 ? 1 : 0;
                    by = static_cast<int>(i);
                }
            EXPECT_EQ(differing, 0) << r.frame << ": pixels differ from the frame";
            EXPECT_EQ(lost, 0) << r.frame << ": visible pixels left outside the region";
            EXPECT_EQ(overlapping, 0) << r.frame << ": overlaps another frame";
            // Filtering at the region's edge must meet clear pixels, as it did at the frame's edge.
            for (int x = r.x - 1; x <= r.x + r.width; ++x)
                for (const int y : {r.y - 1, r.y + r.height}) {
                    // The row above or below may fall off the sheet, where there is no neighbour
                    // to bleed in.
                    if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height) continue;
                    EXPECT_TRUE(Clear(atlas, x, y)) << r.frame << " bleeds at " << x << "," << y;
                }
        }
    }
}

// The pixel vector starts zeroed, so everything is transparent black and only the alpha byte of
// the listed points is raised.
artgen::FramePixels Frame(int width, int height, std::vector<std::pair<int, int>> opaque) {
    artgen::FramePixels frame{width, height,
                              std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    for (const auto& [x, y] : opaque) frame.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 255;
    return frame;
}

TEST(Atlases, TrimKeepsAClearRimAndStaysEvenAboutThePivot) {
    struct Case {
        const char* what;
        artgen::FramePixels frame;
        double pivotX;
        artgen::AtlasRegion expected;  // x and y in the atlas are not checked
    };
    // In the first case the dot covers columns 20 to 21 and its rim ends at 22, 6 past the pivot
    // at 16; mirrored, that gives columns 10 up to 22, width 12. Rows run from 9 up to 12, height
    // 3. With the pivot at the left edge there is nothing to mirror into, so the last case starts
    // at column 0.
    const std::vector<Case> cases = {
        {"a dot right of the middle reaches as far left",
         Frame(32, 32, {{20, 10}}),
         0.5,
         {0, 0, 12, 3, 10, 9}},
        {"a dot on the edge keeps no rim beyond the frame",
         Frame(32, 32, {{16, 0}}),
         0.5,
         {0, 0, 4, 2, 14, 0}},
        {"a wholly clear frame keeps one pixel", Frame(16, 16, {}), 0.5, {0, 0, 1, 1, 0, 0}},
        {"a pivot at the left edge", Frame(32, 32, {{4, 4}, {5, 20}}), 0.0, {0, 0, 7, 19, 0, 3}},
    };
    for (const Case& c : cases) {
        const artgen::Atlas atlas = artgen::PackFrames({c.frame}, c.pivotX);
        ASSERT_EQ(atlas.regions.size(), 1u) << c.what;
        const artgen::AtlasRegion& r = atlas.regions[0];
        EXPECT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_EQ(r.height, c.expected.height) << c.what;
        EXPECT_EQ(r.frameX, c.expected.frameX) << c.what;
        EXPECT_EQ(r.frameY, c.expected.frameY) << c.what;
    }
}

}  // namespace
}  // namespace assets_test
