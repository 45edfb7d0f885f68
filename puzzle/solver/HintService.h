#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/solver/Hint.h"

namespace solver {

// The hint search of one level, on a thread of its own so that the game's frames never wait for it. The
// game asks (Request), polls once per frame (Poll) and cancels when the child edits; answers are kept per
// drawn programs, so asking again for programs already answered costs nothing. This is the one worker
// thread of the game, and the mutex below is the only lock: every other piece runs on the main thread.
class HintService {
public:
    // Works on its own copy of the level, so the game may change its record meanwhile.
    HintService(const level::LevelData& level, SolveOptions options);
    ~HintService();
    HintService(const HintService&) = delete;
    HintService& operator=(const HintService&) = delete;

    // Asks for the hint for these programs (the selected Wumpet's at `selected`). A known answer is
    // ready at the next Poll; the same question already being searched goes on; any other search is
    // dropped for this one.
    void Request(const std::vector<DrawnWumpet>& drawn, size_t selected);
    // Drops the question asked last and its search; nothing is answered until the next Request.
    void Cancel();
    // The answer to the question asked last, once; empty while searching or after Cancel.
    std::optional<Hint> Poll();
    // True between a Request and the Poll that hands its answer over.
    bool Waiting() const;

    // The cache key of drawn programs: equal for programs that draw the same.
    static std::string KeyOf(const std::vector<DrawnWumpet>& drawn, size_t selected);

private:
    struct Job {
        uint64_t id = 0;
        std::string key;
        std::vector<DrawnWumpet> drawn;
        size_t selected = 0;
    };

    void Work();

    level::LevelData _level;
    SolveOptions _options;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<Job> _pending;
    std::string _askedKey;
    uint64_t _asked = 0;
    std::string _runningKey;
    std::optional<Hint> _answer;
    std::map<std::string, Hint> _cache;
    std::atomic<bool> _cancel{false};
    bool _quit = false;
    std::thread _thread;
};

}  // namespace solver
