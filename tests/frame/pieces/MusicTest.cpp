/*
 * Exercises the shared music player, its on/off button, the sound effect player and the reading of
 * playlist files. The fixture registers a template for the player, which is filled from the
 * playlists member when the player is first made, and keeps the stored settings in a folder of its
 * own. A test therefore sets playlists and preferences first, then calls Player or Instance, and
 * afterwards advances time and looks at the source's clip, pitch and volume. The last test needs
 * no scene and replaces the audio loader instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/pieces/AudioManager.h"
#include "frame/pieces/MusicButton.h"
#include "frame/pieces/MusicCoordinator.h"
#include "frame/pieces/Playlist.h"

namespace menus {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The clip is made directly, so such a song plays without going through the resource loader.
Song MakeSong(const std::string& name, float seconds) {
    Song song;
    song.clip = engine::AudioClip::Create(name, seconds);
    song.volume = 0.8f;
    return song;
}

Playlist MakePlaylist(const std::string& key, std::vector<std::string> songs, bool loop = false,
                      bool exclusive = false) {
    Playlist playlist;
    playlist.key = key;
    playlist.loop = loop;
    playlist.keyExclusive = exclusive;
    // Each song lasts one second, which the tests below use to step from song to song.
    for (const std::string& name : songs) playlist.songs.push_back(MakeSong(name, 1.0f));
    return playlist;
}

class MusicTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.01);
        // Named after the running test, so that tests running side by side do not share stored
        // settings.
        dataDir =
            fs::temp_directory_path() /
            ("wumpets-music-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since a stored mute would change
        // how the player starts.
        fs::remove_all(dataDir);
        engine::SetPersistentDataPath(dataDir.string());
        playlists = {MakePlaylist("Level", {"A", "B", "C"})};
        // The template reads playlists when it is instantiated, not when it is registered, so a
        // test can still replace the list up to its first use of the player.
        engine::Resources::RegisterTemplate(MusicCoordinator::kTemplatePath, [this] {
            engine::GameObject* box = engine::GameObject::Create("MusicBox");
            Add<engine::AudioSource>(box);
            auto* player = Add<MusicCoordinator>(box);
            player->playlists = playlists;
            // Starting with a named playlist makes the first song predictable; the tests count on
            // hearing A first.
            player->startupType = MC_StartType::SPECIFIC;
            player->specificStartupKey = "Level";
            // Remembers each box made from the template. The reference turns false once its object
            // is destroyed, which the scene change test uses.
            boxes.emplace_back(box);
            return box;
        });
    }
    // The folder is deleted last, after the scene is gone and the preferences are closed, so that
    // neither still has a file in it.
    void TearDown() override {
        HeadlessFixture::TearDown();
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        fs::remove_all(dataDir);
    }

    // Stored settings and playlists have to be in place before this call, because the frame it
    // runs is where the player begins.
    MusicCoordinator* Player() {
        MusicCoordinator* player = MusicCoordinator::Instance();
        RunFrames(1);  // its start-up
        return player;
    }
    // Gives an empty name when the source has no clip, so a comparison fails without a null
    // access.
    std::string Playing(MusicCoordinator& player) const {
        return player.source->clip ? player.source->clip->name : "";
    }

    fs::path dataDir;
    std::vector<Playlist> playlists;
    std::vector<engine::Ref<engine::GameObject>> boxes;
};

TEST_F(MusicTest, AStoredMuteStartsThePlayerMutedAndTheButtonTogglesIt) {
    PlayerPrefs::SetInt("MusicMuted", 1);
    MusicCoordinator* player = Player();
    EXPECT_TRUE(MusicCoordinator::IsMuted());
    EXPECT_FALSE(player->isPlaying);
    EXPECT_EQ(player->currentButtonState, 0);

    MusicCoordinator::MusicButton_OnClick();
    EXPECT_FALSE(MusicCoordinator::IsMuted());
    EXPECT_TRUE(player->isPlaying);
    // Unmuting moves on to the next song, even though A was never heard here.
    EXPECT_EQ(Playing(*player), "B");  // the next song
    // The default of -1 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicMuted", -1), 0);
    EXPECT_EQ(player->currentButtonState, 1);

    MusicCoordinator::MusicButton_OnClick();
    EXPECT_TRUE(MusicCoordinator::IsMuted());
    EXPECT_FALSE(player->isPlaying);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicMuted", -1), 1);
}

// With the two shipped playlists every press still switches: off, on, off.
TEST_F(MusicTest, WithTwoPlaylistsEveryPressTogglesTheMusic) {
    playlists.push_back(MakePlaylist("Menu", {"M"}));
    MusicCoordinator* player = Player();
    // Nothing is stored at the start, so the music is on and the first press turns it off.
    for (const bool mutedAfter : {true, false, true}) {
        MusicCoordinator::MusicButton_OnClick();
        EXPECT_EQ(MusicCoordinator::IsMuted(), mutedAfter);
        EXPECT_EQ(player->isPlaying, !mutedAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("MusicMuted", -1), mutedAfter ? 1 : 0);
    }
}

TEST_F(MusicTest, APlaylistThatDoesNotLoopHandsOverAfterItsLastSong) {
    MusicCoordinator* player = Player();
    std::vector<std::string> heard{Playing(*player)};
    for (int i = 0; i < 4; ++i) {
        // Slightly more than one song. The samples fall at 1.02, 2.04, 3.06 and 4.08 s, so the
        // lead over the song changes stays far below a song's length.
        RunSeconds(1.02);
        heard.push_back(Playing(*player));
    }
    // The only other choice is the same playlist again: its current (third) song plays once more.
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C", "C", "C"}));
    // Once its last song is over, the playlist no longer counts as one that was asked for by key.
    EXPECT_FALSE(player->playingSpecificPlaylist);
}

TEST_F(MusicTest, AKeyExclusivePlaylistRepeatsForever) {
    // Loop is off, so the return from B to A comes from the exclusive flag alone; without it the
    // last song would be repeated as in the test above.
    playlists = {MakePlaylist("Level", {"A", "B"}, false, true)};
    MusicCoordinator* player = Player();
    std::vector<std::string> heard{Playing(*player)};
    for (int i = 0; i < 4; ++i) {
        RunSeconds(1.02);
        heard.push_back(Playing(*player));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
}

// The song switch follows the playback position, so a lower pitch makes a song last longer.
TEST_F(MusicTest, TheNextSongWaitsForTheSlowerPlaybackWhenThePitchIsLowered) {
    MusicCoordinator* player = Player();
    MusicCoordinator::ChangePitch(0.6f);
    EXPECT_FLOAT_EQ(player->source->pitch, 0.6f);
    // At a pitch of 0.6 only 0.9 s of the clip has been played by now. A switch timed by the clock
    // would have come at 1.0 s.
    RunSeconds(1.5);
    EXPECT_EQ(Playing(*player), "A");
    RunSeconds(0.2);  // 1.0 s of clip at 0.6 takes 1.67 s
    EXPECT_EQ(Playing(*player), "B");
}

TEST_F(MusicTest, APlaylistOfMissingClipsWaitsAFramePerSongInsteadOfSpinning) {
    Playlist gone;
    gone.key = "Level";
    gone.loop = true;
    for (const char* path : {"Audio/Music/Gone", "Audio/Music/AlsoGone"}) {
        Song song;
        // Only a path is given, so the player has to load the clip itself and fails.
        song.clipPath = path;
        gone.songs.push_back(song);
    }
    playlists = {gone};
    // Capturing starts before the player is made, because the failed load is logged as soon as the
    // first song is tried.
    engine::ScopedLogCapture log;
    MusicCoordinator* player = Player();
    // Since the playlist loops, a search for a playable song within a single frame would not end
    // and this call would hang.
    RunFrames(5);
    EXPECT_EQ(player->source->clip, nullptr);
    EXPECT_TRUE(log.Contains("Gone"));
}

TEST_F(MusicTest, AFadeReachesItsTargetSmoothlyAtItsEnd) {
    MusicCoordinator* player = Player();
    player->masterVolume = 0.5f;
    // The target of 1.0 is multiplied by the master volume, giving 0.5 at the end. The song's own
    // volume of 0.8 plays no part, or the result would be 0.4.
    MusicCoordinator::FadeVolume(0.0f, 1.0f, 0.5f);
    RunSeconds(0.25);
    EXPECT_NEAR(player->source->volume, 0.25f, 0.03f);  // half way, half the span
    RunSeconds(0.1);
    // A fade at constant speed would be at about 0.35 after 0.35 s. More than that is expected, as
    // from a curve that is steepest in its middle.
    EXPECT_GT(player->source->volume, 0.35f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(player->source->volume, 0.5f);
}

TEST_F(MusicTest, APlaylistNotInOrderIsShuffledWhenChosenByKey) {
    playlists = {MakePlaylist("Level", {"A", "B", "C", "D", "E", "F", "G", "H"})};
    playlists[0].playInOrder = false;
    MusicCoordinator* player = Player();
    std::vector<std::string> order;
    for (const Song& song : player->playlists[0].songs) order.push_back(song.clip->name);
    // Eight songs have 40320 possible orders, so an even shuffle hardly ever returns the original
    // one.
    EXPECT_NE(order, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H"}));
    // Sorting the result shows that no song was lost or doubled.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H"}));
}

TEST_F(MusicTest, TheLabelOfEachSceneShowsWhatPlays) {
    // The label is not handed to the player. It has to exist before SetupOnNewScene, which picks
    // it up for the scene.
    engine::GameObject::Create("MusicText")->AddComponent<engine::Text>();
    MusicCoordinator::SetupOnNewScene();
    MusicCoordinator::SetupSpecificPlaylist("Level", true);
    EXPECT_EQ(MusicCoordinator::Instance()->nowPlayingLabel->text, "Now Playing: A");
    // A playlist's key is never shown as if it were a title.
    MusicCoordinator::SetupSpecificPlaylist("Nothing");
    MusicCoordinator::SetupRandomPlaylist(true);
    EXPECT_EQ(MusicCoordinator::Instance()->nowPlayingLabel->text.find("Playlist"), std::string::npos);
    MusicCoordinator::Mute();
    EXPECT_EQ(MusicCoordinator::Instance()->nowPlayingLabel->text, "Music Off");
}

TEST_F(MusicTest, ANewSongFlashesTheLabelOrTheBackingItLiesOn) {
    for (const bool onBacking : {false, true}) {
        SCOPED_TRACE(onBacking ? "fade on the backing" : "fade on the label");
        engine::GameObject* backing = engine::GameObject::Create("NowPlaying");
        engine::GameObject* label = engine::GameObject::Create("MusicText");
        label->transform().SetParent(&backing->transform(), false);
        Add<engine::Text>(label);
        // The fade may sit on the text itself or on its parent, and the player must start it in
        // both places.
        engine::GameObject* faded = onBacking ? backing : label;
        auto* group = Add<engine::CanvasGroup>(faded);
        group->alpha = 0.0f;
        auto* fade = Add<engine::AlphaTween>(faded);
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 1.0f;
        fade->SetEnabled(false);
        MusicCoordinator::SetupOnNewScene();
        MusicCoordinator::SetupSpecificPlaylist("Level", true);
        // Covers 0.2 s of a fade that takes 1 s, so the alpha has clearly left 0 without being
        // near its end.
        RunFrames(20);
        EXPECT_GT(group->alpha, 0.1f);
        // Takes the label along as its child, so the second pass finds only its own MusicText.
        engine::DestroyImmediate(backing);
    }
}

// The picture follows the stored choice from the button's first frame, before the player has started,
// and every press changes it.
TEST_F(MusicTest, TheMusicButtonShowsWhetherMusicIsOffFromTheFirstFrame) {
    for (const bool storedMuted : {false, true}) {
        SCOPED_TRACE(storedMuted ? "stored off" : "stored on");
        PlayerPrefs::SetInt("MusicMuted", storedMuted ? 1 : 0);
        engine::GameObject* object = engine::GameObject::Create("MusicButton");
        auto* image = Add<engine::Image>(object);
        auto* button = Add<engine::Button>(object);
        const auto on = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(1, 1, "on"));
        const auto off = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(1, 1, "off"));
        // The sprites are set inside the call because the picture is checked right after it,
        // without a frame in between.
        object->AddComponent<MusicButton>([&](MusicButton& music) {
            music.normalMusicButton = on;
            music.muteMusicButton = off;
        });
        EXPECT_EQ(image->sprite, storedMuted ? off : on);
        MusicCoordinator::Instance();  // made by the scene after its controls, as the scenes do
        RunFrames(1);
        EXPECT_EQ(image->sprite, storedMuted ? off : on);
        EXPECT_EQ(MusicCoordinator::IsMuted(), storedMuted);
        for (int press = 1; press <= 2; ++press) {
            button->Press();
            // An odd number of presses reverses the stored choice and an even number restores it.
            // Stored on: press 1 shows off, press 2 shows on.
            EXPECT_EQ(image->sprite, (storedMuted != (press % 2 == 1)) ? off : on) << press;
        }
        engine::DestroyImmediate(object);
        // Without this the next pass would meet the old player, which has already read the
        // previous setting.
        for (auto& box : boxes)
            if (box) engine::DestroyImmediate(box.get());
        boxes.clear();
    }
}

// The player and the sound player each stay one across scene changes; a scene's own copy goes.
TEST_F(MusicTest, OneSharedPlayerOfEachKindSurvivesASceneChange) {
    engine::Resources::RegisterTemplate("SoundPlayer", [this] {
        engine::GameObject* box = engine::GameObject::Create("SoundPlayer");
        Add<engine::AudioSource>(box);
        Add<AudioManager>(box);
        return box;
    });
    engine::SceneManager::RegisterScene("First", 10, [] {
        // Makes the first box, as the player does not exist yet.
        MusicCoordinator::SetupOnNewScene();
        engine::Resources::Instantiate("SoundPlayer");
    });
    engine::SceneManager::RegisterScene("Second", 11, [] {
        // Stands for a scene that brings its own player. This second box has to give way to the
        // one that is already running.
        engine::Resources::Instantiate(MusicCoordinator::kTemplatePath);
        engine::Resources::Instantiate("SoundPlayer");
        MusicCoordinator::SetupOnNewScene();
    });
    ASSERT_TRUE(Runtime().LoadSceneNow("First"));
    RunFrames(2);
    MusicCoordinator* player = MusicCoordinator::Existing();
    AudioManager* sounds = AudioManager::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(sounds, nullptr);
    // Marks the running player; a replacement would come up with its own pitch and not 0.8.
    MusicCoordinator::ChangePitch(0.8f);

    ASSERT_TRUE(Runtime().LoadSceneNow("Second"));
    RunFrames(2);
    EXPECT_EQ(MusicCoordinator::Existing(), player);
    EXPECT_EQ(AudioManager::Instance(), sounds);
    EXPECT_FLOAT_EQ(player->source->pitch, 0.8f);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0]);
    EXPECT_FALSE(boxes[1]);  // the second scene's copy
}

TEST_F(MusicTest, AnEffectAtAnotherPitchGivesThePitchBackAfterItsLength) {
    engine::GameObject* box = engine::GameObject::Create("SoundPlayer");
    auto* source = Add<engine::AudioSource>(box);
    auto* sounds = Add<AudioManager>(box);
    sounds->sfxVolume = 0.7f;
    const auto pop = engine::AudioClip::Create("Pop", 0.3f);
    sounds->PlaySFXClip(pop, 1.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_EQ(source->lastPlayedClip(), pop);
    // At 1.5 times the speed the 0.3 s clip is over after 0.2 s, yet the pitch is still raised at
    // 0.25 s: it is given back after the clip's nominal length.
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    sounds->PlaySFXClip(pop);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    sounds->muteSFX = true;
    // The mute reaches the source in the next frame, not when the flag is set.
    RunFrames(1);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

// Clips are decoded when a song first plays, so a missing one shows up then.
TEST(PlaylistFileTest, APlaylistFileIsReadWithoutLoadingItsClipsAndABadEntryIsLogged) {
    int loads = 0;
    // Counts each load and knows a single clip; null stands for a missing file.
    engine::Resources::SetLoader<engine::AudioClip>(
        [&](std::string_view path, bool) -> std::shared_ptr<void> {
            ++loads;
            if (path != "Audio/Music/Tune") return nullptr;
            return engine::AudioClip::Create("Tune", 60.0f);
        });
    engine::ScopedLogCapture log;
    // Contains two kinds of error. A song without a clip is left out while its playlist stays, but
    // a loop value of the wrong type costs the whole Broken playlist.
    auto lists = ReadPlaylists(R"({"playlists": [
        {"key": "Menu", "loop": true, "songs": [{"clip": "Audio/Music/Tune", "title": "A Tune", "volume": 0.7},
                                                 {"clip": "Audio/Music/Missing"}, {"title": "No clip"}]},
        {"key": "Broken", "loop": "sometimes"}]})");
    EXPECT_EQ(loads, 0);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].key, "Menu");
    EXPECT_TRUE(lists[0].loop);
    ASSERT_EQ(lists[0].songs.size(), 2u);
    EXPECT_EQ(lists[0].songs[0].title, "A Tune");
    EXPECT_FLOAT_EQ(lists[0].songs[0].volume, 0.7f);
    EXPECT_TRUE(log.Contains("malformed"));
    EXPECT_TRUE(log.Contains("names no clip"));

    ASSERT_NE(lists[0].songs[0].EnsureClip(), nullptr);
    EXPECT_EQ(lists[0].songs[1].EnsureClip(), nullptr);
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_TRUE(ReadPlaylists("not json").empty());
    // The loader refers to the local counter, so it is taken out before the test ends, and the
    // clips it delivered are dropped.
    engine::Resources::SetLoader<engine::AudioClip>({});
    engine::Resources::UnloadAll();
}

}  // namespace
}  // namespace menus
