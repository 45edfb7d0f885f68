#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine::testing {

// A store of `count` keys of every type, as a long-played game has, closed so that it is one file.
inline void FillStore(const std::filesystem::path& dir, int count) {
    SetPersistentDataPath(dir.string());
    PlayerPrefs::DeleteAll();
    for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0:
                PlayerPrefs::SetInt(key, i * 7);
                break;
            case 1:
                PlayerPrefs::SetFloat(key, static_cast<float>(i) + 0.5f);
                break;
            default:
                PlayerPrefs::SetString(
                    key, "value of " + key + std::string(static_cast<std::size_t>(i % 40), '.'));
                break;
        }
    }
    PlayerPrefs::Close();
}

// How many of FillStore's keys read back with their own value.
inline int CountIntact(int count) {
    int intact = 0;
    for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0:
                intact += PlayerPrefs::GetInt(key, -1) == i * 7;
                break;
            case 1:
                intact += PlayerPrefs::GetFloat(key, -1.0f) == static_cast<float>(i) + 0.5f;
                break;
            default:
                intact += PlayerPrefs::GetString(key) ==
                          "value of " + key + std::string(static_cast<std::size_t>(i % 40), '.');
                break;
        }
    }
    return intact;
}

// Flips `bits` bits at positions from a fixed sequence, so every run damages the same way.
inline void FlipBits(const std::filesystem::path& file, int bits, std::uint32_t seed) {
    std::string bytes = ReadFile(file);
    for (int k = 0; k < bits && !bytes.empty(); ++k) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t bit = (seed >> 3) % (bytes.size() * 8);
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    }
    WriteFile(file, bytes);
}

// Runs `check` in a child process that cannot write what the permission bits forbid (an unprivileged
// user when the tests run as root, since root writes anyway) and answers what it answered, or -1.
inline int RunUnprivileged(const std::function<int()>& check) {
    PlayerPrefs::Close();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
        const int answer = check();
        PlayerPrefs::Close();
        _exit(write(pipeEnds[1], &answer, sizeof answer) == sizeof answer ? 0 : 1);
    }
    close(pipeEnds[1]);
    int answer = -1;
    if (read(pipeEnds[0], &answer, sizeof answer) != sizeof answer) answer = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : -1;
}

}  // namespace engine::testing
