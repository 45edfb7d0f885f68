#include "platform/gateway/RequestCache.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

namespace Corvane::Zentrio {

namespace {

constexpr const char* kLogPrefix = "AWSWrapper: request cache: ";

// Where the next untaken line starts, per file, so a long drain reads each line once. A file that shrank
// under it (emptied, replaced) is read from its start again.
std::map<std::string, std::uintmax_t>& Cursors() {
    static std::map<std::string, std::uintmax_t> cursors;
    return cursors;
}

// A cache file that cannot be a cache (a pipe, a device, a folder, one grown past the cap) is moved aside
// once, so it neither blocks the game nor is read into memory.
bool UsableCacheFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return false;
    const bool regular = fs::is_regular_file(status);
    if (regular && fs::file_size(path, error) <= RequestCache::kMaxFileBytes && !error) return true;
    const std::string aside = path + ".unusable";
    fs::rename(path, aside, error);
    engine::Log::Warning(std::string(kLogPrefix) + path +
                         (regular ? " is larger than " + engine::SizeText(RequestCache::kMaxFileBytes)
                                  : std::string(" is not a regular file")) +
                         (error ? "; it is left alone and nothing is replayed"
                                : "; it is moved aside to " + aside + " and a new one is started"));
    return false;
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
    HeaderDictionary kept;
    for (const auto& [name, value] : request.apiHeader.dict) {
        if (name != "x-api-key") kept.Set(name, value);
    }
    request.apiHeader = kept;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) UsableCacheFile(path);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << request.ToJsonLine() << '\n';
    if (!out.flush()) {
        engine::Log::Warning(std::string(kLogPrefix) + "cannot write " + path);
        return false;
    }
    return true;
}

std::optional<AWSRequestModel> RequestCache::TakeNext(const std::string& path) {
    if (!UsableCacheFile(path)) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::uintmax_t& cursor = Cursors()[path];
    if (error || cursor > size) cursor = 0;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) {
        engine::Log::Warning(std::string(kLogPrefix) + "cannot open " + path);
        return std::nullopt;
    }
    file.seekg(static_cast<std::streamoff>(cursor));
    std::string line;
    while (std::getline(file, line)) {
        const std::uintmax_t start = cursor;
        cursor += line.size() + (file.eof() ? 0 : 1);
        if (line.empty()) continue;
        // Taken by blanking the line where it stands: the file keeps every other line in order, and a
        // drain of n lines writes n lines, not n files.
        file.clear();
        file.seekp(static_cast<std::streamoff>(start));
        file << std::string(line.size(), '\n');
        if (!file.flush()) engine::Log::Warning(std::string(kLogPrefix) + "cannot rewrite " + path);
        file.seekg(static_cast<std::streamoff>(cursor));
        std::string why;
        std::optional<AWSRequestModel> next = AWSRequestModel::FromJsonLine(line, why);
        if (next) return next;
        engine::Log::Warning(std::string(kLogPrefix) + "dropped a line that is " + why);
    }
    // Nothing is left: the blanks go too.
    file.close();
    std::filesystem::resize_file(path, 0, error);
    if (error) engine::Log::Warning(std::string(kLogPrefix) + "cannot rewrite " + path);
    cursor = 0;
    return std::nullopt;
}

}  // namespace Corvane::Zentrio
