#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace menus {

// One song of a playlist. Volumes are in [0, 1] before the player's master volume is applied.
struct Song {
    // Loaded from clipPath when the song is first set up, so only the songs that play are decoded.
    std::shared_ptr<engine::AudioClip> clip;
    std::string clipPath;
    // The name shown on the "now playing" label; the clip's name when empty.
    std::string title;
    bool fadeIn = false;
    bool fadeOut = false;
    float fadeInFrom = 0.0f;
    float fadeInDuration = 1.0f;
    float volume = 1.0f;
    float fadeOutTo = 0.0f;
    float fadeOutDuration = 1.0f;

    // Loads the clip from clipPath when it is not there yet (a missing one is logged once); answers it.
    const std::shared_ptr<engine::AudioClip>& EnsureClip();
};

// Named songs played one after another.
struct Playlist {
    std::vector<Song> songs;
    std::string key;
    // Played only when asked for by key: never picked at random, and never runs out.
    bool keyExclusive = false;
    bool playInOrder = true;
    bool loop = false;
    int currentSong = -1;
    int songsPlayed = 0;

    // The song to play now (the first on the first call); null without songs.
    Song* CurrentSong();
    // Moves on one song, wrapping; null without songs.
    Song* NextSong();
    bool CanPlayMore() const;
    // Fisher-Yates with the engine's random numbers.
    void Shuffle();
};

// The playlists of a playlist file (JSON: {"playlists": [{key, keyExclusive, playInOrder, loop, songs:
// [{clip, title, volume, fadeIn, fadeInFrom, fadeInDuration, fadeOut, fadeOutTo, fadeOutDuration}]}]}).
// Clips are loaded by their resource paths when first played. A malformed entry is logged and ends the
// list there.
std::vector<Playlist> ReadPlaylists(std::string_view json);

}  // namespace menus
