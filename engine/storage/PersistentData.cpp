/*
 * Works out which directory holds the game's files and creates it when it is asked for. An
 * override wins; otherwise the path is derived again from the environment at each call. One State
 * behind a mutex holds the override and the last created and last failed paths, so the directory
 * created last is not checked again.
 */
#include "engine/storage/PersistentData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::string overridePath;
    std::string createdPath;   // the last path known to exist as a directory
    std::string reportedPath;  // the last path whose creation failed, so the failure is logged once
};

State& Shared() {
    static State state;
    return state;
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // With HOME unset or empty, the user's entry in the password database decides.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

std::string DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "wumpets").string();
    }
    const std::string home = HomeDirectory();
    if (home.empty()) {
        std::error_code error;
        // Without any home the working directory serves; if that cannot be read either, the path
        // is just the relative "wumpets".
        return (std::filesystem::current_path(error) / "wumpets").string();
    }
    return (std::filesystem::path(home) / ".local" / "share" / "wumpets").string();
}

}  // namespace

void SetPersistentDataPath(std::string path) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.overridePath = std::move(path);
}

std::string PersistentDataPath() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    std::string path = state.overridePath.empty() ? DefaultPath() : state.overridePath;
    if (path != state.createdPath) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (!error && std::filesystem::is_directory(path, error)) {
            state.createdPath = path;
        } else if (path != state.reportedPath) {
            // A failing path is tried again at each call, but logged again only after another path
            // has failed in between.
            state.reportedPath = path;
            Log::Error("PersistentData: cannot create the data directory \"" + path +
                       "\": " + (error ? error.message() : std::string("not a directory")));
        }
    }
    return path;
}

}  // namespace engine
