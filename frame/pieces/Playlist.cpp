/*
 * Keeps each playlist's position and turns playlist JSON into songs. A playlist tracks the index
 * of its current song and how many songs it has started; the two advance together, and the count
 * decides whether it has run out. Reading stores only clip paths, and the first EnsureClip call on
 * a song turns its path into a clip.
 */
#include "frame/pieces/Playlist.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

namespace menus {

Song* Playlist::CurrentSong() {
    if (songs.empty()) return nullptr;
    // The first call starts the list and counts its first song; later calls return the same song
    // without counting again.
    if (songsPlayed == 0) {
        currentSong = 0;
        songsPlayed = 1;
    }
    if (currentSong < 0 || currentSong >= static_cast<int>(songs.size())) currentSong = 0;
    return &songs[static_cast<size_t>(currentSong)];
}

Song* Playlist::NextSong() {
    if (songs.empty()) return nullptr;
    ++songsPlayed;
    // With three songs, index 2 wraps to 0, and the initial -1 also leads to 0.
    currentSong = (currentSong + 1) % static_cast<int>(songs.size());
    if (currentSong < 0) currentSong = 0;
    return &songs[static_cast<size_t>(currentSong)];
}

const std::shared_ptr<engine::AudioClip>& Song::EnsureClip() {
    if (!clip && !clipPath.empty()) {
        clip = engine::Resources::Load<engine::AudioClip>(clipPath);
        if (!clip) {
            engine::Log::Error("Music: no clip '" + clipPath + "'");
            // With the path cleared, later calls skip both the load and the log and return the
            // empty clip.
            clipPath.clear();
        }
    }
    return clip;
}

bool Playlist::CanPlayMore() const {
    // The count includes the song now playing: with three songs it is 3 during the last one, and 3
    // < 3 ends the list.
    return loop || keyExclusive || songsPlayed < static_cast<int>(songs.size());
}

// Only the songs move; the index and the count stay, so the current index may name another song
// afterwards.
void Playlist::Shuffle() {
    for (int n = static_cast<int>(songs.size()); n >= 2; --n) {
        const int k = engine::Random::Range(0, n);
        std::swap(songs[static_cast<size_t>(k)], songs[static_cast<size_t>(n - 1)]);
    }
}

namespace {
// Throws the JSON library's exception for a field of the wrong type.
Playlist ReadPlaylist(const nlohmann::json& entry) {
    Playlist playlist;
    // An entry that is not an object still becomes a playlist, with no key and no songs.
    if (!entry.is_object()) return playlist;
    playlist.key = entry.value("key", "");
    playlist.keyExclusive = entry.value("keyExclusive", false);
    playlist.playInOrder = entry.value("playInOrder", true);
    playlist.loop = entry.value("loop", false);
    for (const auto& item : entry.value("songs", nlohmann::json::array())) {
        if (!item.is_object()) continue;
        Song song;
        song.clipPath = item.value("clip", "");
        // A song without a clip path is dropped alone; the rest of its playlist is still read.
        if (song.clipPath.empty()) {
            engine::Log::Error("Music: a song of playlist '" + playlist.key + "' names no clip");
            continue;
        }
        song.title = item.value("title", "");
        song.volume = item.value("volume", 1.0f);
        song.fadeIn = item.value("fadeIn", false);
        song.fadeInFrom = item.value("fadeInFrom", 0.0f);
        song.fadeInDuration = item.value("fadeInDuration", 1.0f);
        song.fadeOut = item.value("fadeOut", false);
        song.fadeOutTo = item.value("fadeOutTo", 0.0f);
        song.fadeOutDuration = item.value("fadeOutDuration", 1.0f);
        playlist.songs.push_back(std::move(song));
    }
    return playlist;
}
}  // namespace

std::vector<Playlist> ReadPlaylists(std::string_view json) {
    std::vector<Playlist> playlists;
    // Exceptions are turned off for this parse, so broken JSON arrives as a discarded value and is
    // caught by the check below.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("playlists") ||
        !root["playlists"].is_array()) {
        engine::Log::Error("Music: the playlist file is not a list of playlists");
        return playlists;
    }
    // The try surrounds the whole loop: if the third entry throws, the first two are still
    // returned.
    try {
        for (const auto& entry : root["playlists"]) playlists.push_back(ReadPlaylist(entry));
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error(std::string("Music: a playlist entry is malformed: ") + error.what());
    }
    return playlists;
}

}  // namespace menus
