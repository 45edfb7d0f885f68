/*
 * Plays playlists through one audio source, with two coroutines doing the timed work: one waits
 * out the current song and asks for the next, the other moves the volume. The static calls find or
 * create the player and act on it, so callers need no reference. Setup is where a chosen song
 * becomes the current one: it loads the clip, sets or fades the volume, restarts the song timer
 * and renews the label. The muted flag on the source and the stored preference together carry the
 * on/off choice across runs.
 */
#include "frame/pieces/MusicCoordinator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/AlphaTween.h"

namespace menus {

namespace {
// Eases in and out between two values; x is clamped, so overshooting the end cannot pass the
// target. From 0 to 0.8 at x = 0.25 the weight is 0.1875 - 0.03125 = 0.15625, which gives 0.125.
float SmoothStep(float from, float to, float x) {
    const float t = engine::Mathf::Clamp01(x);
    return from + (to - from) * (3.0f * t * t - 2.0f * t * t * t);
}

std::string MusicOffWords() {
    return engine::i18n::Tr("Music Off");
}
}  // namespace

MusicCoordinator* MusicCoordinator::Existing() {
    return engine::SingleInstance<MusicCoordinator>();
}

MusicCoordinator* MusicCoordinator::Instance() {
    if (MusicCoordinator* player = Existing()) return player;
    // The lookup is repeated after instantiating, so callers get whatever player is then
    // registered, or nullptr.
    engine::Resources::Instantiate(kTemplatePath);
    return Existing();
}

void MusicCoordinator::Awake() {
    if (!engine::KeepSingleInstance(*this)) {
        // Start must know this too: its setup calls are static and reach the surviving player, so
        // a copy would change the music already playing.
        isCopy_ = true;
        return;
    }
    currentButtonState = 1;
    source = GetComponent<engine::AudioSource>();
    // Muted before the first song is set up, so nothing is heard or shown playing on the first frame.
    if (engine::PlayerPrefs::GetInt(kMutedKey, 0) == 1) {
        if (auto* out = source.get()) out->mute = true;
        currentButtonState = 0;
    }
}

void MusicCoordinator::Start() {
    if (isCopy_) return;
    // A playlist is set up even when music is stored as off, so a song is already chosen when the
    // button turns it on. The block below then silences and stops it again.
    if (startupType == MC_StartType::SPECIFIC) SetupSpecificPlaylist(specificStartupKey, playOnStart);
    if (startupType == MC_StartType::RANDOM) SetupRandomPlaylist(playOnStart);
    if (engine::PlayerPrefs::GetInt(kMutedKey, 0) == 1) {
        Mute();
        Stop();
        currentButtonState = 0;
    }
}

void MusicCoordinator::SetupOnNewScene() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    engine::GameObject* label = engine::GameObject::Find("MusicText");
    // In a scene without the label this becomes null, and SetLabel then does nothing.
    player->nowPlayingLabel = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
}

void MusicCoordinator::ChangePitch(float newPitch) {
    if (MusicCoordinator* player = Instance(); player != nullptr && player->source)
        player->source->pitch = newPitch;
}

void MusicCoordinator::SetupRandomPlaylist(bool play) {
    if (MusicCoordinator* player = Instance()) player->RandomPlaylist(play);
}

void MusicCoordinator::RandomPlaylist(bool play) {
    // Holds indices into playlists, not positions among the open ones. With playlists 0, 1, 2 and
    // 1 key-exclusive it is {0, 2}, so the draw picks position 0 or 1 and plIndex becomes 0 or 2.
    // With nothing open, the current song and index stay as they were.
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(playlists.size()); ++i)
        if (!playlists[static_cast<size_t>(i)].keyExclusive) open.push_back(i);
    if (open.empty()) return;
    plIndex = open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
    Playlist& chosen = playlists[static_cast<size_t>(plIndex)];
    // The label names the song; a playlist's key is the game's own word, not a title.
    if (Song* song = chosen.CurrentSong()) Setup(*song, play);
    playingSpecificPlaylist = false;
}

void MusicCoordinator::SetupSpecificPlaylist(const std::string& key, bool play) {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    auto& lists = player->playlists;
    const auto found =
        std::find_if(lists.begin(), lists.end(), [&](const Playlist& p) { return p.key == key; });
    // An unknown key leaves the current music untouched.
    if (found == lists.end()) return;
    player->plIndex = static_cast<int>(found - lists.begin());
    // Shuffled before the current song is read, so the new order already decides which song is set
    // up.
    if (!found->playInOrder) found->Shuffle();
    if (Song* song = found->CurrentSong()) player->Setup(*song, play);
    player->playingSpecificPlaylist = true;
}

void MusicCoordinator::Setup(Song& song, bool play) {
    // The clip has to be loaded first: the song timer and the label title below both read it.
    if (auto* out = source.get()) out->clip = song.EnsureClip();
    if (song.fadeIn)
        FadeVolume(song.fadeInFrom, song.volume, song.fadeInDuration);
    else if (auto* out = source.get())
        out->volume = song.volume * masterVolume;
    // Only one timer may run; a leftover one would call GetNext in the middle of the new song.
    StopCoroutine(songSwitcher);
    songSwitcher = StartCoroutine(SongSwitch(song));
    if (play) Play();
    const std::string title =
        !song.title.empty() ? song.title : (song.clip ? song.clip->name : std::string());
    // Music switched off keeps its label hidden.
    SetLabel([title] { return engine::i18n::FormatText(engine::i18n::Tr("Now Playing: {0}"), {title}); },
             !(source && source->mute));
}

// Takes the song by value, so the coroutine keeps its own copy across frames and does not depend
// on the playlist's storage.
engine::Routine MusicCoordinator::SongSwitch(Song song) {
    const float length = song.clip ? song.clip->length() : 0.0f;
    float elapsed = 0.0f;
    // At least a frame per song, so playlists of missing clips cannot switch in a loop.
    if (!song.fadeOut) {
        // Pitch-corrected, so the switch follows the playback position when the pitch is bent.
        do {
            co_await engine::WaitNextFrame{};
            const engine::AudioSource* out = source.get();
            // Counts clip time rather than clock time: at pitch 2 a 180 s clip is over after 90 s,
            // at pitch 0.5 after 360 s.
            elapsed += engine::Time::unscaledDeltaTime() * (out != nullptr ? out->pitch : 1.0f);
        } while (elapsed < length);
    } else {
        do {
            co_await engine::WaitNextFrame{};
            elapsed += engine::Time::deltaTime();
        } while (elapsed < length - song.fadeOutDuration - 0.5f);
        FadeVolume(CurrentVolume(), song.fadeOutTo, song.fadeOutDuration);
    }
    GetNext();
}

void MusicCoordinator::GetNext() {
    // The index is checked because playlists is a public setting that may be empty or shorter than
    // plIndex.
    if (plIndex >= 0 && plIndex < static_cast<int>(playlists.size())) {
        Playlist& current = playlists[static_cast<size_t>(plIndex)];
        if (current.CanPlayMore()) {
            if (Song* song = current.NextSong()) Setup(*song, true);
            return;
        }
    }
    // Reached when the current playlist has run out; looping and key-exclusive ones do not get
    // here.
    RandomPlaylist(true);
}

void MusicCoordinator::Play() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    if (auto* out = player->source.get()) out->Play();
    player->isPlaying = true;
    player->isPaused = false;
}

void MusicCoordinator::Pause() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    if (auto* out = player->source.get()) out->Pause();
    player->isPaused = true;
}

void MusicCoordinator::Stop() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    if (auto* out = player->source.get()) out->Stop();
    player->isPlaying = false;
    player->isPaused = false;
}

void MusicCoordinator::Mute() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    player->SetLabel(MusicOffWords, false);
    if (auto* out = player->source.get()) out->mute = true;
}

void MusicCoordinator::Unmute() {
    MusicCoordinator* player = Instance();
    if (player != nullptr && player->source) player->source->mute = false;
}

bool MusicCoordinator::IsMuted() {
    MusicCoordinator* player = Instance();
    return player != nullptr && player->source && player->source->mute;
}

void MusicCoordinator::MusicButton_OnClick() {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    // Every press is one change a child can hear and see.
    if (IsMuted()) {
        // Unmuted before the next song is set up, because Setup flashes the label only when the
        // source is not muted.
        Unmute();
        engine::PlayerPrefs::SetInt(kMutedKey, 0);
        player->currentButtonState = 1;
        player->GetNext();
        // GetNext starts playback itself when it finds a song; this also restarts the source when
        // it found none.
        Play();
    } else {
        Mute();
        Stop();
        engine::PlayerPrefs::SetInt(kMutedKey, 1);
        player->currentButtonState = 0;
        // Mute has already put up these words without the flash; setting them again with it makes
        // the press visible.
        player->SetLabel(MusicOffWords, true);
    }
}

bool MusicCoordinator::MutedByChoice() {
    // Uses Existing, not Instance, so drawing a music button does not create the player.
    if (const MusicCoordinator* player = Existing(); player != nullptr && player->source)
        return player->source->mute;
    return engine::PlayerPrefs::GetInt(kMutedKey, 0) == 1;
}

float MusicCoordinator::CurrentVolume() const {
    const auto* out = source.get();
    if (out == nullptr || masterVolume == 0.0f) return 0.0f;
    return out->volume / masterVolume;
}

void MusicCoordinator::FadeIn(float to) {
    if (MusicCoordinator* player = Instance())
        FadeVolume(player->CurrentVolume(), to, player->defaultFadeInDuration);
}

void MusicCoordinator::FadeIn(float from, float to) {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    if (player->masterVolume == 0.0f) {
        if (auto* out = player->source.get()) out->volume = 0.0f;
        return;
    }
    FadeVolume(from, to, player->defaultFadeInDuration);
}

void MusicCoordinator::FadeOut(float to) {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    if (player->masterVolume == 0.0f) {
        if (auto* out = player->source.get()) out->volume = 0.0f;
        return;
    }
    FadeVolume(player->CurrentVolume(), to, player->defaultFadeOutDuration);
}

void MusicCoordinator::FadeOut(float from, float to) {
    if (MusicCoordinator* player = Instance()) FadeVolume(from, to, player->defaultFadeOutDuration);
}

void MusicCoordinator::FadeVolume(float from, float to, float duration) {
    MusicCoordinator* player = Instance();
    if (player == nullptr) return;
    // A new fade replaces the running one; otherwise both would write the volume every frame.
    player->StopCoroutine(player->volumeFader);
    player->volumeFader = player->StartCoroutine(player->VolumeFade(from, to, duration));
}

engine::Routine MusicCoordinator::VolumeFade(float from, float to, float duration) {
    // The master volume is read once here, so changing it during a fade does not alter that fade.
    from *= masterVolume;
    to *= masterVolume;
    // A duration of 0 skips the loop, which avoids the division and sets the target at once.
    for (float elapsed = 0.0f; elapsed < duration;) {
        if (auto* out = source.get()) out->volume = SmoothStep(from, to, elapsed / duration);
        co_await engine::WaitNextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (auto* out = source.get()) out->volume = to;
}

bool MusicCoordinator::IsPlaying() {
    MusicCoordinator* player = Instance();
    return player != nullptr && player->isPlaying;
}

bool MusicCoordinator::IsPlayingSpecificPlaylist() {
    MusicCoordinator* player = Instance();
    return player != nullptr && player->playingSpecificPlaylist;
}

void MusicCoordinator::SetLabel(std::function<std::string()> words, bool flash) {
    engine::Text* label = nowPlayingLabel.get();
    if (label == nullptr) return;
    engine::i18n::Localize(*label, std::move(words));
    if (!flash) return;
    // The fade sits on the label or, when the label lies on a backing, on the backing that holds both.
    auto* tween = label->GetComponent<engine::AlphaTween>();
    // The parent is tried only when the label has no tween of its own; with neither, the words
    // change without a flash.
    if (tween == nullptr && label->transform().parent() != nullptr)
        tween = label->transform().parent()->gameObject().GetComponent<engine::AlphaTween>();
    if (tween != nullptr) {
        tween->SetDirection(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

}  // namespace menus
