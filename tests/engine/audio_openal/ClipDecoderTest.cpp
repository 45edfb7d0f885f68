/*
 * Builds WAV and Ogg Vorbis files byte by byte in memory and checks what the clip decoder makes of
 * them. Put16, Put32 and PutTag feed Wav, while EncodeOgg runs a generated tone through libvorbis,
 * so no sample files are needed. The first tests hand these bytes straight to the decoder and
 * compare channels, rate and samples, or expect a null clip with an error text. The ClipFiles
 * fixture writes the same kind of bytes to a temporary folder to test loading by path,
 * registration as resources and streaming. The resource registry outlives a test, so what is
 * registered there is taken out again at the end.
 */
#include "engine/audio/openal/ClipDecoder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine::audio::openal {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first whatever the byte order of the machine, as RIFF files want it: 0xFFFE is written
// as FE FF. Bits above the lowest 16 are dropped.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so the four bytes also come out in little-endian order: 44100 is 0x0000AC44 and
// becomes 44 AC 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Needs at least four characters and writes no terminator, which is why the three-letter format
// tag is passed with a trailing space.
void PutTag(Bytes& b, const char* tag) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(tag[k]));
}

// A WAV file with the given format chunk fields and raw sample bytes; `extensible` writes the long header.
Bytes Wav(int format, int channels, int rate, int bits, const Bytes& data, bool extensible = false,
          bool withJunk = false) {
    Bytes fmt;
    // 0xFFFE announces the extensible layout; the real format code then moves into the extension
    // written below.
    Put16(fmt, extensible ? 0xFFFE : static_cast<std::uint32_t>(format));
    Put16(fmt, static_cast<std::uint32_t>(channels));
    Put32(fmt, static_cast<std::uint32_t>(rate));
    // Bytes per second. Multiplying before dividing keeps sample sizes under a byte exact: 44100 *
    // 1 * 4 / 8 is 22050, where 4 / 8 taken first would give 0.
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    // Bytes per sample frame over the channels together: 4 for 16-bit stereo. The 4-bit case comes
    // out as 0 here through integer division.
    Put16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
    Put16(fmt, static_cast<std::uint32_t>(bits));
    if (extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
        // sub-format GUID.
        Put16(fmt, 22);
        Put16(fmt, static_cast<std::uint32_t>(bits));
        // A channel mask of 0 assigns no speaker positions.
        Put32(fmt, 0);
        // The format code fills the first two bytes of the sub-format GUID, and the 14 tail bytes
        // complete its 16.
        Put16(fmt, static_cast<std::uint32_t>(format));
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }
    Bytes body;
    PutTag(body, "WAVE");
    if (withJunk) {
        // An odd-sized chunk before the format: readers must skip it with its pad byte.
        PutTag(body, "LIST");
        // The size counts the three letters but not the zero after them. A reader that steps on by
        // 3 instead of 4 lands on the pad byte and misses the format chunk.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutTag(body, "fmt ");
    // 16 for the plain header and 40 for the extensible one, so a reader must use this size to
    // find the data chunk.
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    PutTag(body, "data");
    // Odd-sized data gets no pad byte, and as the last chunk it has nothing behind it that could
    // be misplaced.
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    Bytes file;
    PutTag(file, "RIFF");
    // The RIFF size leaves out its own tag and size field. A plain file with 2 data bytes has 4 +
    // 24 + 10 = 38 here and is 46 bytes long.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) {
        std::uint32_t bits;
        // Copying the bits into an integer lets Put32 fix the byte order: 0.25f is 0x3E800000 and
        // is written as 00 00 80 3E.
        std::memcpy(&bits, &f, 4);
        Put32(b, bits);
    }
    return b;
}

// Expected samples are the stored integers divided by half their range. In 16 bits, 0x4000 is
// 16384 / 32768 = 0.5 and 0xC000 is -0.5; 8-bit data is unsigned with its zero at 128, so 255
// gives 127 / 128. Float input beyond the range is clamped, hence -2 becomes -1.
TEST(ClipDecoder, ReadsTheWavSampleFormats) {
    struct Case {
        const char* name;
        Bytes file;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {"8-bit unsigned", Wav(1, 1, 8000, 8, {128, 255, 0}), 1, 8000, {0.0f, 127.0f / 128.0f, -1.0f}},
        {"16-bit stereo", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, 22050, {0.5f, -0.5f}},
        {"24-bit", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), 1, 48000, {0.5f, -1.0f}},
        {"32-bit float", Wav(3, 1, 44100, 32, Floats({0.25f, -2.0f})), 1, 44100, {0.25f, -1.0f}},
        {"extensible 16-bit", Wav(1, 1, 44100, 16, {0x00, 0x20}, true), 1, 44100, {0.25f}},
        {"odd chunk before the format", Wav(1, 1, 44100, 16, {0x00, 0x20}, false, true), 1, 44100, {0.25f}},
        {"trailing half frame ignored", Wav(1, 1, 44100, 16, {0x00, 0x20, 0x00}), 1, 44100, {0.25f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = DecodeClip(c.file, "clip", error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        EXPECT_EQ(clip->frequency, c.rate) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(clip->samples().size(), c.samples.size()) << c.name;
        for (std::size_t k = 0; k < c.samples.size(); ++k)
            EXPECT_NEAR(clip->samples()[k], c.samples[k], 1e-6f) << c.name;
    }
    std::string error;
    // 2000 bytes of 16-bit mono are 1000 frames, which last one second at 1000 Hz. This calls the
    // WAV decoder directly, without the format detection of DecodeClip.
    auto second = DecodeWav(Wav(1, 1, 1000, 16, Bytes(2000, 0)), "one second", error);
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->length(), 1.0f);
}

// A refusal has two parts, a null clip and a non-empty error text, and each input is checked for
// both.
TEST(ClipDecoder, RefusesWhatItCannotRead) {
    Bytes noData = Wav(1, 1, 44100, 16, {});
    // With no samples the last 8 bytes are the tag and size of the data chunk, so cutting them
    // removes the chunk whole. The RIFF size still says 36 although 28 bytes now follow it.
    noData.resize(noData.size() - 8);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"compressed WAV", Wav(2, 1, 44100, 4, {1, 2, 3, 4})},
        {"no data chunk", noData},
        {"zero channels", Wav(1, 0, 44100, 16, {0, 0})},
        {"OggS then garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the text of an earlier case cannot satisfy the check
        // for a later one.
        std::string error;
        EXPECT_EQ(DecodeClip(c.bytes, "bad", error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// A mono 440 Hz tone at half amplitude, encoded with the reference encoder.
Bytes EncodeOgg(int rate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    // A non-fatal check, since the fatal gtest macros need a function that returns void. One
    // channel at a variable bit rate of quality 0.4.
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    Bytes out;
    ogg_page page;
    // A page points into memory owned by the ogg stream, which later calls on the stream may
    // reuse, so header and body are copied out at once.
    auto writePage = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    // Vorbis needs these three packets ahead of the audio and in this order: identification,
    // comments, codebooks. Flushing after the third closes its page, so audio starts on a new one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    // One float array per channel with room for the requested frames; only channel 0 exists in a
    // mono stream.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        buffer[0][i] =
            0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
    vorbis_analysis_wrote(&dsp, frames);
    // A count of zero marks the end of the input. Without it the encoder would wait for more
    // samples and the last packets would not come out.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        // The bitrate manager stands between block and packet, so packets are fetched from it in a
        // loop instead of from the analysis call.
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
    // Torn down in reverse: the block belongs to the dsp state, and that state refers to the info,
    // so the info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(ClipDecoder, DecodesOggVorbis) {
    const Bytes ogg = EncodeOgg(22050, 11025);
    std::string error;
    auto clip = DecodeClip(ogg, "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    // The count is exact although Vorbis works in whole blocks, because the position stored in the
    // last page tells the decoder where to cut.
    EXPECT_EQ(clip->sampleFrames(), 11025);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    float peak = 0.0f, energy = 0.0f;
    for (float s : clip->samples()) {
        peak = std::max(peak, std::fabs(s));
        energy += s * s;
    }
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The tolerances leave room
    // for lossy coding.
    const float rms = std::sqrt(energy / static_cast<float>(clip->samples().size()));
    EXPECT_NEAR(peak, 0.5f, 0.08f);
    EXPECT_NEAR(rms, 0.5f / std::sqrt(2.0f), 0.05f) << "the tone survives the round trip";

    Bytes truncated(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2));
    auto partial = DecodeClip(truncated, "half", error);
    // Both outcomes pass: no clip, or a clip shorter than the full 11025 frames.
    if (partial) {
        EXPECT_LT(partial->sampleFrames(), 11025) << "a cut-off stream gives what it holds";
    }
}

// Gives each test its own folder, named after the test, with an sfx subfolder ready for Write.
class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("wumpets-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same path can come up again in a later run, and files left there would change what
        // the folder scan counts.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "sfx");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps newline bytes from being translated on Windows. The stream closes on
    // return, so the file is complete before a test loads it. The parent folder must already
    // exist.
    void Write(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
};

TEST_F(ClipFiles, AMissingOrCorruptClipIsLoggedOnceAndPlaysAsSilence) {
    ScopedLogCapture log;
    Write(dir / "broken.wav", {'R', 'I', 'F', 'F', 1, 2});
    for (const char* file : {"missing.ogg", "broken.wav"}) {
        const std::string path = (dir / file).string();
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto clip = LoadClip(path, "Pop");
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->name, "Pop");
            EXPECT_FALSE(clip->hasSamples());
            EXPECT_GT(clip->length(), 0.0f);
        }
    }
    ASSERT_EQ(log.Lines().size(), 2u) << "one line per file, not per load";
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("missing.ogg"));
    EXPECT_TRUE(log.Contains("broken.wav"));
}

TEST_F(ClipFiles, AFolderOfClipsIsRegisteredAsResources) {
    Write(dir / "sfx" / "pop.wav", Wav(1, 1, 8000, 16, Bytes(1600, 0)));
    Write(dir / "tune.ogg", EncodeOgg(8000, 4000));
    Write(dir / "notes.txt", {'x'});
    EXPECT_EQ(RegisterClipsIn(dir.string(), "Audio/"), 2);
    // The resource path is the prefix plus the path below the folder without its extension, while
    // the clip's own name is just the file's stem.
    auto pop = Resources::Load<AudioClip>("Audio/sfx/pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name, "pop");
    EXPECT_NEAR(pop->length(), 0.1f, 1e-4f);
    auto tune = Resources::Load<AudioClip>("Audio/tune");
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->hasSamples());
    EXPECT_FALSE(pop->OpenStream()) << "a clip in memory has nothing to stream";

    // An OGG file streams the samples a whole decode gives, in pieces of any size, and from any point.
    std::string error;
    const Bytes ogg = EncodeOgg(8000, 4000);
    // Copied into a vector of its own, since the decoded clip is released at the end of this
    // statement.
    const std::vector<float> whole = DecodeClip(ogg, "tune", error)->samples();
    std::unique_ptr<SampleStream> stream = tune->OpenStream();
    ASSERT_TRUE(stream);
    std::vector<float> streamed;
    // Piece sizes run 1, 10, 37, 118, 361, 90 and on, staying between 7 and 1006 after the first,
    // so reads start and end at uneven places. A read of 0 ends the loop.
    for (int piece = 1;; piece = piece * 3 % 1000 + 7) {
        std::vector<float> chunk(static_cast<std::size_t>(piece));
        const int got = stream->Read(chunk.data(), piece);
        if (got == 0) break;
        // A read may return fewer samples than asked for, so just the first `got` values count.
        streamed.insert(streamed.end(), chunk.begin(), chunk.begin() + got);
    }
    ASSERT_EQ(streamed.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); k += 97) EXPECT_FLOAT_EQ(streamed[k], whole[k]) << k;
    ASSERT_TRUE(stream->Seek(1000));
    float sample = 0.0f;
    ASSERT_EQ(stream->Read(&sample, 1), 1);
    EXPECT_NEAR(sample, whole[1000], 1e-4f);
    // A stream read to its end and rewound, as a looping song does, plays from the start again.
    for (int round = 0; round < 3; ++round) {
        std::vector<float> rest(whole.size());
        while (stream->Read(rest.data(), static_cast<int>(rest.size())) > 0) {
        }
        ASSERT_TRUE(stream->Seek(0));
        ASSERT_EQ(stream->Read(&sample, 1), 1);
        EXPECT_NEAR(sample, whole[0], 1e-4f);
        // Leaves the stream ten frames before its end, so the next round reaches the end from
        // there and not from the start.
        ASSERT_TRUE(stream->Seek(static_cast<std::int64_t>(whole.size()) - 10));
    }
    Resources::Unregister<AudioClip>("Audio/sfx/pop");
    Resources::Unregister<AudioClip>("Audio/tune");
}

}  // namespace
}  // namespace engine::audio::openal
