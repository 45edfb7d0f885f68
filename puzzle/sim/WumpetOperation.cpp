/*
 * Carries one Wumpet through the phases of a lock-step. GetNextPosition plans from the current
 * world: it looks up the program step on the Wumpet's cell, plans the move and lets
 * DropWhatIsCarried plan for the rocks, souls and ground of that cell. DecideNextState then reads
 * the next world, where parts are filed under their planned cells, and settles collisions,
 * pick-ups and meetings with souls through Collide and ArriveWithSouls. It builds on the plan left
 * in _xNext, _yNext and _statusNext, so planning has to come first. ResetNow and Restore work
 * between steps and also decide whether the program index survives.
 */
#include "puzzle/sim/WumpetOperation.h"

#include <string>

#include "engine/core/Log.h"
#include "puzzle/sim/GameTile.h"
#include "puzzle/sim/GroundOperation.h"
#include "puzzle/sim/RockOperation.h"
#include "puzzle/sim/TheLostOperation.h"
#include "puzzle/types/GroundKinds.h"

namespace Assets::Scripts::WumpetLogic {
namespace {

using namespace WumpetCommon::ThingTypes;

// A soul in either state is passed over when a Wumpet leads souls on, puts them down or newly
// possesses them.
bool IsDeadOrFound(TheLostStates state) {
    return state == TheLostStates::Dead || state == TheLostStates::Found;
}

}  // namespace

void WumpetOperation::ResetNow() {
    // Dropping the index makes the next run read the program list again, so steps edited between
    // runs take effect. _warnedDuplicates is deliberately not cleared with it.
    _program.reset();
    _warnedOffGrid = false;
    Reset();
    if (WorldThing) WorldThing->InstantChange();
}

PartRecord WumpetOperation::Record() const {
    const WumpetState& w = _statusCurrent;
    // One bit per trait, from IsHappy in bit 0 to LikesRocks in bit 4; a happy Wumpet that likes
    // rocks gives 1 + 16 = 17 before the running flag is added. Restore reads the same bits by
    // mask, so the two must change together.
    const auto flags =
        static_cast<uint8_t>(w.IsHappy | w.LikesTheLost << 1 | w.LikesFire << 2 | w.LikesWater << 3 |
                             w.LikesRocks << 4 | (_running ? PartRecord::kRunning : 0));
    return {_xCurrent, _yCurrent, static_cast<uint8_t>(w.State), flags};
}

void WumpetOperation::Restore(const PartRecord& record) {
    // Starting from the current status keeps the Program pointer, which the record does not hold;
    // only the recorded fields are overwritten.
    WumpetState w = _statusCurrent;
    w.State = static_cast<WumpetStates>(record.state);
    w.IsHappy = record.flags & 1;
    w.LikesTheLost = record.flags & 2;
    w.LikesFire = record.flags & 4;
    w.LikesWater = record.flags & 8;
    w.LikesRocks = record.flags & 16;
    const bool running = record.flags & PartRecord::kRunning;
    // Back at the start the program is read again at the first step, as after a reset.
    if (!running) {
        _program.reset();
        _warnedOffGrid = false;
    }
    RestoreBetweenSteps(record.x, record.y, w, running);
}

void WumpetOperation::BuildProgramIndex() {
    // The index is created even when there is no program list, so an empty index stands for "no
    // steps" and GetNextPosition does not try to build it again at every step.
    _program.emplace();
    if (!_statusCurrent.Program) return;
    size_t duplicates = 0;
    const ProgramPathStep* firstDuplicate = nullptr;
    for (const ProgramPathStepPtr& step : *_statusCurrent.Program) {
        if (!step) continue;
        // The first step of a cell is the one that runs.
        if (_program->Contains(step->SX, step->SY)) {
            // Remembers only the first surplus step for the warning, while counting them all:
            // three steps on one cell give a count of 2 and name the second of the three.
            if (duplicates++ == 0) firstDuplicate = step.get();
            continue;
        }
        _program->Add(step);
    }
    if (duplicates > 0 && !_warnedDuplicates) {
        _warnedDuplicates = true;
        engine::Log::Warning("the program of the Wumpet starting at " + std::to_string(InitialX()) + "," +
                             std::to_string(InitialY()) + " has " + std::to_string(duplicates) +
                             " more step(s) on a cell that already has one, the first at " +
                             std::to_string(firstDuplicate->SX) + "," + std::to_string(firstDuplicate->SY) +
                             "; the first step of each cell runs");
    }
}

WumpetCommon::Position WumpetOperation::GetNextPosition(const World& currentWorld) {
    // Marks the run as begun even for a Wumpet that has no step to follow; Record saves this, and
    // Restore uses it to tell a mid-run snapshot from one taken at the start.
    _running = true;
    if (!_program) BuildProgramIndex();

    const ProgramPathStep* step = _program->GetThing(_xCurrent, _yCurrent);
    // Without a step, or once destroyed, the Wumpet stays and plans nothing, so whatever lies in
    // its cell is not moved by it either.
    if (!step || _statusCurrent.State == WumpetStates::Destroyed) return {_xCurrent, _yCurrent};

    const WumpetStates carrying = _statusCurrent.State;
    // On a Split step a Wumpet that carries something or leads a soul takes splitDir, and an
    // empty-handed one takes moveDir. The state at the start of the step decides, before anything
    // is put down.
    const bool loaded = IsCarrying(carrying) || carrying == WumpetStates::PossessingTheLost;
    const ProgramDirection direction =
        (step->stepType == ProgramStepType::Split && loaded) ? step->splitDir : step->moveDir;
    WumpetCommon::Position destination = WumpetCommon::MoveOne(_xCurrent, _yCurrent, direction);
    if (!currentWorld.Contains(destination[0], destination[1])) {
        // The editor never draws off the grid, but a hand-written level may: stay rather than leave it.
        if (!_warnedOffGrid) {
            engine::Log::Warning("Wumpet program leads off the grid at " + std::to_string(_xCurrent) + "," +
                                 std::to_string(_yCurrent) + "; the Wumpet stays");
            _warnedOffGrid = true;
        }
        destination = {_xCurrent, _yCurrent};
    }

    // The move is planned with the status unchanged first; the Drop line below and
    // DropWhatIsCarried then adjust _statusNext on top of it, so this call must stay ahead of
    // them.
    SetNextState(destination[0], destination[1], _statusCurrent);
    if (step->stepType == ProgramStepType::Drop) _statusNext.State = WumpetStates::Normal;

    if (const GameTile* cell = currentWorld.GetThing(_xCurrent, _yCurrent)) {
        DropWhatIsCarried(*cell, *step, destination, currentWorld);
    }
    return destination;
}

void WumpetOperation::DropWhatIsCarried(const GameTile& cell, const ProgramPathStep& step,
                                        const WumpetCommon::Position& destination,
                                        const World& currentWorld) {
    const bool dropStep = step.stepType == ProgramStepType::Drop;
    GroundOperation* ground = cell.Ground;
    const GroundTypes groundNow = ground ? ground->Status().Type : GroundTypes::Dirt;
    // The kind is looked up once, before any change, so every rock put down in this call is judged
    // by the same ground. A cell without ground counts as Dirt here, and changeTo then does
    // nothing.
    const GroundKind& kind = GroundKindOf(groundNow);
    const auto changeTo = [ground, groundNow](GroundTypes next) {
        if (ground && next != groundNow) ground->ChangeType(next);
    };

    switch (_statusCurrent.State) {
        case WumpetStates::CarryingFire:
            if (dropStep) changeTo(kind.fireDropped);
            break;
        case WumpetStates::CarryingWater:
            if (dropStep) changeTo(kind.waterDropped);
            break;
        case WumpetStates::CarryingRocks: {
            // Rocks are also put down without a Drop step when a sitting rock lies on the
            // destination. The Wumpet still walks on, now in state Normal, while its rock stays in
            // the cell it leaves.
            bool dropping = dropStep;
            if (const GameTile* ahead = currentWorld.GetThing(destination[0], destination[1])) {
                for (const RockOperation* rock : ahead->Rocks) {
                    if (rock->Status().Status == RockStates::Sitting) dropping = true;
                }
            }
            if (dropping) _statusNext.State = WumpetStates::Normal;
            for (RockOperation* rock : cell.Rocks) {
                // Only carried rocks follow the Wumpet's plan; sitting or submerged ones in the
                // same cell are left alone.
                if (rock->Status().Status != RockStates::Carried) continue;
                if (!dropping) {
                    rock->SetNextState(destination[0], destination[1], RockState{RockStates::Carried});
                } else {
                    changeTo(kind.rockDropped);
                    // Uses the ground from before changeTo: the rock that alters a sinking ground
                    // is itself submerged, not left sitting on the new type.
                    const bool sinks = ground && kind.sinksRock;
                    rock->SetNextState(_xCurrent, _yCurrent,
                                       RockState{sinks ? RockStates::Submerged : RockStates::Sitting});
                }
            }
            break;
        }
        case WumpetStates::PossessingTheLost:
            for (TheLostOperation* soul : cell.TheLosts) {
                if (IsDeadOrFound(soul->Status().State)) continue;
                if (dropStep) {
                    soul->SetNextState(
                        _xCurrent, _yCurrent,
                        TheLostState{TheLostStates::Normal, WaysTheLostCanDie::NotDead_OrAreThey});
                } else {
                    // Led souls are planned onto the Wumpet's own destination with their state
                    // unchanged, which is how DecideNextState finds them in the target cell and
                    // recognises the possessed one.
                    soul->SetNextState(destination[0], destination[1], soul->Status());
                }
            }
            break;
        case WumpetStates::Normal:
        case WumpetStates::Destroyed:
            break;
    }
}

// Marks only this Wumpet as destroyed. The other one reaches the same verdict in its own
// DecideNextState, because the check there reads current states, which this call does not alter.
// Submerged rocks survive the crash.
void WumpetOperation::Collide(const GameTile& target) {
    for (RockOperation* rock : target.Rocks) {
        if (rock->Status().Status != RockStates::Submerged) {
            rock->SetNextState(_xNext, _yNext, RockState{RockStates::Destroyed});
        }
    }
    for (TheLostOperation* soul : target.TheLosts) {
        soul->SetNextState(_xNext, _yNext, TheLostState{TheLostStates::Dead, WaysTheLostCanDie::TwoWumpets});
    }
    _statusNext.State = WumpetStates::Destroyed;
    if (WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
}

void WumpetOperation::DecideNextState(const World& nextWorld) {
    if (_statusCurrent.State == WumpetStates::Destroyed) return;
    const GameTile* target = nextWorld.GetThing(_xNext, _yNext);
    if (!target) return;
    // The step on the arrival cell matters already now: if it is a Drop, nothing is picked up or
    // possessed there, since the next plan would put it down again.
    const ProgramPathStep* arrivalStep = _program ? _program->GetThing(_xNext, _yNext) : nullptr;
    const bool arrivalAtDrop = arrivalStep && arrivalStep->stepType == ProgramStepType::Drop;

    // The cell this Wumpet leaves, in the next world: whoever is filed there is coming toward it.
    const bool moves = _xNext != _xCurrent || _yNext != _yCurrent;
    // Catches two parts swapping cells, which share no cell in the next world. With this Wumpet
    // going from (2,0) to (3,0) and another from (3,0) to (2,0), the other is filed at (2,0) while
    // its current cell is still (3,0), so standsOnMyNext holds. A Wumpet that stays has no such
    // cell to check.
    const GameTile* left = moves ? nextWorld.GetThing(_xCurrent, _yCurrent) : nullptr;
    auto standsOnMyNext = [this](const auto* thing) { return thing->X() == _xNext && thing->Y() == _yNext; };

    bool collides = false;
    for (const WumpetOperation* other : target->Wumpets) {
        if (other != this && other->Status().State != WumpetStates::Destroyed) collides = true;
    }
    if (!collides && left) {
        for (const WumpetOperation* other : left->Wumpets) {
            if (other != this && other->Status().State != WumpetStates::Destroyed && standsOnMyNext(other)) {
                collides = true;
            }
        }
    }
    if (collides) {
        Collide(*target);
        return;
    }

    RockOperation* sittingOrCarried = nullptr;
    RockOperation* submerged = nullptr;
    for (RockOperation* rock : target->Rocks) {
        // Planned states are read, so a rock that was put down or carried here in this step's
        // planning already counts as such.
        const RockStates next = rock->NextStatus().Status;
        if (next == RockStates::Sitting || next == RockStates::Carried) sittingOrCarried = rock;
        if (next == RockStates::Submerged) submerged = rock;
    }
    // A rock above the surface wins over a submerged one, which is taken only when nothing else
    // lies in the cell.
    RockOperation* rockToTake = sittingOrCarried ? sittingOrCarried : submerged;

    bool metSoul = false;
    const TheLostOperation* possessed = nullptr;
    auto meet = [&](TheLostOperation* soul) {
        // A soul run into by a carrying Wumpet is planned Dead first, so the switch below sees
        // that state and does not count it as met. Following souls do not count either; only
        // waiting, walking or possessed ones do.
        if (IsCarrying(_statusNext.State)) {
            soul->SetNextState(
                _xNext, _yNext,
                TheLostState{TheLostStates::Dead, WaysTheLostCanDie::CarriedSomethingIntoThem});
        }
        switch (soul->NextStatus().State) {
            case TheLostStates::Normal:
            case TheLostStates::WalkingTowardsTheLight:
                metSoul = true;
                break;
            case TheLostStates::PossessedByHappy:
            case TheLostStates::PossessedBySad:
                metSoul = true;
                possessed = soul;
                break;
            default:
                break;
        }
    };
    for (TheLostOperation* soul : target->TheLosts) meet(soul);
    if (left) {
        for (TheLostOperation* soul : left->TheLosts) {
            if (standsOnMyNext(soul)) meet(soul);
        }
    }

    if (!arrivalAtDrop) {
        // Precedence on arrival: a rock comes before souls, unless the Wumpet meets a possessed
        // soul, and fire or water comes last. A Wumpet that does not like rocks falls through to
        // the souls, where the rock can block the way.
        if (!possessed && rockToTake && _statusCurrent.LikesRocks) {
            rockToTake->SetNextState(_xNext, _yNext, RockState{RockStates::Carried});
            // Lifting a submerged rock opens the water again, undoing what sinking it did to the
            // cell.
            if (rockToTake == submerged && target->Ground) target->Ground->ChangeType(GroundTypes::Water);
            _statusNext.State = WumpetStates::CarryingRocks;
        } else if (metSoul && _statusCurrent.LikesTheLost) {
            ArriveWithSouls(*target, rockToTake, submerged, possessed);
        } else if (target->Ground) {
            const WumpetStates pickUp = GroundKindOf(target->Ground->NextStatus().Type).pickUp;
            if ((pickUp == WumpetStates::CarryingFire && _statusCurrent.LikesFire) ||
                (pickUp == WumpetStates::CarryingWater && _statusCurrent.LikesWater)) {
                _statusNext.State = pickUp;
            }
        }
    }

    // Shown last, when _statusNext is settled; the collision path shows its own transition and
    // returns before this.
    if (_hasChange && WorldThing) WorldThing->TransitionChange(_xNext, _yNext, _statusNext);
}

void WumpetOperation::ArriveWithSouls(const GameTile& target, const RockOperation* rockToTake,
                                      const RockOperation* submerged, const TheLostOperation* possessed) {
    enum class Outcome { Found, Killed, Possessed };
    // A submerged rock can be walked over, so only one above the surface blocks.
    const bool blockingRock = rockToTake && rockToTake != submerged;
    const GroundKind& ground = GroundKindOf(target.Ground ? target.Ground->Status().Type : GroundTypes::Dirt);

    Outcome outcome = Outcome::Possessed;
    WaysTheLostCanDie way = WaysTheLostCanDie::NotDead_OrAreThey;
    // The ground's current type is judged first and a rock only afterwards. On a soul-finding
    // ground a blocking rock turns Found into Killed, and `way` is read only in that case; on a
    // deadly ground the ground's own cause is kept even if a rock lies there too.
    if (ground.findsSoul) {
        outcome = blockingRock ? Outcome::Killed : Outcome::Found;
        way = WaysTheLostCanDie::WalkedIntoARock;
    } else if (ground.killsSoul != WaysTheLostCanDie::NotDead_OrAreThey) {
        outcome = Outcome::Killed;
        way = ground.killsSoul;
    } else if (blockingRock) {
        outcome = Outcome::Killed;
        way = WaysTheLostCanDie::WalkedIntoARock;
    }
    switch (outcome) {
        case Outcome::Found:
            _statusNext.State = WumpetStates::Normal;
            break;
        case Outcome::Killed:
            // Whatever kills the souls on arrival destroys the Wumpet along with them.
            _statusNext.State = WumpetStates::Destroyed;
            break;
        case Outcome::Possessed:
            _statusNext.State = WumpetStates::PossessingTheLost;
            break;
    }

    const TheLostStates possessedState =
        _statusCurrent.IsHappy ? TheLostStates::PossessedByHappy : TheLostStates::PossessedBySad;
    for (TheLostOperation* soul : target.TheLosts) {
        if (outcome == Outcome::Killed && soul->NextStatus().State != TheLostStates::Found) {
            soul->SetNextState(_xNext, _yNext, TheLostState{TheLostStates::Dead, way});
        } else if (outcome == Outcome::Found && soul->NextStatus().State != TheLostStates::Dead) {
            soul->SetNextState(_xNext, _yNext,
                               TheLostState{TheLostStates::Found, WaysTheLostCanDie::NotDead_OrAreThey});
        } else if (!IsDeadOrFound(soul->Status().State)) {
            // A soul that is already possessed stays the leader and the others in the cell follow
            // it: with A possessed and B waiting, B becomes FollowingPossesed. When none is
            // possessed yet, each soul here takes the possessed state matching the Wumpet's mood.
            const bool leads = !possessed || soul == possessed;
            soul->SetNextState(_xNext, _yNext,
                               TheLostState{leads ? possessedState : TheLostStates::FollowingPossesed,
                                            WaysTheLostCanDie::NotDead_OrAreThey});
        }
    }
}

}  // namespace Assets::Scripts::WumpetLogic
