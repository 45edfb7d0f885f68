#pragma once

#include <string>

#include "assets/tools/audio/Loudness.h"

namespace synth {

// Encodes the clip as Ogg Vorbis (VBR at the given quality, -0.1..1) and writes it in one go:
// the file appears only when it is complete. The stream serial and comments are fixed, so the
// same clip always gives the same bytes. Throws std::runtime_error on failure.
void WriteOggVorbis(const Clip& clip, const std::string& path, float quality, const std::string& title);

}  // namespace synth
