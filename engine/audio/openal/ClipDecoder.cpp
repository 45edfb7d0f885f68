/*
 * Turns WAV and OGG Vorbis files into AudioClips. LoadClip reads a file and offers it first to
 * DeferOgg, which keeps the compressed bytes behind an OggSamples and leaves decoding until the
 * samples are wanted; what that declines goes to DecodeClip, which decodes it whole. The Vorbis
 * paths all read through the same callbacks over a Memory cursor, so libvorbisfile works on bytes
 * in memory as if on a file. OggSamples answers either with the whole clip or with an OggStream
 * that hands out pieces. RegisterClipsIn runs LoadClip over a directory tree.
 */
#include "engine/audio/openal/ClipDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/Resources.h"

namespace engine::audio::openal {

namespace {

// Little-endian whatever the host's byte order: 44 AC 00 00 gives 0xAC44, 44100. Each byte is
// widened to unsigned before its shift, because a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One sample as a float in [-1, 1]. The caller must have checked the format: any float width other
// than 32 is read as 64 bits, and any integer width other than 8, 16 or 24 as 32.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            // The finite test comes first because clamp lets a NaN through; NaN and infinities
            // become silence.
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0, 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Carries the sign of the 24-bit value into 32 bits: bytes FF FF FF make 0xFFFFFF, and
            // less 0x1000000 that is -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

// A read cursor over bytes owned elsewhere. An open decoder holds a pointer to it, so it must
// outlive the decoder and stay at its address. Position stays within 0 to bytes.size(), which
// keeps the subtraction in ReadMemory from wrapping.
struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Follows fread: counts whole items, not bytes, and answers 0 at the end.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& m = *static_cast<Memory*>(source);
    if (size == 0) return 0;
    const std::size_t available = (m.bytes.size() - m.position) / size;
    const std::size_t n = std::min(count, available);
    std::memcpy(out, m.bytes.data() + m.position, n * size);
    m.position += n * size;
    return n;
}

// Follows fseek. A target equal to the size is allowed, since libvorbisfile seeks to the end and
// asks for the position to learn the length. A refused target leaves the position as it was.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m.position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m.bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(m.bytes.size())) return -1;
    m.position = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->position);
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // Chunks may come in any order and unknown ones are stepped over. The condition guarantees a
    // full 8-byte header, so body is at most bytes.size() and the subtraction below cannot wrap.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            const std::uint8_t* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            // A rate too large for int turns negative here and is refused by the range check
            // below.
            rate = static_cast<int>(U32(f + 4));
            bits = U16(f + 14);
            // The extensible header names the real format in the first two bytes of its sub-format.
            if (format == 0xFFFE && available >= 26) format = U16(f + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A truncated last chunk still gives what it holds.
            data = bytes.subspan(body, available);
            haveData = true;
        }
        // Chunks are padded to an even length, and the size field leaves the pad byte out: a chunk
        // at 12 with size 5 has its body at 20 and the next chunk at 26. The declared size is
        // used, not the available one, so a truncated chunk moves past the end and stops the loop.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "WAV file without a data chunk" : "WAV file without a format chunk";
        return nullptr;
    }
    const bool isFloat = format == 3;
    const bool supported = (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                           (isFloat && (bits == 32 || bits == 64));
    // Lets through only the widths Sample can read, and makes the frame size below nonzero before
    // it divides.
    if (!supported || channels < 1 || channels > 8 || rate < 1 || rate > 384000) {
        error = "unsupported WAV format " + std::to_string(format) + " (" + std::to_string(bits) + " bits, " +
                std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz)";
        return nullptr;
    }
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t frame = width * static_cast<std::size_t>(channels);
    // Bytes after the last whole frame are dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    const std::size_t frames = data.size() / frame;
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = Sample(data.data() + k * width, bits, isFloat);
    return AudioClip::FromSamples(std::move(name), std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error) {
    Memory memory{bytes, 0};
    // No close callback: the bytes belong to the caller, and ov_clear frees only the decoder's own
    // state.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        error = "not an OGG Vorbis stream";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(&file);
        error = "OGG Vorbis stream without a usable header";
        return nullptr;
    }
    // Copied out because info belongs to the decoder and both values are still needed after
    // ov_clear.
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    std::vector<float> samples;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        // A hole is a gap in the data that decoding can continue past. Its code is negative too,
        // so it must be tested before the general error check.
        if (frames == OV_HOLE) continue;
        if (frames < 0) {
            ov_clear(&file);
            error = "corrupt OGG Vorbis data";
            return nullptr;
        }
        if (frames == 0) break;
        // A chained stream may change its channel count; keep the first section's layout.
        const vorbis_info* now = ov_info(&file, section);
        // pcm has only as many channel arrays as the current section. If the first section is
        // stereo and a later one mono, the left channel takes the mono samples and the right gets
        // zeros; surplus channels are dropped.
        const int present = now ? now->channels : channels;
        for (long f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c)
                samples.push_back(c < present ? std::clamp(pcm[c][f], -1.0f, 1.0f) : 0.0f);
        }
    }
    ov_clear(&file);
    if (samples.empty()) {
        error = "OGG Vorbis stream without samples";
        return nullptr;
    }
    return AudioClip::FromSamples(std::move(name), std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> DecodeClip(std::span<const std::uint8_t> bytes, std::string name,
                                      std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeOgg(bytes, std::move(name), error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return DecodeWav(bytes, std::move(name), error);
    error = "neither a WAV nor an OGG Vorbis file";
    return nullptr;
}

namespace {
// An OGG Vorbis file's bytes, decoded whenever its samples are wanted: songs take ten times their file's
// size once decoded, and only the one playing needs to be.
// An OGG Vorbis file's bytes read as a stream, in the first section's channel layout.
class OggStream final : public SampleStream {
public:
    // The channel count is fixed here and kept across the reopening in Seek, so callers can size
    // their buffers once.
    explicit OggStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
        : bytes_(std::move(bytes)), memory_{*bytes_, 0} {
        Open();
        const vorbis_info* info = open_ ? ov_info(&file_, -1) : nullptr;
        channels_ = info != nullptr ? info->channels : 0;
    }
    ~OggStream() override {
        if (open_) ov_clear(&file_);
    }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    bool ok() const { return open_ && channels_ > 0; }

    // Keeps asking until the request is filled, as libvorbisfile may return fewer frames per call.
    // A short count therefore means the end or damage, and the next call answers 0.
    int Read(float* out, int frames) override {
        int done = 0;
        while (ok() && !broken_ && done < frames) {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&file_, &pcm, frames - done, &section);
            if (got == OV_HOLE) continue;
            // After a hard error libvorbis must not be asked again (it divides by zero on the next read):
            // the stream reads as ended until it is reopened.
            if (got < 0) broken_ = true;
            if (got <= 0) break;
            const vorbis_info* now = ov_info(&file_, section);
            const int present = now != nullptr ? now->channels : channels_;
            for (long f = 0; f < got; ++f) {
                for (int c = 0; c < channels_; ++c)
                    *out++ = c < present ? std::clamp(pcm[c][f], -1.0f, 1.0f) : 0.0f;
            }
            done += static_cast<int>(got);
        }
        return done;
    }

    // From a fresh decoder, reading up to the frame: libvorbis's own seeking divides by zero on a stream
    // read to its end and on some damaged pages, while reading from the start is the path every whole
    // decode takes. A reopen of bytes in memory costs only the headers; songs are rewound, seldom sought.
    bool Seek(std::int64_t frame) override {
        // A broken stream may still be rewound, as ok() ignores broken_ and Open clears it. If
        // reopening fails, open_ is false and the destructor will not clear the decoder a second
        // time.
        if (!ok()) return false;
        ov_clear(&file_);
        Open();
        if (!ok()) return false;
        std::vector<float> skipped;
        // Decodes and discards in pieces to bound the scratch memory: frame 10000 takes 4096, 4096
        // and 1808. Zero or less just rewinds; a frame beyond the end answers false.
        while (frame > 0) {
            const int piece = static_cast<int>(std::min<std::int64_t>(frame, 4096));
            skipped.resize(static_cast<std::size_t>(piece) * static_cast<std::size_t>(channels_));
            const int got = Read(skipped.data(), piece);
            if (got <= 0) return false;
            frame -= got;
        }
        return true;
    }

private:
    void Open() {
        memory_.position = 0;
        broken_ = false;
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        open_ = ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks) == 0;
    }

    // Declared before memory_, whose span is built from it. Sharing ownership keeps the bytes
    // alive for a stream that outlasts its OggSamples.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    Memory memory_;
    OggVorbis_File file_{};
    bool open_ = false;
    bool broken_ = false;
    int channels_ = 0;
};

class OggSamples final : public SampleSource {
public:
    explicit OggSamples(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    std::vector<float> Decode() override {
        std::string error;
        const std::shared_ptr<AudioClip> decoded = DecodeOgg(*bytes_, {}, error);
        return decoded ? decoded->samples() : std::vector<float>{};
    }
    std::unique_ptr<SampleStream> Open() override {
        auto stream = std::make_unique<OggStream>(bytes_);
        // Null tells the caller to fall back on decoding the clip whole.
        if (!stream->ok()) return nullptr;
        return stream;
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace

// Takes the bytes only on success. On null they are untouched, and LoadClip relies on that to pass
// them to DecodeClip.
std::shared_ptr<AudioClip> DeferOgg(std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return nullptr;
    Memory memory{bytes, 0};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return nullptr;
    const vorbis_info* info = ov_info(&file, -1);
    // Gives the clip its length without decoding it; an error is negative and is refused below
    // along with an empty stream.
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const int rate = info != nullptr ? static_cast<int>(info->rate) : 0;
    ov_clear(&file);
    if (channels < 1 || rate < 1 || frames <= 0) return nullptr;
    return AudioClip::Deferred(name, channels, rate, frames, std::make_shared<OggSamples>(std::move(bytes)));
}

std::shared_ptr<AudioClip> LoadClip(const std::string& path, const std::string& name) {
    std::string error;
    std::shared_ptr<AudioClip> clip;
    std::string text;
    if (ReadWholeFile(path, kMaxClipFileBytes, text, error)) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        // Swapping with a temporary frees the text's memory, which clear() need not do, so the
        // file is not held twice during decoding.
        std::string().swap(text);
        if (auto deferred = DeferOgg(bytes, name)) return deferred;
        clip = DecodeClip(bytes, name, error);
    }
    if (clip) return clip;
    static std::mutex lock;
    static std::set<std::string> reported;
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        // insert reports true only for a path not yet in the set, so a bad file loaded repeatedly
        // is logged once. The lock covers the set alone, not the logging.
        first = reported.insert(path).second;
    }
    if (first) Log::Warning("Audio: clip \"" + path + "\" unusable (" + error + "); it plays as silence");
    return AudioClip::Create(name, 1.0f);
}

int RegisterClipsIn(const std::string& directory, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return 0;
    std::vector<fs::path> files;
    // The error_code forms report through ec instead of throwing. A failure while walking ends the
    // search, and the files gathered so far are still registered.
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string extension = it->path().extension().string();
        if (extension == ".ogg" || extension == ".wav") files.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting makes the order of registration
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        fs::path relative = fs::relative(file, directory, ec);
        relative.replace_extension();
        const std::string resource = prefix + relative.generic_string();
        Resources::Register<AudioClip>(resource, LoadClip(file.string(), relative.filename().string()));
    }
    return static_cast<int>(files.size());
}

}  // namespace engine::audio::openal
