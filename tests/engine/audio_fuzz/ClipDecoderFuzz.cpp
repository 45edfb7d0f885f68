// Arbitrary bytes as a sound clip (WAV or OGG Vorbis): decoded without fault, and a decoded clip's samples
// are whole frames of finite values within [-1, 1].
//
// OGG pages carry a checksum: the shared mutator mends them after each mutation.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "engine/audio/openal/ClipDecoder.h"

#include "tests/engine/audio_fuzz/OggPageMutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto clip =
        engine::audio::openal::DecodeClip(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (!clip) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto& samples = clip->samples();
    if (clip->channels < 1 || samples.size() % static_cast<std::size_t>(clip->channels) != 0) std::abort();
    for (float sample : samples) {
        if (!std::isfinite(sample) || sample < -1.0f || sample > 1.0f) std::abort();
    }
    return 0;
}
