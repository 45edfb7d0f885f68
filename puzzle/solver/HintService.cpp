#include "puzzle/solver/HintService.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "puzzle/data/LevelFile.h"

namespace solver {

using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;

HintService::HintService(const level::LevelData& level, SolveOptions options) : _options(options) {
    // A copy through the level's file form shares no tile or step with the game's record.
    std::string error;
    if (!level::ParseLevelJson(level::WriteLevelJson(level), level.mapName, _level, error)) _level = level;
    // Built here, so the worker only ever reads the record.
    (void)_level.map();
    _options.cancel = &_cancel;
    _thread = std::thread([this] { Work(); });
}

HintService::~HintService() {
    {
        const std::lock_guard lock(_mutex);
        _quit = true;
        _cancel = true;
    }
    _wake.notify_all();
    _thread.join();
}

std::string HintService::KeyOf(const std::vector<DrawnWumpet>& drawn, size_t selected) {
    std::string key = std::to_string(selected);
    for (const DrawnWumpet& wumpet : drawn) {
        std::vector<std::tuple<int32_t, int32_t, int, int, int>> steps;
        for (const auto& step : wumpet.steps)
            steps.emplace_back(step->X(), step->Y(), static_cast<int>(step->stepType),
                               static_cast<int>(step->moveDir), static_cast<int>(step->splitDir));
        // The editor's list order is not part of what the program draws.
        std::sort(steps.begin(), steps.end());
        key += "|" + std::to_string(wumpet.x) + "," + std::to_string(wumpet.y) +
               (wumpet.likesRocks ? "R" : "r") + (wumpet.likesTheLost ? "L" : "l") +
               (wumpet.likesFire ? "F" : "f");
        for (const auto& [x, y, type, move, split] : steps)
            key += ";" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(type) +
                   std::to_string(move) + std::to_string(split);
    }
    return key;
}

void HintService::Request(const std::vector<DrawnWumpet>& drawn, size_t selected) {
    std::string key = KeyOf(drawn, selected);
    {
        const std::lock_guard lock(_mutex);
        if (key == _askedKey && (_answer || _pending || _runningKey == key)) return;
        _askedKey = key;
        ++_asked;
        _answer.reset();
        _pending.reset();
        if (!_runningKey.empty() && _runningKey != key) _cancel = true;
        if (const auto known = _cache.find(key); known != _cache.end()) {
            _answer = known->second;
            return;
        }
        if (_runningKey == key) return;
        Job job{_asked, std::move(key), drawn, selected};
        // The game edits its steps in place: the search gets steps of its own.
        for (DrawnWumpet& wumpet : job.drawn)
            for (auto& step : wumpet.steps) step = std::make_shared<ProgramPathStep>(*step);
        _pending = std::move(job);
    }
    _wake.notify_one();
}

void HintService::Cancel() {
    const std::lock_guard lock(_mutex);
    _askedKey.clear();
    ++_asked;
    _answer.reset();
    _pending.reset();
    if (!_runningKey.empty()) _cancel = true;
}

std::optional<Hint> HintService::Poll() {
    const std::lock_guard lock(_mutex);
    std::optional<Hint> answer = std::move(_answer);
    _answer.reset();
    return answer;
}

bool HintService::Waiting() const {
    const std::lock_guard lock(_mutex);
    return !_askedKey.empty() && (_answer || _pending || _runningKey == _askedKey);
}

void HintService::Work() {
    // The simulations the search builds warn about the level's content, which the game's own simulation
    // has already said on the main thread; the shared log is the main thread's.
    const engine::ScopedThreadLogSink quiet{engine::LogSink{}};
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _quit || _pending; });
            if (_quit) return;
            job = std::move(*_pending);
            _pending.reset();
            _runningKey = job.key;
            _cancel = false;
        }
        Hint hint = FindHint(_level, job.drawn, job.selected, _options);
        const std::lock_guard lock(_mutex);
        _runningKey.clear();
        const bool cancelled = _cancel.load();
        // A search cut short answers nothing worth keeping; asked again, it searches again.
        if (hint.outcome != Hint::Outcome::TimedOut) _cache[job.key] = hint;
        if (job.id == _asked && !cancelled) _answer = std::move(hint);
    }
}

}  // namespace solver
