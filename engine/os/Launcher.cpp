/*
 * Runs programs through one replaceable function, which by default spawns a child and returns
 * without waiting for it. The pids of those children stay in a static list that is swept at the
 * start of the next default launch. Neither the list nor the current launcher has a lock, so calls
 * must not overlap between threads.
 */
#include "engine/os/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace engine::os {

namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Openers like xdg-open hand over to the browser and exit; reaping them on the next launch keeps zombies
// from piling up without ever blocking.
void ReapFinishedChildren() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // waitpid answers 0 while the child still runs, which keeps it listed; its pid once
        // reaped, or -1 on an error, drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return false;
    ReapFinishedChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the strings in argv, which must outlive the spawn call; the array has
    // to end with a null pointer.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the child an empty standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    Children().push_back(pid);
    return true;
}

Launcher& Current() {
    static Launcher launcher = SpawnDetached;
    return launcher;
}

}  // namespace

Launcher SetLauncher(Launcher launcher) {
    Launcher previous = std::move(Current());
    // The move above leaves the current launcher unspecified, so it must be assigned on both
    // paths.
    Current() = launcher ? std::move(launcher) : Launcher(SpawnDetached);
    return previous;
}

bool Launch(const std::vector<std::string>& argv) {
    return Current()(argv);
}

}  // namespace engine::os
