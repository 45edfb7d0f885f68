#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "puzzle/sim/PartRecord.h"
#include "puzzle/types/LogicalTypes.h"

namespace Assets::Scripts::WumpetLogic {

class WumpetControllerForLevel;

// What happened at a step, for the marks of a timeline.
enum StepMark : uint8_t {
    SoulFound = 1,
    SoulDied = 2,
    // A Wumpet was destroyed: it ran into another one, or led a soul into harm.
    WumpetStopped = 4,
};

// The world after every step of one run, so that the run can be moved back to any step it kept. The start
// and the latest step are held in full; every step keeps only the parts that changed since the step
// before, and every `kKeyframeEvery` steps one keeps the parts that differ from the start, so a step is
// rebuilt from at most that many others. At most `capacity` steps are kept: a longer run keeps the most
// recent ones.
class RunHistory {
public:
    static constexpr size_t kDefaultCapacity = 300;
    static constexpr size_t kKeyframeEvery = 32;

    explicit RunHistory(size_t capacity = kDefaultCapacity);

    // Forgets the run.
    void Clear();
    // True until a run begins.
    bool Empty() const { return _steps.empty(); }

    // Begins a run from the world as it stands before its first step (step 0).
    void Begin(const WumpetControllerForLevel& sim);
    // Adds the world after the step just taken. When the world had been moved back, the steps after the one
    // shown are dropped first: the run goes on from there.
    void Record(const WumpetControllerForLevel& sim);
    // Puts the world back to a kept step and has the views show it; false (nothing changes) for a step not
    // kept. `stepBack` is passed to the views.
    bool MoveTo(WumpetControllerForLevel& sim, size_t step, bool stepBack);

    // The oldest and the newest step kept, and the one the world shows; 0 before a run.
    size_t FirstStep() const { return _firstStep; }
    size_t LastStep() const { return _firstStep + (_steps.empty() ? 0 : _steps.size() - 1); }
    size_t ShownStep() const { return _shown; }
    // The marks of a kept step (StepMark bits); 0 for any other.
    uint8_t Marks(size_t step) const;
    // The world at a kept step, rebuilt; empty for any other.
    WorldSnapshot At(size_t step) const;

    // Memory held for the run, in bytes.
    size_t Bytes() const;
    size_t Capacity() const { return _capacity; }

private:
    struct Change {
        uint32_t part;
        PartRecord record;
    };
    struct Step {
        // A range of _changes.
        size_t begin;
        uint32_t count;
        bool keyframe;
        uint8_t marks;
    };

    void AppendChanges(const WorldSnapshot& from, const WorldSnapshot& to);
    void Apply(const Step& step, WorldSnapshot& world) const;
    uint8_t MarksBetween(const WorldSnapshot& before, const WorldSnapshot& after) const;
    void DropOldest();
    void Compact();

    size_t _capacity;
    std::vector<LogicalTypes> _kinds;
    WorldSnapshot _start;
    // The world after the newest step kept.
    WorldSnapshot _last;
    std::deque<Step> _steps;
    std::vector<Change> _changes;
    // Changes no kept step uses any more; the arena is compacted when they are many.
    size_t _unused = 0;
    size_t _firstStep = 0;
    size_t _shown = 0;
};

}  // namespace Assets::Scripts::WumpetLogic
