#include "telemetry/runtime/EventFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/resources/FileRead.h"
#include "telemetry/runtime/EventJson.h"

namespace telemetry {

namespace {

// A fixed set does not depend on the locale and accepts negative char values, for which
// std::isspace is undefined.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Call it right after the failing call, since a later close or unlink may overwrite errno.
std::string Errno() {
    return std::strerror(errno);
}

// A write may take only part of the text: if 6 of 10 bytes go out, the next round sends the other
// 4. An interrupted call is repeated; on other errors errno is left for the caller.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

EventFileText ReadEventFileText(std::string_view content) {
    EventFileText result;
    std::size_t end = content.size();
    while (end > 0 && IsSpace(content[end - 1])) --end;
    if (end == 0) return result;
    // The last remaining character is the comma after the last event.
    std::size_t lastEvent = end - 1;
    while (lastEvent > 0 && IsSpace(content[lastEvent - 1])) --lastEvent;
    // For 7 characters of event, a comma and a line feed, end is 8 and lastEvent is 7. A lastEvent
    // of 0 means there is nothing but the comma.
    if (content[end - 1] != ',' || lastEvent == 0) {
        result.kind = EventFileText::Kind::Damaged;
        result.problem = "it does not end with a complete event";
        return result;
    }
    std::string array = "[";
    // Only one comma is dropped; a second one would stay in the array and make the parse fail.
    array.append(content.substr(0, end - 1));
    array += "]";
    if (std::string problem = CheckEnvelopeArray(array); !problem.empty()) {
        result.kind = EventFileText::Kind::Damaged;
        result.problem = std::move(problem);
        return result;
    }
    result.kind = EventFileText::Kind::Events;
    result.arrayText = std::move(array);
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    // Bounded and non-blocking: a backlog or id file that is a pipe, a device or a padded file must not
    // hold start-up or fill the memory.
    content.clear();
    return engine::ReadWholeFile(path, kMaxEventFileBytes, content, error);
}

bool AppendToFile(const std::string& path, std::string_view text, std::string& error) {
    // Non-blocking, so a pipe with no reader is refused at once instead of holding the game.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = Errno();
        return false;
    }
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    if (!sized || !S_ISREG(before.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) {
        error = Errno();
        // Half an event would spoil the whole file for reading: take the partial text back off.
        if (sized && ::ftruncate(fd, before.st_size) != 0) error += " (and the partial write stays)";
    }
    if (::close(fd) != 0 && ok) {
        error = Errno();
        ok = false;
    }
    return ok;
}

bool ReplaceFile(const std::string& path, std::string_view text, std::string& error) {
    const std::string temporary = path + ".new";
    // O_TRUNC clears a leftover from an interrupted replacement.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno();
        return false;
    }
    const bool written = WriteAll(fd, text);
    if (!written) error = Errno();
    // Close stands first in the condition so that the descriptor is released even after a failed
    // write, whose reason is already stored.
    if (::close(fd) != 0 || !written) {
        if (written) error = Errno();
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Errno();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string target = path + ".damaged" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        // Rename would silently replace an existing target, so taken names are skipped: .damaged,
        // .damaged-2 and so on up to .damaged-999.
        if (std::filesystem::exists(target, ec)) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        error = Errno();
        // A failed rename ends the search, as only a taken name leads to another attempt.
        return {};
    }
    error = "too many damaged copies already";
    return {};
}

}  // namespace telemetry
