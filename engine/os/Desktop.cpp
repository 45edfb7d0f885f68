/*
 * Hands web addresses and files to the desktop's opener program and finds out where the user keeps
 * pictures. OpenUrl and ShareFile check their argument first and then go through Launch, so true
 * means that the opener started, not that anything was shown. PicturesFolder needs a program's
 * answer, so it bypasses Launch: ReadOutput spawns the program itself and blocks the caller until
 * it exits.
 */
#include "engine/os/Desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/os/Launcher.h"

extern char** environ;

namespace engine::os {

namespace {

constexpr const char* kOpener = "xdg-open";

// The first line a program writes to its standard output (it is waited for); empty when it cannot run.
std::string ReadOutput(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child carries these actions out in the order they were added, so the pipe's write end
    // must be copied onto descriptor 1 before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> args;
    // These pointers borrow from argv's strings, which outlive the spawn call; the list has to end
    // with a null pointer.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading: while it stayed open, read() would
    // never report end of file.
    close(out[1]);
    std::string text;
    if (failed == 0) {
        char buffer[512];
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0 && text.size() < 4096;)
            text.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        waitpid(pid, &status, 0);
        // Output of a program that failed or was killed by a signal is discarded, so
        // PicturesFolder falls back.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
    }
    close(out[0]);
    return text.substr(0, text.find('\n'));
}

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
    const std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative
        // and being refused as control characters.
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
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        Log::Warning("OS: cannot share \"" + std::string(path) + "\": there is no such file");
        return false;
    }
    // An absolute path never starts with '-', so the opener cannot read it as an option.
    if (!Launch({kOpener, file.string()})) {
        Log::Warning("OS: could not start " + std::string(kOpener) + " to show \"" + file.string() + "\"");
        return false;
    }
    Log::Info("OS: shared \"" + file.string() + "\" by handing it to the desktop's opener");
    return true;
}

std::string PicturesFolder(const std::string& fallback) {
    const std::string answer = ReadOutput({"xdg-user-dir", "PICTURES"});
    std::error_code error;
    const std::filesystem::path folder(answer);
    if (answer.empty() || !folder.is_absolute() || !std::filesystem::is_directory(folder, error))
        return fallback;
    const char* home = std::getenv("HOME");
    // Compares the directories themselves, not their spelling, so a symbolic link to the home
    // directory also gives the fallback.
    if (home != nullptr && std::filesystem::equivalent(folder, std::filesystem::path(home), error))
        return fallback;
    return folder.lexically_normal().string();
}

}  // namespace engine::os
