#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

// Loads a clip file. A missing, unreadable or corrupt file is logged (once per path) and answered with
// a silent clip of one second named `name`, so the game plays on without the sound.
std::shared_ptr<AudioClip> LoadClip(const std::string& path, const std::string& name);

// Loads every .ogg and .wav file under `directory` (recursively) and registers each with Resources as
// an AudioClip under `prefix` + its path relative to the directory without the extension ("Audio/" +
// "sfx/pop"). Returns how many were registered.
int RegisterClipsIn(const std::string& directory, const std::string& prefix);

}  // namespace engine::audio::openal
