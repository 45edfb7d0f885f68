/*
 * Stores a run as differences in one shared arena, _changes, in which each step owns a range. A
 * keyframe's range is relative to the start and any other step's range to the step before, so a
 * world is rebuilt from the start by applying a keyframe and the steps after it. Moving back only
 * changes which step is shown; the later steps are discarded when the next one is recorded.
 * Discarded ranges stay in the arena as unused entries until it is compacted.
 */
#include "puzzle/sim/RunHistory.h"

#include <utility>

#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetLogic {
namespace {

using namespace WumpetCommon::ThingTypes;

// Below this many unused changes the arena is not worth compacting.
constexpr size_t kCompactAbove = 1024;

}  // namespace

// A capacity of 0 becomes 1, so the newest step survives and DropOldest, called only above
// capacity, finds a second step to promote.
RunHistory::RunHistory(size_t capacity) : _capacity(capacity < 1 ? 1 : capacity) {}

void RunHistory::Clear() {
    _kinds.clear();
    _start.clear();
    _last.clear();
    _steps.clear();
    _changes.clear();
    _unused = 0;
    _firstStep = 0;
    _shown = 0;
}

void RunHistory::Begin(const WumpetControllerForLevel& sim) {
    Clear();
    for (const StepThing& thing : sim.StepOrder()) _kinds.push_back(thing.kind);
    _start = sim.Capture();
    _last = _start;
    // Step 0 is a keyframe without changes, because it equals the start.
    _steps.push_back(Step{0, 0, true, 0});
}

void RunHistory::AppendChanges(const WorldSnapshot& from, const WorldSnapshot& to) {
    for (size_t i = 0; i < to.size(); ++i) {
        if (from[i] != to[i]) _changes.push_back(Change{static_cast<uint32_t>(i), to[i]});
    }
}

void RunHistory::Apply(const Step& step, WorldSnapshot& world) const {
    for (size_t i = step.begin; i < step.begin + step.count; ++i)
        world[_changes[i].part] = _changes[i].record;
}

uint8_t RunHistory::MarksBetween(const WorldSnapshot& before, const WorldSnapshot& after) const {
    uint8_t marks = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // A mark belongs to the step where the state changed, so a soul that stays dead is not
        // marked again.
        if (before[i].state == after[i].state) continue;
        if (_kinds[i] == LogicalTypes::TheLost) {
            const auto state = static_cast<TheLostStates>(after[i].state);
            if (state == TheLostStates::Found) marks |= SoulFound;
            if (state == TheLostStates::Dead) marks |= SoulDied;
        } else if (_kinds[i] == LogicalTypes::Wumpet &&
                   static_cast<WumpetStates>(after[i].state) == WumpetStates::Destroyed) {
            marks |= WumpetStopped;
        }
    }
    return marks;
}

void RunHistory::Record(const WumpetControllerForLevel& sim) {
    // Without a run, or when the number of parts differs, the world as it stands becomes step 0 of
    // a new run.
    if (_steps.empty() || sim.StepOrder().size() != _kinds.size()) {
        Begin(sim);
        return;
    }
    if (_shown != LastStep()) {
        // This must precede the removals: once _shown is the newest step, At would return the
        // outdated _last. With step 5 shown out of 9, steps 9 to 6 go and the new one becomes 6.
        _last = At(_shown);
        while (LastStep() > _shown) {
            _unused += _steps.back().count;
            _steps.pop_back();
        }
    }
    WorldSnapshot after = sim.Capture();
    const size_t number = LastStep() + 1;
    Step step{_changes.size(), 0, number % kKeyframeEvery == 0, MarksBetween(_last, after)};
    AppendChanges(step.keyframe ? _start : _last, after);
    step.count = static_cast<uint32_t>(_changes.size() - step.begin);
    _steps.push_back(step);
    _last = std::move(after);
    _shown = number;
    while (_steps.size() > _capacity) DropOldest();
    // With 3000 changes of which 1600 are unused, both limits are passed (1600 > 1024 and 1600 >
    // 1500).
    if (_unused > kCompactAbove && _unused > _changes.size() / 2) Compact();
}

void RunHistory::DropOldest() {
    // The oldest kept step must be a keyframe, since every other step builds on the one before it.
    Step& next = _steps[1];
    if (!next.keyframe) {
        // The world is rebuilt before the step is rewritten, as At still needs the old range and
        // the keyframe in front. The new range goes to the arena's end, so ranges need not lie in
        // step order.
        const WorldSnapshot world = At(_firstStep + 1);
        _unused += next.count;
        next.begin = _changes.size();
        AppendChanges(_start, world);
        next.count = static_cast<uint32_t>(_changes.size() - next.begin);
        next.keyframe = true;
    }
    _unused += _steps.front().count;
    _steps.pop_front();
    ++_firstStep;
    if (_shown < _firstStep) _shown = _firstStep;
}

void RunHistory::Compact() {
    std::vector<Change> kept;
    kept.reserve(_changes.size() - _unused);
    for (Step& step : _steps) {
        const size_t begin = kept.size();
        const auto from = _changes.begin() + static_cast<std::ptrdiff_t>(step.begin);
        kept.insert(kept.end(), from, from + step.count);
        step.begin = begin;
    }
    _changes = std::move(kept);
    _unused = 0;
}

bool RunHistory::MoveTo(WumpetControllerForLevel& sim, size_t step, bool stepBack) {
    WorldSnapshot world = At(step);
    // An empty world means the step is not kept; both tests come before the simulation is touched.
    if (world.empty() || world.size() != sim.StepOrder().size()) return false;
    sim.Restore(world, stepBack);
    _shown = step;
    return true;
}

uint8_t RunHistory::Marks(size_t step) const {
    if (_steps.empty() || step < _firstStep || step > LastStep()) return 0;
    return _steps[step - _firstStep].marks;
}

WorldSnapshot RunHistory::At(size_t step) const {
    if (_steps.empty() || step < _firstStep || step > LastStep()) return {};
    if (step == LastStep()) return _last;
    const size_t index = step - _firstStep;
    size_t keyframe = index;
    while (!_steps[keyframe].keyframe) --keyframe;
    // Step 70 with keyframe 64 applies the seven steps 64 to 70 to the start.
    WorldSnapshot world = _start;
    for (size_t i = keyframe; i <= index; ++i) Apply(_steps[i], world);
    return world;
}

size_t RunHistory::Bytes() const {
    return sizeof(*this) + _kinds.capacity() * sizeof(LogicalTypes) +
           (_start.capacity() + _last.capacity()) * sizeof(PartRecord) +
           _changes.capacity() * sizeof(Change) + _steps.size() * sizeof(Step);
}

}  // namespace Assets::Scripts::WumpetLogic
