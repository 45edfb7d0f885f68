/*
 * Checks file-backed resource loading end to end: a test writes real files into a folder of its
 * own, asks Resources or ResourceFiles for them, and checks the returned asset, its identity and
 * the log lines. The asset registry and the installed root are shared by the whole process, so the
 * fixture clears both before and after a test. Files are mostly written after the root is
 * installed, which works because lookups happen on request. Distinct red values tell which file an
 * asset came from, and captured log lines tell how often a problem was reported.
 */
#include "engine/resources/ResourceFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/os/PngEncoder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureLoader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// An asset type that exists only here, so that a reader can be added for it without disturbing the
// types the other tests load.
struct Note {
    std::string text;
};

// Counts matching lines, not matches: a line that holds the fragment twice still adds one.
std::size_t LinesWith(const ScopedLogCapture& log, const std::string& fragment) {
    std::size_t count = 0;
    for (const auto& line : log.Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

class ResourceFilesTest : public ::testing::Test {
protected:
    // The registry is emptied before the new root goes in, so an asset cached by an earlier test
    // cannot answer for a file of this one.
    ResourceFilesTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the binary apart, and the suite and test names
        // keep tests of one run apart.
        base = fs::temp_directory_path() / ("wumpets-resource-files-" + std::to_string(::getpid()) + "-" +
                                            test->test_suite_name() + "-" + test->name());
        root = base / "Resources";
        fs::create_directories(root);
        Resources::UnloadAll();
        ResourceFiles::Install(root);
    }
    // The root is uninstalled and the assets dropped before the files under them are deleted. The
    // error_code form of remove_all reports failure without throwing, which matters because an
    // exception leaving a destructor would end the program.
    ~ResourceFilesTest() override {
        ResourceFiles::Uninstall();
        Resources::UnloadAll();
        std::error_code error;
        fs::remove_all(base, error);
    }

    // A picture of one colour, given by its red value, so a test can tell frames apart.
    void Picture(const std::string& path, std::uint8_t red, int width = 4, int height = 2) {
        os::PixelImage image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
        // Four bytes make a pixel, so stepping by four touches just its first, the red one. The
        // default 4 x 2 picture has 32 bytes, of which 8 get the red value and the rest stay 255.
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
        fs::create_directories((root / (path + ".png")).parent_path());
        ASSERT_TRUE(os::WritePng((root / (path + ".png")).string(), image));
    }
    // A set's atlas: a picture under the name "<set>.atlas".
    void Atlas(const std::string& set, std::uint8_t red, int width, int height) {
        // Picture adds ".png" to whatever name it is given, so the atlas is written under a
        // passing name and then renamed. For "Anim/Walk" it ends up as "Anim/Walk.atlas", beside
        // the frame folder and not in it, and no stray PNG is left behind.
        Picture(set + "-atlas", red, width, height);
        fs::rename(root / (set + "-atlas.png"), root / (set + ".atlas"));
    }
    // Takes a full file path, unlike Picture, which takes a resource path below the root. The
    // stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the next line of a test runs.
    void File(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Gives 0 for a null texture or one without pixels as well as for a picture whose red is 0, so
    // a 0 alone does not prove that a file was loaded.
    static std::uint8_t Red(const std::shared_ptr<Texture2D>& texture) {
        return texture && texture->hasPixels() ? texture->pixels()[0] : 0;
    }

    // Parent of the root. Tests put files here that must lie outside the root, and the destructor
    // still removes them.
    fs::path base;
    fs::path root;
};

TEST_F(ResourceFilesTest, LoadsAPictureOnceAndSharesIt) {
    // Width and height differ so that swapping them would show.
    Picture("Backgrounds/Title", 200, 6, 3);
    const auto texture = Resources::Load<Texture2D>("Backgrounds/Title");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(Red(texture), 200);
    EXPECT_FALSE(render::IsPlaceholder(*texture));

    // Later loads share the instance, even after the file is gone; a sprite draws the same texture.
    fs::remove(root / "Backgrounds/Title.png");
    // The doubled and trailing slashes reduce to the same key as the plain path. With the file
    // deleted, a second read could not give this texture.
    EXPECT_EQ(Resources::Load<Texture2D>("Backgrounds//Title/"), texture);
    const auto sprite = Resources::Load<Sprite>("Backgrounds/Title");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, texture);
    // With no atlas in play, the sprite's rectangle spans the whole picture, 6 pixels wide here.
    EXPECT_EQ(sprite->rect.width, 6.0f);
    EXPECT_EQ(sprite->pixelsPerUnit, ResourceFiles::kPixelsPerUnit);
    EXPECT_EQ(Resources::Load<Sprite>("Backgrounds/Title"), sprite);
}

TEST_F(ResourceFilesTest, RegisteredAssetsWinAndAClearedRegistryFillsAgainFromFiles) {
    Picture("Pics/One", 1);
    const auto made = std::make_shared<Texture2D>(2, 2, "made in code");
    Resources::Register<Texture2D>("Pics/One", made);
    EXPECT_EQ(Resources::Load<Texture2D>("Pics/One"), made);
    // The registered texture also stands in for the file of the same path when the folder is
    // listed.
    EXPECT_EQ(Resources::LoadAll<Texture2D>("Pics").front(), made);

    // This drops the registration but leaves the root installed, so the next load falls through to
    // the file with red 1.
    Resources::UnloadAll();
    EXPECT_EQ(Red(Resources::Load<Texture2D>("Pics/One")), 1);
}

TEST_F(ResourceFilesTest, AFrameFolderLoadsInNameOrderWithoutItsNeighbours) {
    // Written out of order; "Hop10" shares the folder's name as a prefix and must stay out.
    Picture("Anim/Hop/02", 2);
    // Names sort as text, so the two-digit padding is what puts "02" before "10".
    Picture("Anim/Hop/00", 0);
    Picture("Anim/Hop/10", 10);
    Picture("Anim/Hop/01", 1);
    Picture("Anim/Hop10/00", 99);
    File(root / "Anim/Hop/notes.txt", "not a frame");

    std::vector<int> reds;
    for (const auto& frame : Resources::LoadAll<Texture2D>("Anim/Hop")) reds.push_back(Red(frame));
    EXPECT_THAT(reds, ElementsAre(0, 1, 2, 10));
    // A sprite is found through its picture file, and the listed paths are resource paths without
    // the extension.
    EXPECT_THAT(Resources::PathsIn<Sprite>("Anim/Hop"),
                ElementsAre("Anim/Hop/00", "Anim/Hop/01", "Anim/Hop/02", "Anim/Hop/10"));
    const auto sprites = Resources::LoadAll<Sprite>("Anim/Hop");
    ASSERT_EQ(sprites.size(), 4u);
    // The sprite and the texture loaded by path share one instance, so a frame's pixels are not
    // held twice.
    EXPECT_EQ(sprites[3]->texture, Resources::Load<Texture2D>("Anim/Hop/10"));
    EXPECT_TRUE(Resources::LoadAll<Texture2D>("Anim/Nothing").empty());
}

TEST_F(ResourceFilesTest, SpritePivotsComeFromTheIndexTurnedToTheBottomLeft) {
    // The index measures a pivot's y from the top, while a sprite measures it from the bottom:
    // 0.9375 becomes 1 - 0.9375 = 0.0625, and 0.75 becomes 0.25. A "set" line serves each frame
    // below its folder, as "Anim/Walk/01" shows. The last line does not parse and leaves the
    // others in force.
    File(root / "index.txt",
         "# kind path width height frames pivotX pivotY grounded\n"
         "picture Props/Tree 4 2 1 0.25 0.9375 1\n"
         "set Anim/Walk 4 2 2 0.5 0.75 1\n"
         "picture Broken line\n");
    Picture("Props/Tree", 1);
    Picture("Anim/Walk/00", 2);
    Picture("Anim/Walk/01", 3);
    Picture("Props/Unlisted", 4);

    struct Case {
        const char* path;
        Vector2 pivot;
    };
    // The picture without an index line falls back to a centred pivot.
    for (const Case& c : {Case{"Props/Tree", {0.25f, 0.0625f}}, Case{"Anim/Walk/01", {0.5f, 0.25f}},
                          Case{"Props/Unlisted", {0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.path);
        const auto sprite = Resources::Load<Sprite>(c.path);
        ASSERT_TRUE(sprite);
        EXPECT_FLOAT_EQ(sprite->pivot.x, c.pivot.x);
        EXPECT_FLOAT_EQ(sprite->pivot.y, c.pivot.y);
    }
    // A picture's pivot is not handed to what sits beside it in a folder of the same name.
    EXPECT_FALSE(ResourceFiles::SpritePivot("Props/Tree/00").has_value());
}

// Where a point of the sprite's quad falls in its frame, in frame pixels from the top left: what the sprite
// shows there. A sprite from an atlas must answer as the whole frame's sprite does.
Vector2 FramePixelAt(const Sprite& sprite, Vector2 world, Vector2 regionInFrame, float frameHeight) {
    const float ppu = sprite.pixelsPerUnit;
    // The pivot is a fraction of the atlas region, not of the frame, and may lie outside 0 to 1.
    // In the test below the frame's pivot is 5 pixels from its bottom and the region starts 6
    // above it, so the region's pivot y is (5 - 6) / 8 = -0.125.
    const float x = sprite.pivot.x * sprite.rect.width + world.x * ppu;
    const float yFromBottom = sprite.pivot.y * sprite.rect.height + world.y * ppu;
    // The region's offset is taken from the frame's bottom left, and the subtraction turns the
    // result to count from the top: with the numbers above and a world point of zero, y is 20 - (6
    // - 1) = 15.
    return {regionInFrame.x + x, frameHeight - (regionInFrame.y + yFromBottom)};
}

TEST_F(ResourceFilesTest, AFrameOfAPackedSetDrawsItsAtlasRegionWhereTheFrameStood) {
    File(root / "index.txt", "set Anim/Walk 40 20 2 0.5 0.75 1\n");
    // The separate frames exist too, with reds 2 and 3, so finding red 9 below proves that the
    // atlas was chosen over them.
    Picture("Anim/Walk/00", 2, 40, 20);
    Picture("Anim/Walk/01", 3, 40, 20);
    Atlas("Anim/Walk", 9, 30, 16);
    // Frame 01 sits at 12,2 in the atlas; in its frame it was the 10 x 8 pixels from 15,6.
    File(root / "atlases.txt",
         "atlas Anim/Walk 30 16 40 20\n"
         "frame Anim/Walk/00 1 1 10 8 15 6\n"
         "frame Anim/Walk/01 12 2 10 8 15 6\n");
    const auto sprites = Resources::LoadAll<Sprite>("Anim/Walk");
    ASSERT_EQ(sprites.size(), 2u);
    // Frames of a packed set share the atlas texture and differ in their rectangles.
    EXPECT_EQ(sprites[0]->texture, sprites[1]->texture);
    EXPECT_EQ(sprites[1]->texture->width(), 30);
    EXPECT_EQ(Red(sprites[1]->texture), 9);
    const Sprite& frame = *sprites[1];
    EXPECT_FLOAT_EQ(frame.rect.x, 12.0f);
    // From the atlas's bottom: 16 - 2 - 8.
    EXPECT_FLOAT_EQ(frame.rect.y, 6.0f);
    EXPECT_FLOAT_EQ(frame.rect.width, 10.0f);
    EXPECT_FLOAT_EQ(frame.rect.height, 8.0f);
    // The pivot is where it was in the frame: 20, 15 from the top left.
    for (const Vector2 world : {Vector2(0.0f, 0.0f), Vector2(-0.05f, 0.02f), Vector2(0.04f, -0.03f)}) {
        // The 6 here is the region's distance from the frame's bottom, 20 - 6 - 8. It happens to
        // equal the distance from the top given in the atlas list, so a changed region needs this
        // value worked out again.
        const Vector2 at = FramePixelAt(frame, world, {15.0f, 6.0f}, 20.0f);
        EXPECT_NEAR(at.x, 20.0f + world.x * 100.0f, 1e-4f);
        // World y grows upwards and frame y downwards, hence the minus. At 100 pixels per unit,
        // the point (-0.05, 0.02) lands on 15, 13.
        EXPECT_NEAR(at.y, 15.0f - world.y * 100.0f, 1e-4f);
    }
}

// The atlas list promises a 30 x 16 atlas. If the file is absent or is 31 wide, the listed regions
// cannot be relied on, so the frame's own 40 x 20 picture is drawn and one line is logged.
TEST_F(ResourceFilesTest, APackedSetWithoutItsAtlasOrWithAWrongOneDrawsFromItsFrames) {
    struct Case {
        const char* what;
        bool writeAtlas;
        int atlasWidth;
    };
    for (const Case& c : {Case{"missing", false, 30}, Case{"another size", true, 31}}) {
        SCOPED_TRACE(c.what);
        // Both cases use the same paths, so the second needs an empty registry, an empty folder
        // and a fresh install, or it would see the first one's sprite and files.
        ResourceFiles::Uninstall();
        Resources::UnloadAll();
        fs::remove_all(root);
        ResourceFiles::Install(root);
        Picture("Anim/Hop/00", 4, 40, 20);
        if (c.writeAtlas) Atlas("Anim/Hop", 9, c.atlasWidth, 16);
        File(root / "atlases.txt", "atlas Anim/Hop 30 16 40 20\nframe Anim/Hop/00 1 1 10 8 15 6\n");
        ScopedLogCapture log;
        const auto sprite = Resources::Load<Sprite>("Anim/Hop/00");
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->texture->width(), 40);
        EXPECT_EQ(Red(sprite->texture), 4);
        EXPECT_EQ(LinesWith(log, "Anim/Hop"), 1u);
    }
}

TEST_F(ResourceFilesTest, ReleasingLetsGoOnlyOfWhatNothingElseHolds) {
    Picture("Pics/Kept", 1);
    Picture("Pics/Gone", 2);
    Picture("Pics/Sprite", 3);
    const auto made = std::make_shared<Texture2D>(2, 2, "made in code");
    Resources::Register<Texture2D>("Pics/Made", made);
    std::shared_ptr<Texture2D> kept = Resources::Load<Texture2D>("Pics/Kept");
    // Only a weak pointer is kept, so after this statement the cache is the texture's one owner.
    std::weak_ptr<Texture2D> gone = Resources::Load<Texture2D>("Pics/Gone");
    // The sprite goes first, and then the texture it held.
    std::weak_ptr<Texture2D> underSprite = Resources::Load<Sprite>("Pics/Sprite")->texture;

    // The three are the "Gone" texture, the sprite, and the texture under that sprite. That
    // texture becomes free only once the sprite is released, yet it is counted in the same call.
    // "Kept" is held by this test.
    EXPECT_EQ(ResourceFiles::ReleaseUnused(), 3u);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(underSprite.expired());
    EXPECT_EQ(Resources::Load<Texture2D>("Pics/Kept"), kept);
    // What code registered is not a file's and stays.
    EXPECT_EQ(Resources::Load<Texture2D>("Pics/Made"), made);
    // Asked again, a released picture is read again.
    EXPECT_EQ(Red(Resources::Load<Texture2D>("Pics/Gone")), 2);
}

TEST_F(ResourceFilesTest, PathsThatLeaveTheRootAreRefused) {
    // A real picture outside the root, reachable by each of these paths if they were followed.
    Picture("../Secret", 7);
    const std::string absolute = (base / "Secret").string();
    // The spellings cover a plain step up, one hidden behind a folder, a backslash, a leading dot
    // and an absolute path.
    for (const std::string& path : {std::string("../Secret"), std::string("Anim/../../Secret"),
                                    std::string("..\\Secret"), std::string("./../Secret"), absolute}) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        // A refused path gives null even from Load, where a missing picture would give the
        // placeholder. The two requests for different types together log one line.
        EXPECT_EQ(Resources::Load<Texture2D>(path), nullptr);
        EXPECT_EQ(Resources::TryLoad<TextAsset>(path), nullptr);
        EXPECT_EQ(LinesWith(log, "refused"), 1u);
    }
    EXPECT_TRUE(Resources::LoadAll<Texture2D>("..").empty());
    EXPECT_FALSE(ResourceFiles::FileFor("/etc/passwd", ".txt").has_value());
    // The path is only worked out; no such file has been written.
    EXPECT_EQ(ResourceFiles::FileFor("Anim/Hop/00", ".png"), root / "Anim/Hop/00.png");
}

TEST_F(ResourceFilesTest, AMissingPictureIsLoggedOnceAndShowsThePlaceholder) {
    ScopedLogCapture log;
    const auto first = Resources::Load<Texture2D>("Tiles/Nowhere");
    const auto again = Resources::Load<Texture2D>("Tiles/Nowhere");
    ASSERT_TRUE(first);
    EXPECT_TRUE(render::IsPlaceholder(*first));
    EXPECT_EQ(again, first);
    const auto sprite = Resources::Load<Sprite>("Tiles/Nowhere");
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_TRUE(render::IsPlaceholder(*sprite->texture));
    // Three loads of two types lead to one line, because the first failure is remembered for the
    // path.
    EXPECT_EQ(LinesWith(log, "Tiles/Nowhere"), 1u) << "one line for both types";
    ASSERT_EQ(log.Lines().size(), 1u);

    // Asking whether it exists gets a plain no, and a stand-in never joins a folder.
    EXPECT_EQ(Resources::TryLoad<Texture2D>("Tiles/Nowhere"), nullptr);
    EXPECT_FALSE(Resources::Exists<Texture2D>("Tiles/Nowhere"));
    Picture("Tiles/Real", 5);
    // The placeholder kept for "Tiles/Nowhere" is not counted, so the folder holds just the real
    // picture.
    EXPECT_EQ(Resources::LoadAll<Texture2D>("Tiles").size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ResourceFilesTest, ACorruptPictureIsLoggedOnceAndKeptAsThePlaceholder) {
    File(root / "Anim/Bad/00.png", "not a png at all");
    Picture("Anim/Bad/01", 1);
    ScopedLogCapture log;
    const auto frames = Resources::LoadAll<Texture2D>("Anim/Bad");
    // The bad frame keeps its slot, so the frames after it keep their index and an animation its
    // timing.
    ASSERT_EQ(frames.size(), 2u) << "the set keeps its length";
    EXPECT_TRUE(render::IsPlaceholder(*frames[0]));
    EXPECT_EQ(Red(frames[1]), 1);
    EXPECT_EQ(Resources::Load<Texture2D>("Anim/Bad/00"), frames[0]);
    EXPECT_EQ(LinesWith(log, "Anim/Bad/00"), 1u);
}

TEST_F(ResourceFilesTest, TextAssetsReadJsonThenTxt) {
    File(root / "Audio/Music/Playlists.json", "{\"Menu\": []}");
    File(root / "MapFiles/LevelOrder.txt", "First Steps\n");
    EXPECT_EQ(Resources::Load<TextAsset>("Audio/Music/Playlists")->text, "{\"Menu\": []}");
    const auto order = Resources::Load<TextAsset>("MapFiles/LevelOrder");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text, "First Steps\n");
    // The asset is named by its resource path, without the extension that was found.
    EXPECT_EQ(order->name, "MapFiles/LevelOrder");
    EXPECT_EQ(Resources::Load<TextAsset>("MapFiles/LevelOrder"), order);

    ScopedLogCapture log;
    // Text has no placeholder: a missing one gives null and a warning.
    EXPECT_EQ(Resources::Load<TextAsset>("MapFiles/Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Files read whole are bounded regular files and must be text: the index at 1 MiB, a text asset at 8 MiB.
// What stands where a text should be and is not one is named for what it is, never read or waited on.
TEST_F(ResourceFilesTest, UnusableTextIsRefusedOnceWithTheReason) {
    fs::create_directories(root / "Texts/Folder.json");
    // Opening a pipe for reading waits until something writes to it, so the file's kind has to be
    // checked before it is opened.
    ASSERT_EQ(::mkfifo((root / "Texts/Pipe.json").c_str(), 0644), 0);
    // The link leads to a device that yields bytes without end, so the kind that counts is the
    // target's, not the link's.
    fs::create_symlink("/dev/zero", root / "Texts/Zero.json");
    // The byte 0xE9 would open a longer UTF-8 sequence, but a newline follows. It is the fourth
    // byte, and the message counts from one.
    File(root / "MapFiles/Latin1.txt", "Caf\xe9\n");
    // One byte over the limit, so the check is tested right at its edge.
    File(root / "MapFiles/Huge.txt", std::string((8u << 20) + 1, 'x'));
    // A valid line comes first and the filler pushes the file past 1 MiB. Reading just the first
    // part would yield a pivot, which the check at the end rules out.
    File(root / "index.txt", "picture Props/Tree 4 2 1 0.25 0.9375 1\n" + std::string(1u << 20, '#'));
    Picture("Props/Tree", 1);
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {"MapFiles/Latin1", "is not UTF-8 at byte 4"},
        {"MapFiles/Huge", "is larger than 8 MiB"},
        {"Texts/Folder", "is a directory"},
        {"Texts/Pipe", "is not a regular file"},
        {"Texts/Zero", "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ScopedLogCapture log;
        EXPECT_EQ(Resources::TryLoad<TextAsset>(c.path), nullptr);
        // The second request must give null without logging again, as the refusal is remembered.
        EXPECT_EQ(Resources::TryLoad<TextAsset>(c.path), nullptr);
        EXPECT_TRUE(ResourceFiles::Refused<TextAsset>(c.path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.path), std::string::npos) << log.Lines()[0].text;
    }
    // A file that is absent does not count as refused.
    EXPECT_FALSE(ResourceFiles::Refused<TextAsset>("Texts/Missing"));
    ScopedLogCapture log;
    EXPECT_FALSE(ResourceFiles::SpritePivot("Props/Tree").has_value()) << "an oversized index is not read";
    EXPECT_EQ(LinesWith(log, "index.txt' is larger than 1 MiB"), 1u);
}

TEST_F(ResourceFilesTest, AnAddedFileTypeAnswersOnlyInItsScopeAndReadsARefusedFileOnce) {
    int reads = 0;
    ResourceFiles::AddFileType<Note>(
        "Notes", {".note"}, [&reads](const fs::path& file, const std::string&) -> std::shared_ptr<Note> {
            // Counts calls of the reader, so the test can tell a remembered answer from a repeated
            // read.
            ++reads;
            std::ifstream in(file);
            std::string text;
            std::getline(in, text);
            if (text == "bad") {
                Log::Error("Notes: " + file.filename().string() + " is bad");
                return nullptr;
            }
            return std::make_shared<Note>(Note{text});
        });
    File(root / "Notes/a.note", "hello");
    File(root / "Notes/b.note", "bad");
    File(root / "Other/c.note", "outside");

    EXPECT_EQ(Resources::Load<Note>("Notes/a")->text, "hello");
    EXPECT_EQ(Resources::TryLoad<Note>("Other/c"), nullptr);
    {
        ScopedLogCapture log;
        EXPECT_EQ(Resources::TryLoad<Note>("Notes/b"), nullptr);
        EXPECT_EQ(Resources::TryLoad<Note>("Notes/b"), nullptr);
        EXPECT_EQ(LinesWith(log, "b.note is bad"), 1u);
    }
    // The refused note and the one outside the "Notes" scope are both left out, even when listing
    // from the top.
    EXPECT_THAT(Resources::PathsIn<Note>(""), ElementsAre("Notes/a"));
    // One read for "a" and one for "b" despite its two requests; "c" lies outside the scope and
    // does not reach the reader.
    EXPECT_EQ(reads, 2);
    // The reader refers to the local count of reads, so it is replaced by an empty one before that
    // variable goes out of scope.
    Resources::SetLoader<Note>({}, {});
}

TEST_F(ResourceFilesTest, ANewRootForgetsWhatTheOldOneLoaded) {
    Picture("Pics/One", 1);
    ASSERT_EQ(Red(Resources::Load<Texture2D>("Pics/One")), 1);
    const fs::path other = base / "Other";
    fs::create_directories(other / "Pics");
    // The same picture gets another name under the new root, so each path exists under just one of
    // the two roots.
    fs::copy_file(root / "Pics/One.png", other / "Pics/Two.png");

    // Installing over a root that is still in place must drop its cached assets too, or "Pics/One"
    // would still be found.
    ResourceFiles::Install(other);
    EXPECT_EQ(ResourceFiles::root(), other);
    EXPECT_EQ(Resources::TryLoad<Texture2D>("Pics/One"), nullptr);
    EXPECT_TRUE(Resources::TryLoad<Texture2D>("Pics/Two"));

    ResourceFiles::Uninstall();
    EXPECT_FALSE(ResourceFiles::installed());
    EXPECT_EQ(Resources::TryLoad<Texture2D>("Pics/Two"), nullptr);
    EXPECT_EQ(Resources::count(), 0u);
}

TEST_F(ResourceFilesTest, TheRootIsChosenFromCommandLineThenEnvironmentThenTheBuild) {
    const std::string here = root.string();
    const std::string nowhere = (base / "nowhere").string();
    struct Case {
        std::string commandLine, environment, builtIn, expected;
        std::size_t warnings;
    };
    // A missing folder named by the environment costs one warning and falls through to the
    // built-in path. A missing built-in path is returned without a warning, as there is nothing
    // left to try.
    const Case cases[] = {
        {nowhere, here, here, nowhere, 0},  // the command line is taken as given; the caller checks it
        {"", here, nowhere, here, 0},
        {"", nowhere, here, here, 1},
        {"", "", here, here, 0},
        // Nothing beside a test binary looks like a resource folder, so the built-in path stands.
        {"", "", nowhere, nowhere, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine + "|" + c.environment + "|" + c.builtIn);
        ScopedLogCapture log;
        EXPECT_EQ(ResourceFiles::ChooseRoot(c.commandLine, c.environment, c.builtIn), fs::path(c.expected));
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }

    // Installed beside the executable, the installed assets come before the build's own folder.
    const fs::path installed =
        (fs::read_symlink("/proc/self/exe").parent_path() / "../share/wumpets/Resources").lexically_normal();
    // The clean-up below deletes this parent folder, so the test stops here if one already exists.
    // For a binary in "build/bin" it is "build/share/wumpets".
    ASSERT_FALSE(fs::exists(installed.parent_path())) << "left over from an earlier run";
    fs::create_directories(installed);
    // The built-in folder exists as well, so this shows the order of the two and not a fallback.
    EXPECT_EQ(ResourceFiles::ChooseRoot("", "", here), installed);
    EXPECT_EQ(ResourceFiles::ChooseRoot("", here, nowhere), fs::path(here)) << "the environment still wins";
    // The folder has to go before other runs, because the cases above that leave the command line
    // and environment empty count on its absence.
    fs::remove_all(installed.parent_path());
}

}  // namespace
}  // namespace engine
