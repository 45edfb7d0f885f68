#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads a whole file that must be a regular file of at most `maxBytes`. Never blocks on a pipe or device
// and never reads more than the cap. On failure answers false and sets `error` to what is wrong, without
// the path: "does not exist", "is a directory", "is not a regular file", "is larger than 8 MiB",
// "cannot be read (...)".
bool ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                   std::string& error);

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or npos when all of it is.
std::size_t FirstInvalidUtf8(std::string_view text);

// "8 MiB", "512 KiB", "100 bytes": a size for messages.
std::string SizeText(std::size_t bytes);

}  // namespace engine
