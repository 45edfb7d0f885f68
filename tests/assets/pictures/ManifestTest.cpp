#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/assets/pictures/PictureTree.h"

namespace assets_test {
namespace {

const std::vector<ManifestEntry>& Manifest() {
    static const auto manifest = LoadManifest(ManifestDir() + "/pictures.txt");
    return manifest;
}

TEST(PictureManifest, EveryListedPathWasBuilt) {
    ASSERT_FALSE(Manifest().empty()) << "manifest not found in " << ManifestDir();
    for (const auto& e : Manifest()) {
        const std::string base = ResourcesDir() + "/" + e.path;
        if (e.isFolder) {
            auto frames = FolderFrames(base);
            ASSERT_FALSE(frames.empty()) << e.path << ": folder missing or empty";
            // Frames load in name order, which must be play order: 00, 01, ... with no gap.
            for (size_t i = 0; i < frames.size(); ++i) {
                std::string want = std::to_string(i);
                while (want.size() < (frames.size() > 100 ? 3u : 2u)) want = "0" + want;
                EXPECT_EQ(frames[i], want + ".png") << e.path;
                EXPECT_FALSE(LoadPng(base + "/" + frames[i]).Empty()) << e.path << "/" << frames[i];
            }
        } else {
            EXPECT_FALSE(LoadPng(base + ".png").Empty()) << e.path << ": picture missing or unreadable";
        }
    }
}

// The list is the contract the resource loader shares: a picture the build makes but the list forgets
// would be invisible to the code that checks paths against it.
TEST(PictureManifest, EveryBuiltPictureIsListed) {
    std::set<std::string> listed;
    for (const auto& e : Manifest()) listed.insert(e.path);
    const std::vector<std::string> pictures = AllPictures(ResourcesDir());
    ASSERT_FALSE(pictures.empty()) << "no pictures built in " << ResourcesDir();
    for (const std::string& pic : pictures) {
        const std::string folder = pic.substr(0, pic.rfind('/'));
        EXPECT_TRUE(listed.count(pic) || listed.count(folder)) << pic << " is built but not in pictures.txt";
    }
}

TEST(PictureManifest, PathsTheCodeNamesAreFolders) {
    struct Case {
        const char* path;
        size_t minFrames;
    };
    const Case cases[] = {
        {"GroundTextures/BasicGround", 4}, {"GroundTextures/DarkGround", 4},
        {"Lost/Lost_Walk_Front", 2},       {"Lost/Lost_Walk_Back", 2},
        {"Lost/Lost_Death_Explode", 2},    {"Lost/Lost_Fall", 2},
        {"Lost/Lost_Ascend", 2},           {"Lost/Lost_Burn", 2},
    };
    for (const Case& c : cases)
        EXPECT_GE(FolderFrames(ResourcesDir() + "/" + c.path).size(), c.minFrames) << c.path;
}

// Levels name their hint pictures and how-to slides by resource path; a slide the art does not have would
// leave an empty frame in front of a child.
TEST(PictureManifest, PicturesNamedByLevelsExist) {
    std::set<std::string> listed;
    for (const auto& e : Manifest())
        if (!e.isFolder) listed.insert(e.path);
    const std::regex field(R"re("(tutorialImage2?|howToPanels)"\s*:\s*(\[[^\]]*\]|"[^"]*"))re");
    const std::regex quoted(R"re("([^"]+)")re");
    const std::filesystem::path levels = ManifestDir() + "/../MapFiles";
    ASSERT_TRUE(std::filesystem::is_directory(levels)) << "no level folder at " << levels;
    for (const auto& f : std::filesystem::directory_iterator(levels)) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string json = text.str();
        for (std::sregex_iterator m(json.begin(), json.end(), field), end; m != end; ++m) {
            const std::string value = (*m)[2];
            for (std::sregex_iterator q(value.begin(), value.end(), quoted); q != end; ++q)
                EXPECT_TRUE(listed.count((*q)[1]))
                    << f.path().filename() << " names the missing picture " << (*q)[1];
        }
    }
}

TEST(PictureManifest, TransparentTextureHasNoVisiblePixel) {
    Image img = LoadPng(ResourcesDir() + "/Textures/Transparent.png");
    ASSERT_FALSE(img.Empty());
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) ASSERT_EQ(img.At(x, y)[3], 0) << x << "," << y;
}

// Mean colour difference between two pixel lines of the same picture.
double LineDifference(const Image& img, bool columns, int a, int b) {
    const int len = columns ? img.height : img.width;
    double sum = 0;
    for (int k = 0; k < len; ++k) {
        const std::uint8_t* p = columns ? img.At(a, k) : img.At(k, a);
        const std::uint8_t* q = columns ? img.At(b, k) : img.At(k, b);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / (3.0 * len);
}

// A texture tiles seamlessly when the jump across its wrap-around edge is no bigger than an ordinary step
// between neighbouring lines inside it.
TEST(PictureManifest, TilingTexturesWrapWithoutSeams) {
    struct Case {
        std::string file;
        bool acrossColumns, acrossRows;
    };
    std::vector<Case> cases = {{"Tiles/Water.png", true, true},
                               {"Tiles/WaterRock.png", true, true},
                               // Stretched once across its model and scrolled downward: only rows wrap.
                               {"Tiles/Waterfall.png", false, true}};
    for (const char* set : {"GroundTextures/BasicGround", "GroundTextures/DarkGround", "Effects/FilmGrain"})
        for (const auto& f : FolderFrames(ResourcesDir() + "/" + set))
            cases.push_back({std::string(set) + "/" + f, true, true});
    ASSERT_GE(cases.size(), 15u);
    for (const Case& c : cases) {
        Image img = LoadPng(ResourcesDir() + "/" + c.file);
        ASSERT_FALSE(img.Empty()) << c.file;
        for (bool columns : {true, false}) {
            if (columns ? !c.acrossColumns : !c.acrossRows) continue;
            const int n = columns ? img.width : img.height;
            double inside = 0;
            for (int k = 0; k + 1 < n; ++k) inside += LineDifference(img, columns, k, k + 1);
            inside /= (n - 1);
            EXPECT_LE(LineDifference(img, columns, n - 1, 0), 2.0 * inside + 2.0)
                << c.file << (columns ? ": left and right edges" : ": top and bottom edges")
                << " do not meet";
        }
    }
}

}  // namespace
}  // namespace assets_test
