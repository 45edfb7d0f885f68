#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace telemetry {

// What a backlog or permanent-log file's text reads as. The file is a run of envelopes, each followed by a
// comma and a line feed.
struct EventFileText {
    enum class Kind { Empty, Events, Damaged };
    Kind kind = Kind::Empty;
    std::string arrayText;  // Events: the envelopes as one JSON array
    std::string problem;    // Damaged: what is wrong
};

// White space only reads as Empty; text that does not make a JSON array of envelopes (truncated, not
// UTF-8, anything else) reads as Damaged.
EventFileText ReadEventFileText(std::string_view content);

// Event files beyond this are not read: a backlog so large could not be posted in one piece anyway.
inline constexpr std::size_t kMaxEventFileBytes = 4u * 1024u * 1024u;

// Small file helpers that never throw: they answer false (and leave the reason in error) instead. Reads
// take only regular files of at most kMaxEventFileBytes and never block; appends only to regular files.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);
// Appends with one write, so a process killed meanwhile leaves all of the text or none; a short write is
// undone.
bool AppendToFile(const std::string& path, std::string_view text, std::string& error);
// Writes a sibling file and renames it over the target, so readers see the old or the new content.
bool ReplaceFile(const std::string& path, std::string_view text, std::string& error);
// Renames the file to "<path>.damaged" (or "<path>.damaged-2", ... when taken); answers the new path or "".
std::string MoveAside(const std::string& path, std::string& error);

}  // namespace telemetry
