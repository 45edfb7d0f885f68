/*
 * Builds the parts of a level from its map and runs them step by step. Two grids of tiles serve in
 * turn: a step plans from the current grid, files the parts at their next cells in the other, lets
 * them decide there, commits them and swaps the grids. One list, _things, fixes the step order,
 * and snapshots follow it, so a record is matched to its part by index alone. Resetting and
 * restoring put the parts back first and then file them anew in the current grid.
 */
#include "puzzle/sim/WumpetControllerForLevel.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "puzzle/data/TileKinds.h"
#include "puzzle/types/GroundKinds.h"

namespace Assets::Scripts::WumpetLogic {
namespace {

using namespace WumpetCommon::ThingTypes;
using level::MapTile;
using level::TileObject;

// The step order: every phase visits all Wumpets, then grounds, rocks, lost souls.
constexpr size_t kWumpetKey = 0;
constexpr size_t kGroundKey = 1;
constexpr size_t kRockKey = 2;
constexpr size_t kTheLostKey = 3;

// Answers false for a cell off the map. Sides are numbered 0 north, 1 south, 2 east, 3 west, which
// differs from the look directions of a soul.
bool FenceAt(const level::MapGrid& grid, int32_t x, int32_t y, int side) {
    const MapTile* tile = grid.At(x, y);
    return tile && tile->fences[static_cast<size_t>(side)];
}

// A side is blocked by the cell's own fence, the map's border, or the neighbour's facing fence.
GroundState BlockedSides(const level::MapGrid& grid, int32_t x, int32_t y) {
    GroundState state;
    // North is x + 1 and east is y - 1. On a map 5 wide, a cell at x = 4 is blocked to the north
    // by the border; the cell (2, 3) is also blocked there by a south fence of (3, 3).
    state.NorthBlocked = FenceAt(grid, x, y, 0) || x + 1 == grid.Width() || FenceAt(grid, x + 1, y, 1);
    state.SouthBlocked = FenceAt(grid, x, y, 1) || x == 0 || FenceAt(grid, x - 1, y, 0);
    state.EastBlocked = FenceAt(grid, x, y, 2) || y == 0 || FenceAt(grid, x, y - 1, 3);
    state.WestBlocked = FenceAt(grid, x, y, 3) || y + 1 == grid.Height() || FenceAt(grid, x, y + 1, 2);
    return state;
}

}  // namespace

WumpetControllerForLevel::WumpetControllerForLevel(const level::LevelData* data,
                                                   WumpetCommon::IGameWorldConjuror* conjurer) {
    // Without a level or a conjurer nothing is built, and _conjurer is left unset, which Reset,
    // DoStep and Restore test before doing anything.
    if (!data || !conjurer) return;
    _conjurer = conjurer;
    Build(*data);
}

void WumpetControllerForLevel::Build(const level::LevelData& data) {
    const level::MapGrid& grid = data.map();
    _width = grid.Width();
    _height = grid.Height();

    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    _cellsCurrent = std::make_shared<std::vector<GameTile>>();
    _cellsNext = std::make_shared<std::vector<GameTile>>();
    // The maps will point into these vectors, so the full size is reserved first: growing later
    // would move the tiles and leave those pointers dangling.
    _cellsCurrent->reserve(cells);
    _cellsNext->reserve(cells);
    // Counts the parts so that the owning containers can be reserved exactly, because pointers to
    // their elements are handed out during the build. These conditions must match the cases of the
    // switch below; a kind created there but not counted here could outgrow its reserve.
    size_t wumpets = 0, rocks = 0, theLosts = 0;
    for (int32_t x = 0; x < _width; ++x) {
        for (int32_t y = 0; y < _height; ++y) {
            const TileObject object = grid.At(x, y)->tileObject;
            wumpets += object == TileObject::Wumpet || object == TileObject::SadWumpet;
            rocks += object == TileObject::Rock;
            theLosts += object == TileObject::TheLost;
        }
    }
    // Step order: by kind, and within a kind the part added last first. Collected per kind and joined
    // at the end, so building stays linear in the number of cells.
    std::array<std::vector<StepThing>, 4> byKind;
    byKind[kGroundKey].reserve(cells);
    byKind[kWumpetKey].reserve(wumpets);
    byKind[kRockKey].reserve(rocks);
    byKind[kTheLostKey].reserve(theLosts);
    const auto add = [&byKind](size_t key, const StepThing& thing) { byKind[key].push_back(thing); };
    _ownedGrounds.reserve(cells);
    _ownedWumpets.reserve(wumpets);
    _ownedRocks.reserve(rocks);
    _ownedTheLosts.reserve(theLosts);
    for (int32_t x = 0; x < _width; ++x) {
        for (int32_t y = 0; y < _height; ++y) {
            const MapTile& tile = *grid.At(x, y);
            // Each pointer addresses one tile but shares ownership of the whole vector, so no tile
            // is allocated or freed by itself.
            _mapCurrent->Add(std::shared_ptr<GameTile>(_cellsCurrent, &_cellsCurrent->emplace_back(x, y)));
            _mapNext->Add(std::shared_ptr<GameTile>(_cellsNext, &_cellsNext->emplace_back(x, y)));

            GroundOperation& groundPart = _ownedGrounds.emplace_back();
            // An ignored or unknown ground still owns its own cell, as plain dirt without sides.
            GroundState groundState;
            if (level::TileKindOf(tile.tileType).sided) {
                groundState = BlockedSides(grid, x, y);
                groundState.Type = level::StartingGround(tile);
            }
            // No part runs yet, so SetState sets the starting state here and in the cases below.
            groundPart.SetState(x, y, groundState);
            add(kGroundKey,
                StepThing{LogicalTypes::Ground, &groundPart, nullptr, &groundPart, nullptr, nullptr});

            switch (tile.tileObject) {
                case TileObject::None:
                    break;
                case TileObject::Wumpet:
                case TileObject::SadWumpet: {
                    WumpetOperation* wumpet = &_ownedWumpets.emplace_back();
                    WumpetState state(0);
                    state.IsHappy = tile.tileObject == TileObject::Wumpet;
                    if (!tile.Program.empty()) {
                        for (const ProgramPathStepPtr& step : tile.Program) state.Program->push_back(step);
                    } else {
                        // A Wumpet without a program gets one Terminal step on its own cell, so
                        // its program is not empty.
                        state.Program->push_back(
                            MakeStep(ProgramStepType::Terminal, x, y, ProgramDirection::DontMove));
                    }
                    wumpet->SetState(x, y, state);
                    add(kWumpetKey,
                        StepThing{LogicalTypes::Wumpet, wumpet, wumpet, nullptr, nullptr, nullptr});
                    // Conjured after SetState, so the part handed over already has its starting
                    // state.
                    wumpet->WorldThing = _conjurer->ConjureCounterpart(*wumpet);
                    break;
                }
                case TileObject::Rock: {
                    RockOperation* rock = &_ownedRocks.emplace_back();
                    // A rock placed on a ground that sinks rocks starts submerged, without waiting
                    // for a step.
                    const bool sinks = GroundKindOf(level::TileKindOf(tile.tileType).ground).sinksRock;
                    rock->SetState(x, y, RockState{sinks ? RockStates::Submerged : RockStates::Sitting});
                    add(kRockKey, StepThing{LogicalTypes::Rock, rock, nullptr, nullptr, rock, nullptr});
                    rock->WorldThing = _conjurer->ConjureCounterpart(*rock);
                    break;
                }
                case TileObject::TheLost: {
                    TheLostOperation* theLost = &_ownedTheLosts.emplace_back();
                    theLost->SetState(
                        x, y, TheLostState{TheLostStates::Normal, WaysTheLostCanDie::NotDead_OrAreThey});
                    add(kTheLostKey,
                        StepThing{LogicalTypes::TheLost, theLost, nullptr, nullptr, nullptr, theLost});
                    theLost->WorldThing = _conjurer->ConjureCounterpart(*theLost);
                    break;
                }
                case TileObject::Tree:
                    // Replaces the whole ground state, including the type and the blocked sides
                    // worked out above.
                    groundPart.SetState(x, y, GroundState{GroundTypes::Tree});
                    break;
                default:
                    // An unknown object is reported and left out; its cell keeps just the ground.
                    engine::Log::Warning(std::string("Wumpet controller doesn't know about: ") +
                                         level::ToString(tile.tileObject));
                    break;
            }
            // Comes after the switch, since a tree changes the ground's starting state.
            groundPart.WorldThing = _conjurer->ConjureCounterpart(groundPart);
        }
    }

    _things.reserve(cells + wumpets + rocks + theLosts);
    // Kinds follow in key order, each reversed: Wumpets added at (0, 0), (0, 2) and (1, 0) act as
    // (1, 0), (0, 2), (0, 0).
    for (const std::vector<StepThing>& kind : byKind)
        _things.insert(_things.end(), kind.rbegin(), kind.rend());
    // The lists per kind are drawn from the joined list, so DoStep and the snapshots share one
    // order.
    for (const StepThing& thing : _things) {
        switch (thing.kind) {
            case LogicalTypes::Wumpet:
                _wumpets.push_back(thing.wumpet);
                break;
            case LogicalTypes::Ground:
                _grounds.push_back(thing.ground);
                break;
            case LogicalTypes::Rock:
                _rocks.push_back(thing.rock);
                break;
            case LogicalTypes::TheLost:
                _theLosts.push_back(thing.theLost);
                break;
        }
    }
    // Only the current grid is filled; the other one gets its parts during the first step.
    FileAll(*_mapCurrent);
}

// Appends to the tiles' lists without looking for duplicates, so a tile filed before must be reset
// first. Grounds may be filed again, as a tile ignores a second one.
void WumpetControllerForLevel::FileAll(World& world) {
    for (const StepThing& thing : _things) {
        if (GameTile* tile = world.GetThing(thing.part->X(), thing.part->Y())) tile->Add(*thing.part);
    }
}

void WumpetControllerForLevel::Reset() {
    if (!_conjurer) return;
    // Parts go back before they are filed, because filing reads their current cells.
    for (const StepThing& thing : _things) thing.part->ResetNow();
    for (GameTile& tile : *_mapCurrent) tile.Reset();
    FileAll(*_mapCurrent);
}

void WumpetControllerForLevel::DoStep() {
    if (!_conjurer) return;
    // Clears what the grid held two steps ago; its grounds stay.
    for (GameTile& tile : *_cellsNext) tile.Reset();

    // Plan. Every next position lies on the grid (Wumpets never leave it, souls walk only toward cells
    // they see, rocks move with Wumpets); a missing cell would leave the part unfiled, never crash.
    for (WumpetOperation* wumpet : _wumpets) {
        // Wumpets plan first because they set the next states of other parts, whose own plans then
        // answer with the cell already set.
        const WumpetCommon::Position next = wumpet->GetNextPosition(*_mapCurrent);
        if (GameTile* tile = _mapNext->GetThing(next[0], next[1])) tile->AddWumpet(*wumpet);
    }
    for (GroundOperation* ground : _grounds) {
        const WumpetCommon::Position next = ground->GetNextPosition(*_mapCurrent);
        // Grounds do not move, so the second grid needs them filed just once, in the first step.
        // GetNextPosition is still called before this test, as it marks the ground as running.
        if (_groundsFiled) continue;
        if (GameTile* tile = _mapNext->GetThing(next[0], next[1])) tile->AddGround(*ground);
    }
    _groundsFiled = true;
    for (RockOperation* rock : _rocks) {
        const WumpetCommon::Position next = rock->GetNextPosition(*_mapCurrent);
        if (GameTile* tile = _mapNext->GetThing(next[0], next[1])) tile->AddRock(*rock);
    }
    for (TheLostOperation* theLost : _theLosts) {
        const WumpetCommon::Position next = theLost->GetNextPosition(*_mapCurrent);
        if (GameTile* tile = _mapNext->GetThing(next[0], next[1])) tile->AddTheLost(*theLost);
    }

    // Deciding starts when all parts are filed, so each sees the whole next cell. Souls come last
    // and therefore read the settled next states of Wumpets, grounds and rocks.
    for (WumpetOperation* wumpet : _wumpets) wumpet->DecideNextState(*_mapNext);
    for (GroundOperation* ground : _grounds) ground->DecideNextState(*_mapNext);
    for (RockOperation* rock : _rocks) rock->DecideNextState(*_mapNext);
    for (TheLostOperation* theLost : _theLosts) theLost->DecideNextState(*_mapNext);

    // Nothing is committed until all have decided, so Status() answers the state before the step
    // throughout both earlier phases.
    for (WumpetOperation* wumpet : _wumpets) wumpet->LockItIn();
    for (GroundOperation* ground : _grounds) ground->LockItIn();
    for (RockOperation* rock : _rocks) rock->LockItIn();
    for (TheLostOperation* theLost : _theLosts) theLost->LockItIn();

    // The maps and their tile vectors must be swapped together. Otherwise the next step would
    // clear the very tiles it plans from.
    std::swap(_mapCurrent, _mapNext);
    std::swap(_cellsCurrent, _cellsNext);
}

WorldSnapshot WumpetControllerForLevel::Capture() const {
    WorldSnapshot snapshot;
    snapshot.reserve(_things.size());
    for (const StepThing& thing : _things) snapshot.push_back(thing.part->Record());
    return snapshot;
}

void WumpetControllerForLevel::Restore(const WorldSnapshot& snapshot, bool stepBack) {
    // A snapshot of another size is ignored as a whole, since records are matched to parts by
    // position.
    if (!_conjurer || snapshot.size() != _things.size()) return;
    for (size_t i = 0; i < _things.size(); ++i) _things[i].part->Restore(snapshot[i]);
    for (GameTile& tile : *_mapCurrent) tile.Reset();
    FileAll(*_mapCurrent);
    // Every part is back before any counterpart looks.
    for (const StepThing& thing : _things) thing.part->ShowRestored(stepBack);
}

// Scans all parts by current cell, so the result is in step order, Wumpets first, and is empty for
// a cell without parts.
std::vector<ILogicalPart*> WumpetControllerForLevel::GetThings(int32_t x, int32_t y) const {
    std::vector<ILogicalPart*> parts;
    for (const StepThing& thing : _things) {
        if (thing.part->X() == x && thing.part->Y() == y) parts.push_back(thing.part);
    }
    return parts;
}

WumpetOperation* WumpetControllerForLevel::WumpetStartingAt(int32_t x, int32_t y) const {
    for (WumpetOperation* wumpet : _wumpets) {
        // Compares the starting cell, so a Wumpet is still found here after it has moved away.
        if (wumpet->InitialX() == x && wumpet->InitialY() == y) return wumpet;
    }
    return nullptr;
}

// A level without souls counts as solved, while one dead soul is enough for false.
bool WumpetControllerForLevel::AllTheLostFound() const {
    for (const TheLostOperation* theLost : _theLosts) {
        if (theLost->Status().State != TheLostStates::Found) return false;
    }
    return true;
}

}  // namespace Assets::Scripts::WumpetLogic
