/*
 * Hands web pages and folders to the desktop's opener through Launch, after checking that the
 * argument is of the expected kind. Both actions answer true once the opener has started, which
 * does not tell whether it then showed anything. The log lines for web pages carry at most the
 * scheme, so the rest of an address stays out of the log.
 */
#include "engine/os/Desktop.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/os/Launcher.h"

namespace engine::os {

namespace {

constexpr const char* kOpener = "xdg-open";

// The cast matters for bytes above 0x7F: passed on as a negative char they would be undefined
// behaviour in isalnum.
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool IsWebAddress(std::string_view url, std::string* scheme) {
    std::string found;
    const auto colon = url.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        std::isalpha(static_cast<unsigned char>(url[0])) != 0) {
        bool valid = true;
        for (std::size_t i = 0; i < colon; ++i) valid = valid && IsSchemeChar(url[i]);
        if (valid) {
            for (std::size_t i = 0; i < colon; ++i) {
                found.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
            }
        }
    }
    if (scheme != nullptr) *scheme = found;
    if (found != "http" && found != "https") return false;
    // A scheme was found, so colon is a real position here and not npos.
    const std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so an address with unescaped UTF-8 letters is accepted.
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool OpenUrl(std::string_view url) {
    std::string scheme;
    if (!IsWebAddress(url, &scheme)) {
        Log::Warning("OS: refused to open an address that is not a web address (scheme \"" + scheme + "\")");
        return false;
    }
    if (!Launch({kOpener, std::string(url)})) {
        Log::Warning(std::string("OS: could not start ") + kOpener + " to open a web page");
        return false;
    }
    Log::Info("OS: opened a web page in the browser");
    return true;
}

bool ShareFile(std::string_view path) {
    std::error_code error;
    // Relative paths are resolved against the working directory first; a bare "a.png" would
    // otherwise have an empty parent folder to open.
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        Log::Warning("OS: cannot share \"" + std::string(path) + "\": there is no such file");
        return false;
    }
    // An absolute folder never starts with '-', so the opener cannot read it as an option.
    const std::string folder = file.parent_path().string();
    if (!Launch({kOpener, folder})) {
        Log::Warning("OS: could not start " + std::string(kOpener) + " to show \"" + folder + "\"");
        return false;
    }
    Log::Info("OS: shared \"" + file.string() + "\" by opening its folder \"" + folder +
              "\" in the file manager");
    return true;
}

}  // namespace engine::os
