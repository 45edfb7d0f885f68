/*
 * Moves a soul in two stages. Planning looks along the four directions in the current world and
 * sets a step toward the nearest light, or standing still; deciding then checks what else arrives
 * in the chosen cell and may turn the soul dead or found. A soul in another state skips both and
 * keeps the next cell and state it already has. The last look direction is carried from step to
 * step and breaks ties between equally near lights.
 */
#include "puzzle/sim/TheLostOperation.h"

#include "puzzle/sim/GameTile.h"
#include "puzzle/sim/GroundOperation.h"
#include "puzzle/sim/RockOperation.h"
#include "puzzle/sim/WumpetOperation.h"
#include "puzzle/types/GroundKinds.h"

namespace Assets::Scripts::WumpetLogic {
namespace {

using namespace WumpetCommon::ThingTypes;

constexpr TheLostState kStanding{TheLostStates::Normal, WaysTheLostCanDie::NotDead_OrAreThey};

enum class Sight { Open, Closed, Light };

// Sorts a cell by priority. A Wumpet carrying fire is light whatever else the cell holds, so the
// scan goes on past other Wumpets; after that, a Wumpet not destroyed or a sitting rock hides even
// a shining ground. A missing cell is closed, which is what ends a look at the map's edge.
Sight LookAt(const GameTile* cell) {
    if (!cell) return Sight::Closed;
    bool blocked = false;
    for (const WumpetOperation* wumpet : cell->Wumpets) {
        const WumpetStates state = wumpet->Status().State;
        if (state == WumpetStates::CarryingFire) return Sight::Light;
        if (state != WumpetStates::Destroyed) blocked = true;
    }
    for (const RockOperation* rock : cell->Rocks) {
        if (rock->Status().Status == RockStates::Sitting) blocked = true;
    }
    if (blocked) return Sight::Closed;
    if (!cell->Ground) return Sight::Open;
    const GroundTypes ground = cell->Ground->Status().Type;
    if (BlocksSight(ground)) return Sight::Closed;
    return IsLight(ground) ? Sight::Light : Sight::Open;
}

bool SideBlocked(const GroundState& ground, int32_t direction) {
    switch (direction) {
        case 0:
            return ground.NorthBlocked;
        case 1:
            return ground.EastBlocked;
        case 2:
            return ground.SouthBlocked;
        default:
            return ground.WestBlocked;
    }
}

}  // namespace

void TheLostOperation::ResetNow() {
    Reset();
    if (WorldThing) WorldThing->InstantChange();
}

PartRecord TheLostOperation::Record() const {
    // Bits 0 to 2 hold the way of death, bits 3 and 4 the look direction and bit 7 the running
    // flag. Looking west (3) while running adds 24 + 128 to the way of death.
    const auto flags =
        static_cast<uint8_t>((static_cast<uint8_t>(_statusCurrent.MethodOfDeath) & 7) |
                             (_lastWalkDirection & 3) << 3 | (_running ? PartRecord::kRunning : 0));
    return {_xCurrent, _yCurrent, static_cast<uint8_t>(_statusCurrent.State), flags};
}

void TheLostOperation::Restore(const PartRecord& record) {
    const TheLostState status{static_cast<TheLostStates>(record.state),
                              static_cast<WaysTheLostCanDie>(record.flags & 7)};
    _lastWalkDirection = (record.flags >> 3) & 3;
    RestoreBetweenSteps(record.x, record.y, status, record.flags & PartRecord::kRunning);
}

// Distance is the outer loop, so the nearest light wins over all directions. At equal distance the
// last direction is tried first, then the following indices in turn: from 2 the order is 2, 3, 0,
// 1. Fences are not considered here, only by the caller.
int32_t TheLostOperation::LookForLight(const World& currentWorld) const {
    bool open[4] = {true, true, true, true};
    for (int32_t distance = 1;; ++distance) {
        bool anyOpen = false;
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t k = (_lastWalkDirection + i) % 4;
            if (!open[k]) continue;
            // Computed in 64 bits and checked against the 32-bit range before the cast, so a far
            // look cannot overflow.
            const int64_t x =
                _xCurrent + static_cast<int64_t>(distance) * LOOK_DIRECTIONS[static_cast<size_t>(k)][0];
            const int64_t y =
                _yCurrent + static_cast<int64_t>(distance) * LOOK_DIRECTIONS[static_cast<size_t>(k)][1];
            const bool onRange = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
            const GameTile* cell =
                onRange ? currentWorld.GetThing(static_cast<int32_t>(x), static_cast<int32_t>(y)) : nullptr;
            switch (LookAt(cell)) {
                case Sight::Light:
                    return k;
                case Sight::Closed:
                    // Once closed, a direction stays closed at greater distances, so nothing is
                    // seen past an obstacle.
                    open[k] = false;
                    break;
                case Sight::Open:
                    anyOpen = true;
                    break;
            }
        }
        if (!anyOpen) return -1;
    }
}

WumpetCommon::Position TheLostOperation::GetNextPosition(const World& currentWorld) {
    _running = true;
    const TheLostStates state = _statusCurrent.State;
    if (state == TheLostStates::Normal || state == TheLostStates::WalkingTowardsTheLight) {
        const int32_t k = LookForLight(currentWorld);
        if (k < 0) {
            SetNextState(_xCurrent, _yCurrent, kStanding);
        } else {
            // The direction is stored before the fence test, so a soul held by a fence still turns
            // to the light.
            _lastWalkDirection = k;
            const GameTile* here = currentWorld.GetThing(_xCurrent, _yCurrent);
            const bool fenced = here && here->Ground && SideBlocked(here->Ground->Status(), k);
            if (fenced) {
                SetNextState(_xCurrent, _yCurrent, kStanding);
            } else {
                const auto& step = LOOK_DIRECTIONS[static_cast<size_t>(k)];
                // The neighbouring cell was seen as open or light, so it exists on the map.
                SetNextState(_xCurrent + step[0], _yCurrent + step[1],
                             TheLostState{TheLostStates::WalkingTowardsTheLight,
                                          WaysTheLostCanDie::NotDead_OrAreThey});
            }
        }
    }
    return {_xNext, _yNext};
}

// Reads the next states of the other parts, since all are filed at their next cells but not yet
// committed. Something carried or sitting in the cell kills before a deadly ground does, and a
// deadly ground comes before one that finds the soul.
void TheLostOperation::DecideNextState(const World& nextWorld) {
    const TheLostStates next = _statusNext.State;
    if (next == TheLostStates::Normal || next == TheLostStates::WalkingTowardsTheLight) {
        if (const GameTile* cell = nextWorld.GetThing(_xNext, _yNext)) {
            bool carriedInto = false;
            for (const RockOperation* rock : cell->Rocks) {
                const RockStates status = rock->NextStatus().Status;
                if (status == RockStates::Sitting || status == RockStates::Carried) carriedInto = true;
            }
            for (const WumpetOperation* wumpet : cell->Wumpets) {
                const WumpetStates state = wumpet->NextStatus().State;
                if (state == WumpetStates::CarryingFire || state == WumpetStates::CarryingWater)
                    carriedInto = true;
            }
            const GroundKind& ground =
                GroundKindOf(cell->Ground ? cell->Ground->NextStatus().Type : GroundTypes::Dirt);
            if (carriedInto) {
                SetNextState(_xNext, _yNext,
                             TheLostState{TheLostStates::Dead, WaysTheLostCanDie::CarriedSomethingIntoThem});
            } else if (ground.killsSoul != WaysTheLostCanDie::NotDead_OrAreThey) {
                SetNextState(_xNext, _yNext, TheLostState{TheLostStates::Dead, ground.killsSoul});
            } else if (ground.findsSoul) {
                SetNextState(_xNext, _yNext,
                             TheLostState{TheLostStates::Found, WaysTheLostCanDie::NotDead_OrAreThey});
            }
        }
    }
    // The counterpart is told last, so it animates the outcome and not the plan.
    if (_hasChange && WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
}

}  // namespace Assets::Scripts::WumpetLogic
