/*
 * Keeps failed calls in a text file, one record per line, that works as a queue. Append adds a
 * record at the end after refusing credentials and dropping the API key; TakeNext reads the whole
 * file, picks the first readable record and writes the other lines back through a temporary file.
 * No state is held in memory between calls, so records survive a restart.
 */
#include "platform/gateway/RequestCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace Corvane::Zentrio {

namespace {

constexpr const char* kLogPrefix = "AWSWrapper: request cache: ";

// A file that is missing or cannot be opened reads as empty text, which TakeNext treats as having
// no records.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    // Written beside and renamed over, so a crash leaves the old file or the new one, never half of one.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        // A failed flush returns before the rename, so the old file stays as it was. The inner
        // scope closes the stream before the file is renamed.
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Every piece between line breaks, the one after the last break included (so "a\n" is "a" and "").
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

void RequestCache::Touch(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return;
    std::ofstream out(path, std::ios::binary);
    if (!out) engine::Log::Warning(std::string(kLogPrefix) + "cannot create " + path);
}

bool RequestCache::CarriesCredentials(const AWSRequestModel& request) {
    // The quotes belong to the search: "oldpassword" does not match, while "password" matches at
    // any nesting depth, and even as a value.
    for (const char* member : {"\"password\"", "\"accessToken\"", "\"refreshToken\""}) {
        if (request.apiPayload.find(member) != std::string::npos) return true;
    }
    return false;
}

bool RequestCache::Append(const std::string& path, AWSRequestModel request) {
    if (CarriesCredentials(request)) {
        engine::Log::Warning(std::string(kLogPrefix) + "a call to " + request.apiUrl +
                             " carries credentials and is not cached");
        return false;
    }
    // request is this method's own copy, so leaving the key out here does not change the caller's
    // request.
    HeaderDictionary kept;
    for (const auto& [name, value] : request.apiHeader.dict) {
        if (name != "x-api-key") kept.Set(name, value);
    }
    request.apiHeader = kept;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << request.ToJsonLine() << '\n';
    if (!out.flush()) {
        engine::Log::Warning(std::string(kLogPrefix) + "cannot write " + path);
        return false;
    }
    return true;
}

std::optional<AWSRequestModel> RequestCache::TakeNext(const std::string& path) {
    // Reading and rewriting happen without a coroutine wait between them, so an Append from the
    // gateway's other coroutine cannot fall in between and be overwritten.
    const std::vector<std::string> lines = SplitLines(ReadAll(path));
    std::vector<bool> taken(lines.size(), false);
    std::optional<AWSRequestModel> next;
    for (std::size_t i = 0; i < lines.size() && !next; ++i) {
        if (lines[i].empty()) continue;
        // Marked before parsing, so an unreadable line leaves the file too. From the lines x, A,
        // B, where x is no record, A is returned and B stays.
        taken[i] = true;
        std::string why;
        next = AWSRequestModel::FromJsonLine(lines[i], why);
        if (!next) engine::Log::Warning(std::string(kLogPrefix) + "dropped a line that is " + why);
    }
    std::string rest;
    // When no record was found, every line was blank or unreadable, so rest stays empty and the
    // file is cleared.
    for (std::size_t i = 0; next && i < lines.size(); ++i) {
        if (!taken[i]) rest += lines[i] + '\n';
    }
    if (!WriteAll(path, rest)) engine::Log::Warning(std::string(kLogPrefix) + "cannot rewrite " + path);
    return next;
}

}  // namespace Corvane::Zentrio
