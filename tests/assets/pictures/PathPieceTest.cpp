#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "tests/assets/pictures/PictureTree.h"

namespace assets_test {
namespace {

// Sides of a tile picture as seen on screen with north up: north = top row, west = left column.
enum Side { North, East, South, West };
constexpr const char* kSideName[] = {"north", "east", "south", "west"};

// Turning clockwise by a quarter sends west to north, north to east, and so on.
Side Turned(Side s, int quarterTurns) {
    static constexpr Side clockwise[] = {East, South, West, North};  // indexed by the side before the turn
    for (int q = 0; q < quarterTurns; ++q) s = clockwise[s];
    return s;
}

Side Opposite(Side s) {
    return Turned(s, 2);
}

// The outermost pixel line on one side, read left to right or top to bottom.
std::vector<std::array<int, 4>> EdgeLine(const Image& img, Side side) {
    std::vector<std::array<int, 4>> line;
    const int n = img.width;
    for (int k = 0; k < n; ++k) {
        int x = side == West ? 0 : side == East ? n - 1 : k;
        int y = side == North ? 0 : side == South ? n - 1 : k;
        const std::uint8_t* p = img.At(x, y);
        line.push_back({p[0], p[1], p[2], p[3]});
    }
    return line;
}

bool IsEmpty(const std::vector<std::array<int, 4>>& line) {
    for (const auto& p : line)
        if (p[3] > 3) return false;
    return true;
}

// Largest channel difference between two edge lines; colour only counts where a pixel is visible.
int LineMismatch(const std::vector<std::array<int, 4>>& a, const std::vector<std::array<int, 4>>& b) {
    int worst = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        worst = std::max(worst, std::abs(a[k][3] - b[k][3]));
        if (a[k][3] > 16 && b[k][3] > 16)
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[k][c] - b[k][c]));
    }
    return worst;
}

constexpr int kTolerance = 6;  // of 255: the anti-aliasing of a curve's edge where it meets the border

struct Piece {
    const char* name;
    std::vector<Side> bandSides;  // sides where the path band meets the border, at rotation 0
};

const std::vector<Piece>& Pieces() {
    static const std::vector<Piece> pieces = {
        {"CenterStraight", {West, East}},
        {"CenterCurved", {West, South}},  // the curve's rotation 0 joins south and west
        {"Start", {East}},                // the start leaves east at rotation 0
        {"EndSquare", {West}},            // an end is rotated toward the side it is entered from
        {"Square", {}},
        {"SplitStart", {North, East, South, West}},
        {"SplitStartNoDir", {North, East, South, West}},
        {"SplitEnd", {North, East, South, West}},
        {"In", {}},
        {"Out", {}},
    };
    return pieces;
}

Image Load(const std::string& name) {
    return LoadPng(ResourcesDir() + "/Path/" + name + ".png");
}

std::vector<std::array<int, 4>> CanonicalBand() {
    static const auto band = EdgeLine(Load("CenterStraight"), West);
    return band;
}

TEST(PathPieces, TheBandIsSymmetricSoOppositeSidesJoin) {
    auto band = CanonicalBand();
    ASSERT_EQ(band.size(), 256u);
    auto reversed = band;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_LE(LineMismatch(band, reversed), 0);
    int opaque = 0;
    for (const auto& p : band) opaque += p[3] == 255;
    EXPECT_GE(opaque, 80) << "the band is too thin to read on a phone";
}

// Every piece, turned to each of the four rotations, meets the border exactly where the drawing convention
// says it should (0 west, 90 north, 180 east, 270 south), and there with the one shared band profile; so
// any two pieces that touch across a tile edge join without a seam.
TEST(PathPieces, PiecesMeetTheBorderOnlyWithTheSharedBand) {
    const auto band = CanonicalBand();
    for (const Piece& piece : Pieces()) {
        Image img = Load(piece.name);
        ASSERT_EQ(img.width, 256) << piece.name;
        ASSERT_EQ(img.height, 256) << piece.name;
        for (int q = 0; q < 4; ++q) {
            Image turned = RotateClockwise(img, q);
            bool expected[4] = {false, false, false, false};
            for (Side s : piece.bandSides) expected[Turned(s, q)] = true;
            for (Side side : {North, East, South, West}) {
                auto line = EdgeLine(turned, side);
                std::string where = std::string(piece.name) + " at " + std::to_string(q * 90) + " degrees, " +
                                    kSideName[side] + " edge";
                if (expected[side]) {
                    EXPECT_LE(LineMismatch(line, band), kTolerance) << where << ": band profile differs";
                } else {
                    EXPECT_TRUE(IsEmpty(line)) << where << ": should not touch the border";
                }
            }
        }
    }
}

// Neighbouring cells as the drawing paints them: the piece, its rotation, and the side it shares.
TEST(PathPieces, NeighboursJoinAcrossTheEdge) {
    struct Join {
        const char* a;
        int rotA;
        Side sideOfA;  // b lies on this side of a
        const char* b;
        int rotB;
    };
    const Join joins[] = {
        {"Start", 0, East, "CenterStraight", 0},           // a path leaving east
        {"Start", 270, North, "CenterStraight", 90},       // a path leaving north
        {"CenterStraight", 90, North, "CenterCurved", 0},  // into a south-west curve from the south
        {"CenterCurved", 0, West, "EndSquare", 180},  // a curve's west side into an end entered from the east
        {"CenterCurved", 180, East, "SplitStart", 90},  // north-east curve next to a split point
        {"SplitEnd", 0, South, "CenterCurved", 90},     // a merge above a north-west curve
        {"CenterStraight", 0, West, "SplitStartNoDir", 0},
    };
    for (const Join& j : joins) {
        auto a = EdgeLine(RotateClockwise(Load(j.a), j.rotA / 90), j.sideOfA);
        auto b = EdgeLine(RotateClockwise(Load(j.b), j.rotB / 90), Opposite(j.sideOfA));
        EXPECT_FALSE(IsEmpty(a)) << j.a;
        EXPECT_LE(LineMismatch(a, b), kTolerance) << j.a << "@" << j.rotA << " and " << j.b << "@" << j.rotB
                                                  << " across the " << kSideName[j.sideOfA] << " edge";
    }
}

// The gate arrows point the way the path runs: an entering arrow's tip lies further into the tile than
// its tail, a leaving arrow's tip lies nearer the border.
TEST(PathPieces, GateArrowsPointAlongThePath) {
    for (auto [name, inward] : {std::pair{"In", true}, std::pair{"Out", false}}) {
        Image img = Load(name);
        ASSERT_FALSE(img.Empty()) << name;
        // At rotation 0 the gate sits on the west edge; the tip is the arrow's pixel on the middle row that
        // lies furthest from the middle of its strokes.
        int minX = img.width, maxX = -1, midMin = img.width, midMax = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width / 2; ++x)
                if (img.At(x, y)[3] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    if (y == img.height / 2) {
                        midMin = std::min(midMin, x);
                        midMax = std::max(midMax, x);
                    }
                }
        ASSERT_GE(maxX, 0) << name << " draws nothing";
        EXPECT_GT(minX, 2) << name << " must stay clear of the border";
        if (inward) {
            EXPECT_NEAR(midMax, maxX, 1) << "In: the tip should be the arrow's eastmost point";
        } else {
            EXPECT_NEAR(midMin, minX, 1) << "Out: the tip should be the arrow's westmost point";
        }
    }
}

}  // namespace
}  // namespace assets_test
