/*
 * Decodes Ogg Vorbis files into interleaved float samples and measures levels in decibels, where
 * an amplitude of 1.0 is 0 dB. Decode reports failure through the clip's ok and error fields, so
 * callers check ok before they use the samples. Channel pulls one channel out of the clip, in the
 * mono form GatedRmsDb takes. The level functions share a floor of -200 dB for silence.
 */
#include "tests/assets/audio/DecodedClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace audiotest {

namespace {

double ToDb(double power) {
    // The floor turns zero power into -200 dB, where log10(0) would give minus infinity.
    return 10.0 * std::log10(std::max(power, 1e-20));
}

}  // namespace

std::vector<float> DecodedClip::Channel(int channel) const {
    std::vector<float> out(Frames());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    return out;
}

DecodedClip Decode(const std::string& path) {
    DecodedClip clip;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        clip.error = path + ": not an Ogg Vorbis file";
        return clip;
    }
    const vorbis_info* info = ov_info(&file, -1);
    clip.channels = info->channels;
    clip.rate = info->rate;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) {
            clip.error = path + ": the stream is damaged";
            ov_clear(&file);
            return clip;
        }
        // vorbisfile hands out one array per channel; interleaving them here gives the layout
        // Channel indexes.
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    // The earlier returns leave ok false, so samples read before the damage do not pass as a good
    // clip.
    clip.ok = !clip.samples.empty();
    if (!clip.ok) clip.error = path + ": holds no samples";
    return clip;
}

double GatedRmsDb(const std::vector<float>& mono, long rate) {
    const size_t block = static_cast<size_t>(rate / 20);
    std::vector<double> powers;
    for (size_t start = 0; start < mono.size(); start += block) {
        size_t end = std::min(mono.size(), start + block);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i) sum += double(mono[i]) * mono[i];
        powers.push_back(sum / static_cast<double>(end - start));
    }
    auto gatedMean = [&](double gateDb) {
        double sum = 0.0;
        size_t kept = 0;
        for (double power : powers)
            if (ToDb(power) > gateDb) sum += power, ++kept;
        return kept ? sum / static_cast<double>(kept) : 0.0;
    };
    // Blocks at -10 and -40 dB average -13 dB in the first pass, so the second gate is -33 dB, the
    // quiet block drops out and the result is -10 dB.
    return ToDb(gatedMean(ToDb(gatedMean(-60.0)) - 20.0));
}

double PeakDb(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    // Amplitude takes a factor of 20, so a floor of 1e-10 is again -200 dB.
    return 20.0 * std::log10(std::max(double(peak), 1e-10));
}

double RmsDb(const std::vector<float>& samples, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return ToDb(end > begin ? sum / static_cast<double>(end - begin) : 0.0);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened reads the same as an empty one.
    if (!in) return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace audiotest
