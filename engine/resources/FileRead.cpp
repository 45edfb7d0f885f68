/*
 * Reads small files whole under a size cap and checks text for UTF-8. ReadWholeFile opens first
 * and then examines the open descriptor, so the checks and the reading concern the same file even
 * if the path changes meanwhile. Failures come back as short phrases without the path, which
 * callers put into their own messages.
 */
#include "engine/resources/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string CannotRead(int code) {
    return std::string("cannot be read (") + std::strerror(code) + ")";
}

}  // namespace

// A unit is used only for exact multiples, so nothing is rounded: 8388608 gives "8 MiB", 1536
// gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024;
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
        return std::to_string(bytes / kKiB / kKiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                   std::string& error) {
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        const int code = errno;
        // ENOTDIR means that a parent in the path is a file, so the path cannot exist either.
        if (code == ENOENT || code == ENOTDIR) {
            error = "does not exist";
        } else if (code == EISDIR) {
            error = "is a directory";
        } else {
            error = CannotRead(code);
        }
        return false;
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) {
        error = CannotRead(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        error = tooLarge;
        return false;
    }
    // The size may change while reading: read to the end, but never past the cap.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows, but to maxBytes + 1 at
        // most; that extra byte reveals a file over the cap. With a cap of 100 and a file of 100
        // bytes, it grows to 101 and the next read returns 0.
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) {
                error = tooLarge;
                return false;
            }
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
            if (filled == bytes.size()) break;
        }
        const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR) continue;
            error = CannotRead(errno);
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        error = tooLarge;
        return false;
    }
    bytes.resize(filled);
    // Assigned only on success, so a failed call leaves the caller's string as it was.
    out = std::move(bytes);
    return true;
}

// The lead byte sets the length and the range of the second byte; later bytes need only be 0x80 to
// 0xBF. E2 82 AC passes as one character, while C0 AF fails at C0. The offset returned is that of
// the lead byte, even when a later byte is the wrong one.
std::size_t FirstInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        // The text ends in the middle of a character.
        if (i + length > size) return i;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace engine
