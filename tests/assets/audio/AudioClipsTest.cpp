#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

#include "tests/assets/audio/DecodedClip.h"

namespace {

using audiotest::Decode;
using audiotest::DecodedClip;

const std::string kAudio = WUMPETS_AUDIO_OUT_DIR;

// Every effect the game's views and panels play, by resource name.
const std::vector<std::string> kEffects = {
    "Possess",     "Unpossess",  "Explode",  "PickupFire", "DropFire", "PickupWater",
    "DropWater",   "PickupRock", "DropRock", "Fall",       "Burn",     "Drown",
    "ButtonPress", "Splat",      "Fanfare",  "Voice",      "StillLost"};

// The range every clip is normalised into (gated RMS, dBFS). Effects sit a little above the music.
constexpr double kEffectLoudnessMin = -22.0;
constexpr double kEffectLoudnessMax = -14.0;
constexpr double kSongLoudnessMin = -24.0;
constexpr double kSongLoudnessMax = -17.0;
// Decoded peaks stay clear of full scale even after the codec's overshoot.
constexpr double kPeakMaxDb = -0.5;

class EffectClip : public testing::TestWithParam<std::string> {};

TEST_P(EffectClip, DecodesNormalisedAndStartsAndEndsWithoutAClick) {
    const DecodedClip clip = Decode(kAudio + "/Sfx/" + GetParam() + ".ogg");
    ASSERT_TRUE(clip.ok) << clip.error;
    EXPECT_EQ(clip.channels, 1);  // mono, so the engine can place it in the world
    EXPECT_EQ(clip.rate, 44100);
    EXPECT_GE(clip.Seconds(), 0.1);
    EXPECT_LE(clip.Seconds(), 3.0);

    const double loudness = audiotest::GatedRmsDb(clip.samples, clip.rate);
    EXPECT_GE(loudness, kEffectLoudnessMin);
    EXPECT_LE(loudness, kEffectLoudnessMax);
    EXPECT_LE(audiotest::PeakDb(clip.samples), kPeakMaxDb);

    EXPECT_LT(std::fabs(clip.samples.front()), 0.02f) << "the clip starts with a jump";
    const size_t tail = static_cast<size_t>(clip.rate / 200);
    EXPECT_LT(audiotest::RmsDb(clip.samples, clip.samples.size() - tail, clip.samples.size()), -45.0)
        << "the clip is cut off while still sounding";
}

std::string EffectTestName(const testing::TestParamInfo<std::string>& param) {
    return param.param;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectClip, testing::ValuesIn(kEffects), EffectTestName);

struct SongEntry {
    std::string playlist;
    std::string clip;  // resource path, e.g. "Audio/Music/SunnySteps"
};

void PrintTo(const SongEntry& song, std::ostream* out) {
    *out << song.playlist << ": " << song.clip;
}

std::vector<SongEntry> ReadPlaylists() {
    std::ifstream in(kAudio + "/Music/Playlists.json");
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    std::vector<SongEntry> songs;
    if (!root.is_object() || !root.contains("playlists")) return songs;
    for (const auto& playlist : root["playlists"])
        for (const auto& song : playlist.value("songs", nlohmann::json::array()))
            songs.push_back({playlist.value("key", ""), song.value("clip", "")});
    return songs;
}

std::string ResourceFile(const std::string& resource) {
    const std::string prefix = "Audio/";
    if (resource.rfind(prefix, 0) != 0) return {};
    return kAudio + "/" + resource.substr(prefix.size()) + ".ogg";
}

TEST(Playlists, OfferAtLeastThreeSongsInTwoPlaylistsThatAllExist) {
    const auto songs = ReadPlaylists();
    std::set<std::string> playlists, clips;
    for (const SongEntry& song : songs) {
        playlists.insert(song.playlist);
        clips.insert(song.clip);
        EXPECT_TRUE(std::filesystem::exists(ResourceFile(song.clip))) << song.clip;
    }
    EXPECT_GE(playlists.size(), 2u);
    EXPECT_GE(clips.size(), 3u);
    EXPECT_EQ(playlists.count(""), 0u) << "a playlist has no key";
}

double Percentile(std::vector<double> values, double share) {
    auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Sample i of a looping clip, wrapping at both ends.
float Looped(const std::vector<float>& x, long i) {
    long n = static_cast<long>(x.size());
    return x[static_cast<size_t>(((i % n) + n) % n)];
}

// Low (< 250 Hz), middle and high (> 2.5 kHz) band levels in dB of [begin, begin + length) of a
// looping clip; the band filters settle on the second before, as a listener's ear would have.
std::array<double, 3> BandLevels(const std::vector<float>& x, long rate, long begin, long length) {
    const double low = std::exp(-2.0 * std::numbers::pi * 250.0 / static_cast<double>(rate));
    const double mid = std::exp(-2.0 * std::numbers::pi * 2500.0 / static_cast<double>(rate));
    double lowState = 0.0, midState = 0.0;
    std::array<double, 3> power{};
    for (long i = begin - rate; i < begin + length; ++i) {
        double v = Looped(x, i);
        lowState = (1.0 - low) * v + low * lowState;
        midState = (1.0 - mid) * v + mid * midState;
        if (i < begin) continue;
        const double bands[] = {lowState, midState - lowState, v - midState};
        for (size_t b = 0; b < 3; ++b) power[b] += bands[b] * bands[b];
    }
    for (double& p : power) p = 10.0 * std::log10(std::max(p / static_cast<double>(length), 1e-20));
    return power;
}

// Linear prediction of each sample from the ones before it (Levinson-Durbin on the autocorrelation).
// Music is smooth enough to be predicted well; a seam is not, so it leaves a large prediction error.
std::vector<double> PredictorFor(const std::vector<float>& x, size_t order) {
    std::vector<double> r(order + 1, 0.0);
    for (size_t lag = 0; lag <= order; ++lag)
        for (size_t i = lag; i < x.size(); ++i) r[lag] += double(x[i]) * x[i - lag];
    std::vector<double> a(order + 1, 0.0), previous;
    a[0] = 1.0;
    double error = r[0] * (1.0 + 1e-9);
    for (size_t m = 1; m <= order; ++m) {
        double acc = r[m];
        for (size_t k = 1; k < m; ++k) acc += a[k] * r[m - k];
        const double reflection = -acc / error;
        previous = a;
        for (size_t k = 1; k < m; ++k) a[k] = previous[k] + reflection * previous[m - k];
        a[m] = reflection;
        error *= 1.0 - reflection * reflection;
    }
    return a;
}

double PredictionError(const std::vector<float>& x, const std::vector<double>& a, long i) {
    double e = Looped(x, i);
    for (size_t k = 1; k < a.size(); ++k) e += a[k] * Looped(x, i - static_cast<long>(k));
    return std::fabs(e);
}

class SongClip : public testing::TestWithParam<SongEntry> {};

TEST_P(SongClip, LastsOneToTwoMinutesAndIsNormalised) {
    const DecodedClip clip = Decode(ResourceFile(GetParam().clip));
    ASSERT_TRUE(clip.ok) << clip.error;
    EXPECT_EQ(clip.rate, 44100);
    EXPECT_GE(clip.Seconds(), 60.0);
    EXPECT_LE(clip.Seconds(), 120.0);
    for (int c = 0; c < clip.channels; ++c) {
        const double loudness = audiotest::GatedRmsDb(clip.Channel(c), clip.rate);
        EXPECT_GE(loudness, kSongLoudnessMin);
        EXPECT_LE(loudness, kSongLoudnessMax);
    }
    EXPECT_LE(audiotest::PeakDb(clip.samples), kPeakMaxDb);
}

TEST_P(SongClip, LoopsWithoutASeam) {
    const DecodedClip clip = Decode(ResourceFile(GetParam().clip));
    ASSERT_TRUE(clip.ok) << clip.error;
    for (int c = 0; c < clip.channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<float> x = clip.Channel(c);
        const long n = static_cast<long>(x.size());
        std::vector<double> steps, bends;
        for (long i = 1; i + 1 < n; ++i) {
            steps.push_back(std::fabs(x[i + 1] - x[i]));
            bends.push_back(std::fabs(x[i + 1] - 2.0 * x[i] + x[i - 1]));
        }
        // Across the join the wave moves and bends no more than it usually does inside the song.
        EXPECT_LE(std::fabs(Looped(x, 0) - Looped(x, -1)), Percentile(steps, 0.99));
        for (long i : {-1L, 0L})
            EXPECT_LE(std::fabs(Looped(x, i + 1) - 2.0 * Looped(x, i) + Looped(x, i - 1)),
                      Percentile(bends, 0.99));

        // Played in a loop, the first samples are as predictable from the last ones as any sample in the
        // song.
        const auto predictor = PredictorFor(x, 16);
        std::vector<double> errors;
        for (long i = 16; i < n; i += 3) errors.push_back(PredictionError(x, predictor, i));
        // A cut or a fade at the join shows up at two to four times the song's rarest prediction errors.
        const double rare = Percentile(errors, 0.999);
        for (long i = 0; i < 16; ++i) EXPECT_LE(PredictionError(x, predictor, i), rare) << "sample " << i;

        // The two seconds before the end sound like the two after the start: no fade, no lost tail.
        const long window = 2 * clip.rate;
        const auto end = BandLevels(x, clip.rate, n - window, window);
        const auto start = BandLevels(x, clip.rate, 0, window);
        for (size_t b = 0; b < 3; ++b) EXPECT_NEAR(end[b], start[b], 5.0) << "band " << b;
        EXPECT_NEAR(audiotest::RmsDb(x, static_cast<size_t>(n - window), static_cast<size_t>(n)),
                    audiotest::RmsDb(x, 0, static_cast<size_t>(window)), 3.0);
    }
}

std::string SongTestName(const testing::TestParamInfo<SongEntry>& param) {
    std::string name = param.param.playlist + "_" + param.param.clip.substr(param.param.clip.rfind('/') + 1);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Songs, SongClip, testing::ValuesIn(ReadPlaylists()), SongTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SongClip);

}  // namespace
