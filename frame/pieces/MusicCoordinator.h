#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "frame/pieces/Playlist.h"

namespace menus {

enum class MC_StartType : int32_t { NONE = 0, RANDOM = 1, SPECIFIC = 2 };

// The one music player of the run. It lives on the object made from the template "MusicBox" (on the first
// call that needs it) and survives every scene change; a later copy destroys its own object. It plays named
// playlists song after song, shows what plays on the current scene's "MusicText" label, can be switched
// off with the music button (remembered under "MusicMuted"), and lets the game bend its pitch.
//
// Every operation is static and first makes sure the player exists; without a "MusicBox" template they
// do nothing.
class MusicCoordinator : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "MusicBox";
    static constexpr const char* kMutedKey = "MusicMuted";

    // Settings.
    std::vector<Playlist> playlists;
    bool playOnStart = true;
    MC_StartType startupType = MC_StartType::RANDOM;
    std::string specificStartupKey;
    float masterVolume = 1.0f;
    float defaultFadeInDuration = 1.0f;
    float defaultFadeOutDuration = 1.0f;

    // Run-time state.
    engine::Ref<engine::AudioSource> source;
    int plIndex = 0;
    bool isPlaying = false;
    bool isPaused = false;
    bool playingSpecificPlaylist = false;
    int currentButtonState = 0;
    engine::Ref<engine::Text> nowPlayingLabel;

    // The player, made from "MusicBox" when there is none; nullptr without the template.
    static MusicCoordinator* Instance();
    // The player if one exists, without making one.
    static MusicCoordinator* Existing();

    // Binds the label of the scene just loaded (the object named "MusicText").
    static void SetupOnNewScene();
    static void ChangePitch(float newPitch);
    static void SetupRandomPlaylist(bool play = false);
    static void SetupSpecificPlaylist(const std::string& key, bool play = false);
    static void Play();
    static void Pause();
    static void Stop();
    static void Mute();
    static void Unmute();
    static bool IsMuted();
    // One press of the music button: music off when it plays, else on again with the next song.
    static void MusicButton_OnClick();
    // Whether the player chose music off: the stored choice until the player exists, then its source.
    static bool MutedByChoice();
    static void FadeIn(float to);
    static void FadeIn(float from, float to);
    static void FadeOut(float to);
    static void FadeOut(float from, float to);
    static void FadeVolume(float from, float to, float duration);
    static bool IsPlaying();
    static bool IsPlayingSpecificPlaylist();

    void Awake() override;
    void Start() override;

private:
    // Shows what `words` builds (in the shown language, again after a change of language).
    void SetLabel(std::function<std::string()> words, bool flash);
    void Setup(Song& song, bool play);
    void GetNext();
    void RandomPlaylist(bool play);
    engine::Routine SongSwitch(Song song);
    engine::Routine VolumeFade(float from, float to, float duration);
    float CurrentVolume() const;

    engine::RoutineHandle songSwitcher;
    engine::RoutineHandle volumeFader;
    bool isCopy_ = false;
};

}  // namespace menus
