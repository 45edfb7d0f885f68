#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio::openal {

// Decodes a whole clip into float samples. Each answers null and sets `error` for data it cannot read.
// WAV: integer PCM of 8, 16, 24 or 32 bits and float PCM of 32 or 64 bits, plain or extensible header.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error);
// OGG Vorbis.
std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error);
// Either, told apart by the data's first bytes.
std::shared_ptr<AudioClip> DecodeClip(std::span<const std::uint8_t> bytes, std::string name,
                                      std::string& error);

// A clip of an OGG Vorbis stream known from its headers only (channels, rate, length) that decodes or
// streams from these bytes when played; it takes the bytes only then. Null when the headers do not read.
std::shared_ptr<AudioClip> DeferOgg(std::vector<std::uint8_t>& bytes, const std::string& name);

// Clip files above this are refused: a song of ours is under 2 MiB, and a padded file must not hold the
// first frame while it is read.
inline constexpr std::size_t kMaxClipFileBytes = 16u * 1024u * 1024u;

// Loads a clip file (a regular file of at most kMaxClipFileBytes). A missing, unreadable or corrupt file is
// logged (once per path) and answered with a silent clip of one second named `name`, so the game plays on
// without the sound.
std::shared_ptr<AudioClip> LoadClip(const std::string& path, const std::string& name);

// Loads every .ogg and .wav file under `directory` (recursively) and registers each with Resources as
// an AudioClip under `prefix` + its path relative to the directory without the extension ("Audio/" +
// "sfx/pop"). Returns how many were registered.
int RegisterClipsIn(const std::string& directory, const std::string& prefix);

}  // namespace engine::audio::openal
