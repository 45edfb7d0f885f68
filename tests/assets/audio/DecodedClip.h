#pragma once

#include <string>
#include <vector>

namespace audiotest {

// A clip decoded with vorbisfile: interleaved float samples.
struct DecodedClip {
    bool ok = false;
    std::string error;
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return rate ? static_cast<double>(Frames()) / static_cast<double>(rate) : 0.0; }
    std::vector<float> Channel(int channel) const;
};

DecodedClip Decode(const std::string& path);

// Mean power of the 50 ms blocks above -60 dBFS and within 20 dB of their mean, in dBFS.
double GatedRmsDb(const std::vector<float>& mono, long rate);
double PeakDb(const std::vector<float>& samples);
double RmsDb(const std::vector<float>& samples, size_t begin, size_t end);

std::string ReadFile(const std::string& path);

}  // namespace audiotest
