/*
 * Encodes a clip to Ogg Vorbis in memory and then moves the finished bytes into place on disk.
 * Samples pass through the Vorbis analysis state as blocks, become packets, and are gathered by
 * the Ogg stream into pages that are appended to one string. Headers must go in before audio, and
 * the end of input must be signalled before the last pages are flushed. An Encoder serves for one
 * clip, because Encode ends its stream.
 */
#include "assets/tools/audio/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/tools/audio/Dsp.h"

namespace synth {

namespace {

constexpr int kSerial = 0x57554D50;
// Bounds how much analysis buffer is requested at a time; the clip's length need not be a multiple
// of it.
constexpr long kChunkFrames = 4096;

// Owns the libvorbis and libogg state so every exit path frees it.
class Encoder {
public:
    Encoder(int channels, float quality) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, channels, kSampleRate, quality) != 0) {
            // A throwing constructor never reaches the destructor, so the one structure set up so
            // far is cleared here by hand.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refused the settings");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kSerial);
    }
    ~Encoder() {
        // Teardown runs in the reverse order of setup: the block refers to the analysis state,
        // which in turn refers to info_, so info_ has to go last.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void Encode(const Clip& clip, const std::string& title, std::string& bytes) {
        std::string tag = "TITLE=" + title;
        vorbis_comment_add(&comment_, tag.c_str());
        ogg_packet header, commentPacket, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentPacket, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentPacket);
        ogg_stream_packetin(&stream_, &codebooks);
        // Flushing forces out a page even if it is not full, so the three header packets are
        // complete in the output and audio starts on a fresh page, as the Vorbis mapping for Ogg
        // requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, bytes);

        const long frames = static_cast<long>(clip.samples.size()) / clip.channels;
        for (long done = 0; done < frames;) {
            long count = std::min(kChunkFrames, frames - done);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            // The clip is interleaved while libvorbis wants one array per channel. In stereo,
            // frame 3 of the right channel comes from sample 3 * 2 + 1 = 7.
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < clip.channels; ++c)
                    buffer[c][i] = clip.samples[static_cast<size_t>((done + i) * clip.channels + c)];
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain(bytes);
            done += count;
        }
        // Writing zero samples tells libvorbis that the input has ended. It then releases the
        // blocks it was holding back and marks the last packet, so one more Drain is needed before
        // the final flush.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain(bytes);
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, bytes);
    }

private:
    static void Append(const ogg_page& page, std::string& bytes) {
        // The page points into memory owned by the stream, which later calls reuse, so header and
        // body are copied out at once.
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }

    void Drain(std::string& bytes) {
        // A chunk may complete several blocks or none, since analysis needs some samples ahead;
        // what is left over waits for the next call. Each block goes through the bitrate manager,
        // which hands back the packets, and pageout yields a page only once enough data has
        // gathered.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page, bytes);
            }
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
};

}  // namespace

void WriteOggVorbis(const Clip& clip, const std::string& path, float quality, const std::string& title) {
    std::string bytes;
    Encoder encoder(clip.channels, quality);
    encoder.Encode(clip, title, bytes);

    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces the target in a single step.
    const std::filesystem::path partial = target.string() + ".partial";
    {
        // The inner scope closes the stream before the rename. A failed write throws first and
        // leaves an earlier target file untouched.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
    }
    std::filesystem::rename(partial, target);
}

}  // namespace synth
