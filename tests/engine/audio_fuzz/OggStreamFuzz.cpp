// An OGG Vorbis clip played as a stream, as long songs are: reads of any size and seeks to any frame, the
// start and the end among them, in any order. Nothing faults, and every sample read is finite and within
// [-1, 1]. The input is a schedule (a count, then three bytes an operation) followed by the file.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/ClipDecoder.h"

#include "tests/engine/audio_fuzz/OggPageMutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t operations = data[0] % 16u;
    const std::size_t scheduleBytes = 1 + operations * 3;
    if (size < scheduleBytes) return 0;
    std::vector<std::uint8_t> file(data + scheduleBytes, data + size);
    const auto clip = engine::audio::openal::DeferOgg(file, "fuzz");
    if (!clip) return 0;
    std::unique_ptr<engine::SampleStream> stream = clip->OpenStream();
    if (!stream) return 0;
    const std::int64_t frames = clip->sampleFrames();
    std::vector<float> buffer;
    for (std::size_t k = 0; k < operations; ++k) {
        const std::uint8_t kind = data[1 + k * 3];
        const int argument = data[2 + k * 3] | (data[3 + k * 3] << 8);
        if (kind % 4 == 0) {
            // To the start, the end, past the end, or a frame inside.
            const std::int64_t targets[] = {0, frames, frames + 1, frames > 0 ? argument % frames : 0};
            stream->Seek(targets[(kind / 4) % 4]);
            continue;
        }
        // Past the end of a short clip in one read, or a piece of any size.
        const int wanted = kind % 4 == 3 ? static_cast<int>(std::clamp<std::int64_t>(frames + 64, 1, 1 << 16))
                                         : argument % 8192 + 1;
        buffer.assign(static_cast<std::size_t>(wanted) * static_cast<std::size_t>(clip->channels), 0.0f);
        const int got = stream->Read(buffer.data(), wanted);
        if (got < 0 || got > wanted) std::abort();
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) * static_cast<std::size_t>(clip->channels);
             ++i) {
            if (!std::isfinite(buffer[i]) || buffer[i] < -1.0f || buffer[i] > 1.0f) std::abort();
        }
    }
    return 0;
}
