#include "puzzle/solver/Solver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <queue>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "puzzle/data/TileKinds.h"
#include "puzzle/program/ProgramInfo.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/types/GroundKinds.h"
#include "puzzle/types/WorldInterfaces.h"

namespace solver {

using Assets::Scripts::WumpetCommon::MoveOne;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::Collections::ArrowState;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
using Assets::Scripts::WumpetLogic::StepThing;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using Assets::Scripts::WumpetLogic::WumpetOperation;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

namespace {

constexpr std::array<ProgramDirection, 4> kDirections{ProgramDirection::MoveNorth,
                                                      ProgramDirection::MoveSouth, ProgramDirection::MoveEast,
                                                      ProgramDirection::MoveWest};

const char* DirectionWord(ProgramDirection direction) {
    switch (direction) {
        case ProgramDirection::MoveNorth:
            return "north";
        case ProgramDirection::MoveSouth:
            return "south";
        case ProgramDirection::MoveEast:
            return "east";
        case ProgramDirection::MoveWest:
            return "west";
        default:
            return "?";
    }
}

// The index of a direction's side in the per-side arrays (north, south, east, west).
int SideIndex(ProgramDirection direction) {
    return static_cast<int>(direction) - 1;
}

uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xbf58476d1ce4e5b9ULL;
    return hash ^ (hash >> 29);
}

uint64_t CellValue(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// What the program holds on one cell. A Terminal decision is the end of the path: no step (or, on the
// starting cell, the untouched Terminal step), the Wumpet stays there.
struct Decision {
    int32_t x = 0;
    int32_t y = 0;
    ProgramStepType type = ProgramStepType::Terminal;
    ProgramDirection move = ProgramDirection::DontMove;
    ProgramDirection split = ProgramDirection::DontMove;
    // The Wumpet came back here in the other state and the search chose to keep the one way out.
    bool splitDeclined = false;
    // A plain step the child drew, which the search may still make a drop point before it is reached.
    bool dropOpen = false;

    bool IsEnd() const { return type == ProgramStepType::Terminal; }
    bool LeadsInto(int32_t tx, int32_t ty) const {
        return (move != ProgramDirection::DontMove && MoveOne(x, y, move) == Position{tx, ty}) ||
               (split != ProgramDirection::DontMove && MoveOne(x, y, split) == Position{tx, ty});
    }
    uint64_t Code() const {
        return (static_cast<uint64_t>(type) * 25 + static_cast<uint64_t>(move) * 5 +
                static_cast<uint64_t>(split)) *
                   4 +
               (splitDeclined ? 1 : 0) + (dropOpen ? 2 : 0) + 1;
    }
};

struct Plan {
    bool likesRocks = true;
    bool likesTheLost = true;
    bool likesFire = true;
    std::vector<Decision> cells;

    const Decision* Find(int32_t x, int32_t y) const {
        for (const Decision& decision : cells)
            if (decision.x == x && decision.y == y) return &decision;
        return nullptr;
    }
    Decision* Find(int32_t x, int32_t y) { return const_cast<Decision*>(std::as_const(*this).Find(x, y)); }
};

// One search position, kept small: the one decision it makes on top of its parent's plans. Its plans
// are rebuilt by walking up to the root, which holds every Wumpet's likes.
struct Node {
    int64_t parent = -1;
    uint32_t wumpet = 0;
    // None for a root or a goal; otherwise added, or put in place of the decision on its cell.
    enum class Change : uint8_t { None, Add, Replace } change = Change::None;
    Decision decision;
    // Roots only: index into the likes of every root.
    uint32_t root = 0;
    // Which drawn programs the node keeps (an index into the search's constraint sets).
    uint32_t set = 0;
    int32_t cells = 0;
    int32_t specials = 0;
    // The step before which this node's decision is needed; for a goal, the winning step.
    int32_t step = 0;
    bool goal = false;
};

struct QueueEntry {
    int32_t cells;
    int32_t step;
    int32_t specials;
    size_t index;

    // The priority queue is a max-heap: the greater entry is the one to expand later.
    bool operator<(const QueueEntry& other) const {
        if (cells != other.cells) return cells > other.cells;
        if (step != other.step) return step > other.step;
        if (specials != other.specials) return specials > other.specials;
        return index > other.index;
    }
};

// A decision the simulation needs before it can take the next step: a cell without a decision, or
// (split) a plain step the Wumpet is back on in the other state, where a split point could send it
// another way.
struct Need {
    size_t wumpet;
    int32_t x;
    int32_t y;
    bool split = false;
    // A drawn plain step ahead that could be made a drop point.
    bool drop = false;
};

// Whether a Wumpet was busy the first time it left a plain step, in this run.
struct FirstLeave {
    size_t wumpet;
    int32_t x;
    int32_t y;
    bool busy;
};

// What giving up one drawn operation costs, in drawn arrows: a search around drawn programs takes a
// shorter part of them only when that saves more arrows than this per operation.
constexpr int32_t kGivenUpCost = 2;
// How long the search around every drawn operation goes on alone before the shorter prefixes join in.
constexpr int64_t kKeepAllPositions = 20000;

bool IsBusy(WumpetStates state) {
    return IsCarrying(state) || state == WumpetStates::PossessingTheLost;
}

using Clock = std::chrono::steady_clock;

// Whether the editor lets a path go that way on the map: onto the grid, not into a tree, across no fence.
bool MapAllows(const level::LevelData& level, int32_t x, int32_t y, ProgramDirection direction) {
    const level::MapGrid& grid = level.map();
    const level::MapTile* here = grid.At(x, y);
    const Position next = MoveOne(x, y, direction);
    const level::MapTile* there = grid.At(next[0], next[1]);
    if (!here || !there || !GroundKindOf(level::StartingGround(*there)).passable) return false;
    const int side = SideIndex(direction);
    const int facing = SideIndex(Opposite(direction));
    return !here->fences[static_cast<size_t>(side)] && !there->fences[static_cast<size_t>(facing)];
}

// Whether the level stores a program for the Wumpet beyond its untouched starting step.
bool Predrawn(const WumpetState& state) {
    const auto& program = state.Program;
    return program && !program->empty() &&
           (program->size() > 1 || (*program)[0]->stepType != ProgramStepType::Terminal ||
            (*program)[0]->moveDir != ProgramDirection::DontMove);
}

Clock::time_point DeadlineOf(const SolveOptions& options) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(options.timeLimitSeconds));
}

// The decisions a drawn step list holds, one per step, as they are.
Plan PlanOfSteps(const ProgramStepList& steps) {
    Plan plan;
    for (const ProgramPathStepPtr& step : steps)
        plan.cells.push_back(Decision{step->X(), step->Y(), step->stepType, step->moveDir, step->splitDir});
    return plan;
}

// What the search may still decide around programs already drawn. Per happy Wumpet, in start order.
struct Constraints {
    // The decisions the search starts from. The open ends (steps that lead nowhere) of a program that
    // may grow are left out, and a split point without its branch counts as a plain step that may split.
    std::vector<Plan> kept;
    // The step lists as drawn, which the answered operations add to.
    std::vector<Plan> drawn;
    std::vector<std::vector<EditOp>> ops;
    // Where each editor's cursor was left, for the first added operation.
    std::vector<Position> cursors;
    size_t selected = 0;
    // How many of the selected Wumpet's drawn operations these constraints keep.
    size_t keep = 0;
    // The programs that may grow: the selected one's, and the others' too when asked.
    std::vector<bool> grows;
    // Per Wumpet, open ends that keep their kind (a drop or stop point drawn at the end).
    std::vector<std::vector<Decision>> pinned;

    bool Frozen(size_t wumpet) const { return !grows[wumpet]; }
    const Decision* PinnedAt(size_t wumpet, int32_t x, int32_t y) const {
        for (const Decision& decision : pinned[wumpet])
            if (decision.x == x && decision.y == y) return &decision;
        return nullptr;
    }
};

// Appends the operations that turn `base` into `plan` for the Wumpet starting at `start`: breadth-first
// from the start, so every cell drawn from is already on the path. A cell already drawn the same way
// costs nothing; a plain step that became a split point is marked and its second way drawn, with a swap
// when the new way is the main one.
void AppendOps(const level::LevelData& level, const Plan& plan, const Plan& base, Position start,
               Position& cursor, std::vector<EditOp>& ops) {
    if (plan.likesRocks != base.likesRocks || plan.likesTheLost != base.likesTheLost ||
        plan.likesFire != base.likesFire) {
        EditOp likes;
        likes.kind = EditOp::Kind::Likes;
        likes.likesRocks = plan.likesRocks;
        likes.likesTheLost = plan.likesTheLost;
        likes.likesFire = plan.likesFire;
        likes.namesRocks = level.allowToggleRocks;
        likes.namesTheLost = level.allowToggleLost;
        likes.namesFire = level.allowToggleFire;
        ops.push_back(likes);
    }
    std::vector<Position> queue{start};
    auto reach = [&](Position cell) {
        if (std::find(queue.begin(), queue.end(), cell) == queue.end()) queue.push_back(cell);
    };
    for (size_t head = 0; head < queue.size(); ++head) {
        const Position cell = queue[head];
        const Decision* decision = plan.Find(cell[0], cell[1]);
        if (!decision || decision->IsEnd()) continue;
        const Decision* drawn = base.Find(cell[0], cell[1]);
        auto moveFrom = [&](ProgramDirection direction) {
            if (cursor != cell) ops.push_back(EditOp{EditOp::Kind::Cursor, cell[0], cell[1]});
            EditOp move{EditOp::Kind::Move, cell[0], cell[1]};
            move.direction = direction;
            ops.push_back(move);
            cursor = MoveOne(cell[0], cell[1], direction);
            reach(cursor);
        };
        auto mark = [&](ProgramStepType type) {
            EditOp op{EditOp::Kind::Type, cell[0], cell[1]};
            op.type = type;
            ops.push_back(op);
        };
        const bool drawnMoves = drawn && drawn->move != ProgramDirection::DontMove;
        if (decision->type == ProgramStepType::Split && drawnMoves && drawn->move != decision->move) {
            // The drawn way is the split one now: draw the new way as the branch, then swap the two.
            reach(MoveOne(cell[0], cell[1], drawn->move));
            if (drawn->type != ProgramStepType::Split) mark(ProgramStepType::Split);
            cursor = {-1, -1};
            moveFrom(decision->move);
            ops.push_back(EditOp{EditOp::Kind::Swap, cell[0], cell[1]});
            continue;
        }
        if (decision->move != ProgramDirection::DontMove) {
            if (drawnMoves)
                reach(MoveOne(cell[0], cell[1], decision->move));
            else
                moveFrom(decision->move);
        }
        const bool special = decision->type == ProgramStepType::Drop ||
                             decision->type == ProgramStepType::Split ||
                             decision->type == ProgramStepType::Stop;
        if (special ? (!drawn || drawn->type != decision->type)
                    : (drawn && drawn->type != decision->type && drawn->type != ProgramStepType::Terminal))
            mark(decision->type);
        if (decision->type == ProgramStepType::Split && decision->split != ProgramDirection::DontMove) {
            if (drawn && drawn->type == ProgramStepType::Split && drawn->split == decision->split) {
                reach(MoveOne(cell[0], cell[1], decision->split));
            } else {
                cursor = {-1, -1};
                moveFrom(decision->split);
            }
        }
    }
}

class Search {
public:
    // With constraint sets, one search runs from all of them at once, each set's roots costing the
    // operations it gives up.
    Search(const level::LevelData& level, const SolveOptions& options, Clock::time_point deadline,
           const std::vector<Constraints>* sets = nullptr)
        : _level(level),
          _options(options),
          _deadline(deadline),
          _sets(sets),
          _constraints(sets && !sets->empty() ? &sets->front() : nullptr) {
        WumpetControllerForLevel probe(&_level, &_conjuror);
        for (const WumpetOperation* wumpet : probe.Wumpets())
            if (wumpet->InitialStatus().IsHappy) _starts.push_back({wumpet->InitialX(), wumpet->InitialY()});
        std::sort(_starts.begin(), _starts.end());
        _predrawn.assign(_starts.size(), false);
        for (size_t i = 0; i < _starts.size(); ++i) {
            const WumpetOperation* wumpet = probe.WumpetStartingAt(_starts[i][0], _starts[i][1]);
            _predrawn[i] = Predrawn(wumpet->InitialStatus());
        }
    }

    SolveResult Run();
    // Gives up, unsolved, after this many positions (0: no such bound).
    void CapPositions(int64_t cap) { _positionCap = cap; }

private:
    std::unique_ptr<WumpetControllerForLevel> Build(const std::vector<Plan>& plans);
    std::vector<Plan> PlansOf(size_t index) const;
    void Expand(size_t index);
    void AddChild(size_t parent, uint32_t wumpet, Node::Change change, const Decision& decision, int32_t cost,
                  int32_t special, int32_t step);
    bool DropCanMatter(const WumpetControllerForLevel& sim, const Need& need) const;
    uint64_t PositionKey(uint64_t world, const Need& need, const WumpetControllerForLevel& sim,
                         const std::vector<Plan>& plans) const;
    std::optional<Need> FindNeed(const WumpetControllerForLevel& sim, const std::vector<Plan>& plans,
                                 std::vector<FirstLeave>& leaves) const;
    void AddSplitChildren(size_t index, const std::vector<Plan>& plans, const Need& need,
                          const WumpetControllerForLevel& sim, int32_t step);
    uint64_t WorldHash(const WumpetControllerForLevel& sim) const;
    std::vector<ProgramDirection> AllowedDirections(const Plan& plan, int32_t x, int32_t y) const;
    void Push(Node node);
    std::vector<WumpetProgram> Programs(const std::vector<Plan>& plans) const;
    void AddRoots();
    // Checked on every position and every simulated step, so a huge level cannot overrun the limit.
    bool OutOfTime() const {
        return (_options.cancel && _options.cancel->load(std::memory_order_relaxed)) ||
               Clock::now() > _deadline;
    }
    bool Frozen(size_t wumpet) const { return _constraints && _constraints->Frozen(wumpet); }
    const Decision* PinnedAt(size_t wumpet, int32_t x, int32_t y) const {
        return _constraints ? _constraints->PinnedAt(wumpet, x, y) : nullptr;
    }

    const level::LevelData& _level;
    SolveOptions _options;
    Clock::time_point _deadline;
    const std::vector<Constraints>* _sets = nullptr;
    // The set of the node being expanded.
    const Constraints* _constraints = nullptr;
    NoCounterpartConjuror _conjuror;
    std::vector<Position> _starts;
    std::vector<bool> _predrawn;
    std::vector<std::vector<Plan>> _roots;
    std::deque<Node> _nodes;
    std::priority_queue<QueueEntry> _queue;
    std::unordered_set<uint64_t> _seen;
    // Quick pass: a world reached again is not explored again when the decisions that can still
    // matter agree: those at the Wumpets' cells and every drop and split point. A plain step elsewhere
    // is taken to be behind the Wumpet. The exact pass keys on every decision instead.
    bool _exact = false;
    int64_t _positionCap = 0;
};

// A drop point changes something only when the Wumpet leaves it busy, or when the arrival would have
// picked something up: fire or water underfoot, or a rock, a soul or a Wumpet (with a rock) that can
// be there by then. The Wumpet's state cannot change on a drop point, so it leaves as it is now.
bool Search::DropCanMatter(const WumpetControllerForLevel& sim, const Need& need) const {
    const WumpetOperation* wumpet = sim.WumpetStartingAt(_starts[need.wumpet][0], _starts[need.wumpet][1]);
    if (IsBusy(wumpet->Status().State)) return true;
    if (wumpet->X() == need.x && wumpet->Y() == need.y) return false;
    for (const StepThing& thing : sim.StepOrder()) {
        const int32_t distance = std::abs(thing.part->X() - need.x) + std::abs(thing.part->Y() - need.y);
        switch (thing.kind) {
            case Assets::Scripts::WumpetLogic::LogicalTypes::Ground:
                if (distance == 0) {
                    if (GroundKindOf(thing.ground->Status().Type).pickUp != WumpetStates::Normal) return true;
                }
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::Wumpet:
                if (thing.wumpet != wumpet && distance <= 1) return true;
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::Rock:
            case Assets::Scripts::WumpetLogic::LogicalTypes::TheLost:
                if (distance <= 1) return true;
                break;
        }
    }
    return false;
}

uint64_t Search::PositionKey(uint64_t world, const Need& need, const WumpetControllerForLevel& sim,
                             const std::vector<Plan>& plans) const {
    uint64_t key = Mix(world, need.wumpet * 1000003 + CellValue(need.x, need.y) + (need.split ? 7 : 0) +
                                  (need.drop ? 11 : 0));
    if (_sets) key = Mix(key, static_cast<uint64_t>(_constraints - _sets->data()));
    for (size_t i = 0; i < _starts.size(); ++i) {
        const WumpetOperation* wumpet = sim.WumpetStartingAt(_starts[i][0], _starts[i][1]);
        const Decision* here = plans[i].Find(wumpet->X(), wumpet->Y());
        key = Mix(key, here ? here->Code() : 0);
        // A sum, so the order in which the decisions were made does not count.
        uint64_t decided = 0;
        for (const Decision& decision : plans[i].cells) {
            if (_exact || decision.type == ProgramStepType::Drop || decision.type == ProgramStepType::Split)
                decided += Mix(CellValue(decision.x, decision.y), decision.Code());
        }
        key = Mix(key, decided);
    }
    return key;
}

std::unique_ptr<WumpetControllerForLevel> Search::Build(const std::vector<Plan>& plans) {
    auto sim = std::make_unique<WumpetControllerForLevel>(&_level, &_conjuror);
    for (size_t i = 0; i < _starts.size(); ++i) {
        const auto [sx, sy] = _starts[i];
        WumpetOperation* wumpet = sim->WumpetStartingAt(sx, sy);
        const Plan& plan = plans[i];
        WumpetState state = wumpet->InitialStatus();
        state.LikesRocks = plan.likesRocks;
        state.LikesTheLost = plan.likesTheLost;
        state.LikesFire = plan.likesFire;
        wumpet->SetState(sx, sy, state);
        ProgramStepList& list = *state.Program;
        list.clear();
        const Decision* start = plan.Find(sx, sy);
        auto first = MakeStep(start ? start->type : ProgramStepType::Terminal, sx, sy,
                              start ? start->move : ProgramDirection::DontMove);
        if (start) first->splitDir = start->split;
        list.push_back(first);
        for (const Decision& decision : plan.cells) {
            if (decision.IsEnd() || (decision.x == sx && decision.y == sy)) continue;
            auto step = MakeStep(decision.type, decision.x, decision.y, decision.move);
            step->splitDir = decision.split;
            list.push_back(step);
        }
    }
    sim->Reset();
    return sim;
}

uint64_t Search::WorldHash(const WumpetControllerForLevel& sim) const {
    uint64_t hash = 0x1234567;
    for (const StepThing& thing : sim.StepOrder()) {
        switch (thing.kind) {
            case Assets::Scripts::WumpetLogic::LogicalTypes::Wumpet: {
                const WumpetState& state = thing.wumpet->Status();
                hash = Mix(hash, CellValue(thing.wumpet->X(), thing.wumpet->Y()));
                hash = Mix(hash, static_cast<uint64_t>(state.State) * 16 + (state.LikesRocks ? 1 : 0) +
                                     (state.LikesTheLost ? 2 : 0) + (state.LikesFire ? 4 : 0));
                break;
            }
            case Assets::Scripts::WumpetLogic::LogicalTypes::Ground: {
                const GroundState& state = thing.ground->Status();
                hash = Mix(hash, static_cast<uint64_t>(state.Type) * 16 + (state.NorthBlocked ? 1 : 0) +
                                     (state.SouthBlocked ? 2 : 0) + (state.EastBlocked ? 4 : 0) +
                                     (state.WestBlocked ? 8 : 0));
                break;
            }
            case Assets::Scripts::WumpetLogic::LogicalTypes::Rock:
                hash = Mix(hash, CellValue(thing.rock->X(), thing.rock->Y()));
                hash = Mix(hash, static_cast<uint64_t>(thing.rock->Status().Status));
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::TheLost: {
                const TheLostState& state = thing.theLost->Status();
                hash = Mix(hash, CellValue(thing.theLost->X(), thing.theLost->Y()));
                hash = Mix(hash, static_cast<uint64_t>(state.State) * 64 +
                                     static_cast<uint64_t>(state.MethodOfDeath) * 8 +
                                     static_cast<uint64_t>(thing.theLost->LastWalkDirection()));
                break;
            }
        }
    }
    return hash;
}

std::optional<Need> Search::FindNeed(const WumpetControllerForLevel& sim, const std::vector<Plan>& plans,
                                     std::vector<FirstLeave>& leaves) const {
    for (size_t i = 0; i < _starts.size(); ++i) {
        const WumpetOperation* wumpet = sim.WumpetStartingAt(_starts[i][0], _starts[i][1]);
        const WumpetStates state = wumpet->Status().State;
        if (state == WumpetStates::Destroyed) continue;
        const int32_t x = wumpet->X();
        const int32_t y = wumpet->Y();
        const Decision* here = plans[i].Find(x, y);
        // A kept program ends where it has no step.
        if (!here && Frozen(i)) continue;
        if (!here) return Need{i, x, y};
        if (here->IsEnd()) continue;
        if (_level.allowSplitNodes && !Frozen(i) && here->type == ProgramStepType::Direction &&
            !here->splitDeclined && here->move != ProgramDirection::DontMove) {
            auto first = std::find_if(leaves.begin(), leaves.end(), [&](const FirstLeave& leave) {
                return leave.wumpet == i && leave.x == x && leave.y == y;
            });
            if (first == leaves.end())
                leaves.push_back(FirstLeave{i, x, y, IsBusy(state)});
            else if (first->busy != IsBusy(state))
                return Need{i, x, y, true};
        }
        // The arrival itself reads whether the next cell is a drop point, so it is decided first.
        const ProgramDirection way =
            here->type == ProgramStepType::Split && IsBusy(state) ? here->split : here->move;
        if (way == ProgramDirection::DontMove) continue;
        const Position next = MoveOne(x, y, way);
        if (Frozen(i)) continue;
        const Decision* ahead = plans[i].Find(next[0], next[1]);
        if (!ahead) return Need{i, next[0], next[1]};
        if (ahead->dropOpen) return Need{i, next[0], next[1], false, true};
    }
    return std::nullopt;
}

// A split point is offered only where a Wumpet comes back to a plain step in the other state: the
// way it took the first time stays the way of that state, so the run so far is unchanged.
void Search::AddSplitChildren(size_t index, const std::vector<Plan>& plans, const Need& need,
                              const WumpetControllerForLevel& sim, int32_t step) {
    const auto wumpetIndex = static_cast<uint32_t>(need.wumpet);
    const WumpetOperation* wumpet = sim.WumpetStartingAt(_starts[need.wumpet][0], _starts[need.wumpet][1]);
    const bool busy = IsBusy(wumpet->Status().State);
    const Decision* found = plans[need.wumpet].Find(need.x, need.y);
    if (!found) return;
    const Decision& here = *found;
    Decision declined = here;
    declined.splitDeclined = true;
    AddChild(index, wumpetIndex, Node::Change::Replace, declined, 0, 0, step);
    for (ProgramDirection direction : AllowedDirections(plans[need.wumpet], need.x, need.y)) {
        if (direction == here.move) continue;
        Decision split = here;
        split.type = ProgramStepType::Split;
        split.move = busy ? here.move : direction;
        split.split = busy ? direction : here.move;
        split.dropOpen = false;
        AddChild(index, wumpetIndex, Node::Change::Replace, split, 1, 1, step);
    }
}

// The arrows the editor offers from an end of the path: those the map allows, and not back into a cell
// whose step leads here (that arrow takes the path back instead).
std::vector<ProgramDirection> Search::AllowedDirections(const Plan& plan, int32_t x, int32_t y) const {
    std::vector<ProgramDirection> allowed;
    for (ProgramDirection direction : kDirections) {
        if (!MapAllows(_level, x, y, direction)) continue;
        const Position next = MoveOne(x, y, direction);
        const Decision* step = plan.Find(next[0], next[1]);
        if (step && step->LeadsInto(x, y)) continue;
        allowed.push_back(direction);
    }
    return allowed;
}

void Search::Push(Node node) {
    const QueueEntry entry{node.cells, node.step, node.specials, _nodes.size()};
    _nodes.push_back(node);
    _queue.push(entry);
}

void Search::AddChild(size_t parent, uint32_t wumpet, Node::Change change, const Decision& decision,
                      int32_t cost, int32_t special, int32_t step) {
    Node child;
    child.parent = static_cast<int64_t>(parent);
    child.wumpet = wumpet;
    child.change = change;
    child.decision = decision;
    child.set = _nodes[parent].set;
    child.cells = _nodes[parent].cells + cost;
    child.specials = _nodes[parent].specials + special;
    child.step = step;
    Push(child);
}

std::vector<Plan> Search::PlansOf(size_t index) const {
    std::vector<size_t> chain;
    for (auto at = static_cast<int64_t>(index); at >= 0; at = _nodes[static_cast<size_t>(at)].parent)
        chain.push_back(static_cast<size_t>(at));
    std::vector<Plan> plans = _roots[_nodes[chain.back()].root];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& node = _nodes[*it];
        if (node.change == Node::Change::Add) {
            plans[node.wumpet].cells.push_back(node.decision);
        } else if (node.change == Node::Change::Replace) {
            // The cell was decided by an ancestor: a replacement is made only from a plan that has it.
            if (Decision* decided = plans[node.wumpet].Find(node.decision.x, node.decision.y))
                *decided = node.decision;
        }
    }
    return plans;
}

void Search::Expand(size_t index) {
    if (_sets) _constraints = &(*_sets)[_nodes[index].set];
    const std::vector<Plan> plans = PlansOf(index);
    auto sim = Build(plans);
    std::vector<uint64_t> history;
    std::vector<FirstLeave> leaves;
    for (int32_t step = 0;; ++step) {
        if (OutOfTime()) return;
        const uint64_t world = WorldHash(*sim);
        // The same world twice with every decision on the way made: the run loops without a win.
        if (std::find(history.begin(), history.end(), world) != history.end()) return;
        history.push_back(world);
        // A soul that has died stays dead: nothing from here wins.
        for (const auto* soul : sim->TheLosts())
            if (soul->Status().State == TheLostStates::Dead) return;

        if (const std::optional<Need> need = FindNeed(*sim, plans, leaves)) {
            if (!_seen.insert(PositionKey(world, *need, *sim, plans)).second) return;
            if (need->split) {
                AddSplitChildren(index, plans, *need, *sim, step);
                return;
            }
            if (need->drop) {
                const Decision* drawn = plans[need->wumpet].Find(need->x, need->y);
                if (!drawn) return;
                Decision plain = *drawn;
                plain.dropOpen = false;
                const auto wumpet = static_cast<uint32_t>(need->wumpet);
                AddChild(index, wumpet, Node::Change::Replace, plain, 0, 0, step);
                if (DropCanMatter(*sim, *need)) {
                    plain.type = ProgramStepType::Drop;
                    AddChild(index, wumpet, Node::Change::Replace, plain, 0, 1, step);
                }
                return;
            }
            const auto wumpet = static_cast<uint32_t>(need->wumpet);
            const bool atStart = Position{need->x, need->y} == _starts[need->wumpet];
            auto child = [&](ProgramStepType type, ProgramDirection move, int32_t cost, int32_t special) {
                AddChild(index, wumpet, Node::Change::Add,
                         Decision{need->x, need->y, type, move, ProgramDirection::DontMove}, cost, special,
                         step);
            };
            const std::vector<ProgramDirection> directions =
                AllowedDirections(plans[wumpet], need->x, need->y);
            // A drop or stop point drawn at the end of the path stays what it is; the path may go on.
            if (const Decision* pinned = PinnedAt(need->wumpet, need->x, need->y)) {
                child(pinned->type, ProgramDirection::DontMove, 0, 0);
                for (ProgramDirection direction : directions) child(pinned->type, direction, 1, 0);
                return;
            }
            child(ProgramStepType::Terminal, ProgramDirection::DontMove, 0, 0);
            for (ProgramDirection direction : directions) child(ProgramStepType::Direction, direction, 1, 0);
            if (_level.allowDropNodes && DropCanMatter(*sim, *need)) {
                for (ProgramDirection direction : directions) child(ProgramStepType::Drop, direction, 1, 1);
                if (!atStart) child(ProgramStepType::Drop, ProgramDirection::DontMove, 0, 1);
            }
            return;
        }
        if (step >= _options.maxSteps) return;
        sim->DoStep();
        if (sim->AllTheLostFound()) {
            Node goal;
            goal.parent = static_cast<int64_t>(index);
            goal.set = _nodes[index].set;
            goal.cells = _nodes[index].cells;
            goal.specials = _nodes[index].specials;
            goal.step = step + 1;
            goal.goal = true;
            Push(goal);
            return;
        }
    }
}

void Search::AddRoots() {
    const bool rocks = _level.allowToggleRocks;
    const bool lost = _level.allowToggleLost;
    const bool fire = _level.allowToggleFire;
    // Every Wumpet's likes, over the toggles the level offers; the untouched likes cost nothing.
    std::vector<Plan> choices;
    for (int mask = 0; mask < 8; ++mask) {
        if ((!rocks && (mask & 1)) || (!lost && (mask & 2)) || (!fire && (mask & 4))) continue;
        Plan plan;
        plan.likesRocks = !(mask & 1);
        plan.likesTheLost = !(mask & 2);
        plan.likesFire = !(mask & 4);
        choices.push_back(plan);
    }
    if (_sets) {
        // Only the selected Wumpet's likes may change; a change from the drawn likes counts as special.
        for (size_t set = 0; set < _sets->size(); ++set) {
            const Constraints& constraints = (*_sets)[set];
            const size_t selected = constraints.selected;
            const Plan& drawn = constraints.kept[selected];
            for (const Plan& choice : choices) {
                Node root;
                root.root = static_cast<uint32_t>(_roots.size());
                root.set = static_cast<uint32_t>(set);
                root.cells = static_cast<int32_t>(_sets->back().keep - constraints.keep) * kGivenUpCost;
                std::vector<Plan>& plans = _roots.emplace_back(constraints.kept);
                Plan& plan = plans[selected];
                plan.likesRocks = rocks ? choice.likesRocks : drawn.likesRocks;
                plan.likesTheLost = lost ? choice.likesTheLost : drawn.likesTheLost;
                plan.likesFire = fire ? choice.likesFire : drawn.likesFire;
                root.specials = (plan.likesRocks != drawn.likesRocks ? 1 : 0) +
                                (plan.likesTheLost != drawn.likesTheLost ? 1 : 0) +
                                (plan.likesFire != drawn.likesFire ? 1 : 0);
                Push(root);
            }
        }
        return;
    }
    std::vector<size_t> pick(_starts.size(), 0);
    while (true) {
        Node root;
        root.root = static_cast<uint32_t>(_roots.size());
        std::vector<Plan>& plans = _roots.emplace_back();
        for (size_t i = 0; i < _starts.size(); ++i) {
            const Plan& plan = choices[pick[i]];
            plans.push_back(plan);
            root.specials +=
                (plan.likesRocks ? 0 : 1) + (plan.likesTheLost ? 0 : 1) + (plan.likesFire ? 0 : 1);
        }
        Push(root);
        size_t i = 0;
        while (i < pick.size() && ++pick[i] == choices.size()) pick[i++] = 0;
        if (i == pick.size()) break;
    }
}

std::vector<WumpetProgram> Search::Programs(const std::vector<Plan>& plans) const {
    std::vector<WumpetProgram> programs;
    for (size_t i = 0; i < _starts.size(); ++i) {
        WumpetProgram program;
        program.x = _starts[i][0];
        program.y = _starts[i][1];
        if (_constraints) {
            program.ops = _constraints->ops[i];
            Position cursor = _constraints->cursors[i];
            AppendOps(_level, plans[i], _constraints->drawn[i], _starts[i], cursor, program.ops);
        } else {
            if (_predrawn[i]) program.ops.push_back(EditOp{EditOp::Kind::Clear});
            Position cursor = _starts[i];
            AppendOps(_level, plans[i], Plan{}, _starts[i], cursor, program.ops);
        }
        programs.push_back(std::move(program));
    }
    return programs;
}

SolveResult Search::Run() {
    SolveResult result;
    const auto timeUp = [&] {
        std::ostringstream reason;
        if (_options.cancel && _options.cancel->load())
            reason << "cancelled after " << result.expanded << " positions";
        else
            reason << "time limit of " << _options.timeLimitSeconds << " s reached after " << result.expanded
                   << " positions";
        result.reason = reason.str();
        result.timedOut = true;
        return result;
    };
    // The quick pass settles almost every level; only when its pruning has thrown the win away does the
    // exact pass search again.
    for (const bool exact : {false, true}) {
        _exact = exact;
        _roots.clear();
        _nodes.clear();
        _queue = {};
        _seen.clear();
        AddRoots();
        while (!_queue.empty()) {
            if (OutOfTime()) return timeUp();
            if (_positionCap > 0 && result.expanded >= _positionCap) {
                result.reason = "gave up after " + std::to_string(result.expanded) + " positions";
                return result;
            }
            const QueueEntry entry = _queue.top();
            _queue.pop();
            const Node node = _nodes[entry.index];
            ++result.expanded;
            if (!node.goal) {
                Expand(entry.index);
                continue;
            }
            if (_sets) _constraints = &(*_sets)[node.set];
            result.programs = Programs(PlansOf(entry.index));
            if (_constraints) result.kept = static_cast<int32_t>(_constraints->keep);
            std::string error;
            const int32_t won = Replay(_level, result.programs, node.step, error);
            if (won != node.step) {
                result.programs.clear();
                result.reason = "the found programs did not replay to a win on step " +
                                std::to_string(node.step) + (error.empty() ? std::string() : ": " + error);
                return result;
            }
            result.solved = true;
            result.steps = node.step;
            result.cells = 0;
            for (const Plan& plan : PlansOf(entry.index))
                for (const Decision& decision : plan.cells)
                    result.cells += (decision.move != ProgramDirection::DontMove ? 1 : 0) +
                                    (decision.split != ProgramDirection::DontMove ? 1 : 0);
            return result;
        }
    }
    // An expansion cut short by the clock may have emptied the queue.
    if (OutOfTime()) return timeUp();
    result.reason = "no program wins within " + std::to_string(_options.maxSteps) + " steps";
    return result;
}

bool ApplyOps(const level::LevelData* level, WumpetControllerForLevel& sim,
              const std::vector<WumpetProgram>& programs, std::vector<Position>* cursors,
              std::vector<std::vector<DrawnArrow>>* arrows, std::string& error);

std::vector<Position> HappyStarts(const level::LevelData& level) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel probe(&level, &conjuror);
    std::vector<Position> starts;
    for (const WumpetOperation* wumpet : probe.Wumpets())
        if (wumpet->InitialStatus().IsHappy) starts.push_back({wumpet->InitialX(), wumpet->InitialY()});
    std::sort(starts.begin(), starts.end());
    return starts;
}

// The constraints of drawn programs, with the selected (last) one cut to its first `keep` operations.
bool Constrain(const level::LevelData& level, const std::vector<Position>& starts,
               std::vector<WumpetProgram> drawn, size_t keep, bool othersGrow, Constraints& out,
               std::string& error) {
    drawn.back().ops.resize(keep);
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    std::vector<Position> cursors;
    if (!ApplyOps(&level, sim, drawn, &cursors, nullptr, error)) return false;
    out = Constraints{};
    for (size_t i = 0; i < starts.size(); ++i) {
        const WumpetOperation* wumpet = sim.WumpetStartingAt(starts[i][0], starts[i][1]);
        const WumpetState& state = wumpet->Status();
        Plan plan = state.Program ? PlanOfSteps(*state.Program) : Plan{};
        plan.likesRocks = state.LikesRocks;
        plan.likesTheLost = state.LikesTheLost;
        plan.likesFire = state.LikesFire;
        out.drawn.push_back(plan);
        out.kept.push_back(plan);
        out.ops.emplace_back();
        out.cursors.push_back(starts[i]);
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (Position{drawn[d].x, drawn[d].y} != starts[i]) continue;
            out.ops[i] = drawn[d].ops;
            out.cursors[i] = cursors[d];
            if (d + 1 == drawn.size()) out.selected = i;
        }
    }
    out.pinned.resize(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        out.grows.push_back(othersGrow || i == out.selected);
        if (!out.grows[i]) continue;
        std::vector<Decision> decided;
        for (Decision decision : out.kept[i].cells) {
            if (decision.move == ProgramDirection::DontMove) {
                if (decision.type == ProgramStepType::Drop || decision.type == ProgramStepType::Stop)
                    out.pinned[i].push_back(decision);
                continue;
            }
            if (decision.type == ProgramStepType::Split && decision.split == ProgramDirection::DontMove)
                decision.type = ProgramStepType::Direction;
            decision.dropOpen = level.allowDropNodes && decision.type == ProgramStepType::Direction &&
                                Position{decision.x, decision.y} != starts[i];
            decided.push_back(decision);
        }
        out.kept[i].cells = std::move(decided);
    }
    return true;
}

}  // namespace

std::string EditOp::Text() const {
    const std::string cell = std::to_string(x) + "," + std::to_string(y);
    switch (kind) {
        case Kind::Likes: {
            std::string text = "likes:";
            auto add = [&text](const char* name, bool value) {
                if (text.back() != ':') text += ",";
                text += std::string(name) + "=" + (value ? "1" : "0");
            };
            if (namesRocks) add("rocks", likesRocks);
            if (namesTheLost) add("lost", likesTheLost);
            if (namesFire) add("fire", likesFire);
            return text;
        }
        case Kind::Clear:
            return "clear";
        case Kind::Cursor:
            return "cursor@" + cell;
        case Kind::Move:
            return std::string("move:") + DirectionWord(direction);
        case Kind::Type:
            return std::string("type:") + ToString(type) + "@" + cell;
        case Kind::Swap:
            return "swap@" + cell;
    }
    return "";
}

bool EditOp::Parse(const std::string& text, EditOp& op, std::string& error) {
    op = EditOp{};
    const std::string_view view(text);
    auto number = [](std::string_view part, int32_t& value) {
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, value);
        return !part.empty() && ec == std::errc() && ptr == end;
    };
    // "...@X,Y": the cell after the at sign.
    auto cellAfterAt = [&](std::string_view rest, std::string_view& verb) {
        const size_t at = rest.find('@');
        if (at == std::string_view::npos) return false;
        verb = rest.substr(0, at);
        const std::string_view cell = rest.substr(at + 1);
        const size_t comma = cell.find(',');
        return comma != std::string_view::npos && number(cell.substr(0, comma), op.x) &&
               number(cell.substr(comma + 1), op.y);
    };
    bool ok = false;
    std::string_view verb;
    if (view == "clear") {
        op.kind = Kind::Clear;
        ok = true;
    } else if (view.starts_with("move:")) {
        op.kind = Kind::Move;
        for (ProgramDirection direction : kDirections)
            if (view.substr(5) == DirectionWord(direction)) {
                op.direction = direction;
                ok = true;
            }
    } else if (view.starts_with("type:")) {
        op.kind = Kind::Type;
        if (cellAfterAt(view.substr(5), verb))
            for (ProgramStepType type :
                 {ProgramStepType::Direction, ProgramStepType::Drop, ProgramStepType::Stop,
                  ProgramStepType::Split, ProgramStepType::Terminal})
                if (verb == ToString(type)) {
                    op.type = type;
                    ok = true;
                }
    } else if (view.starts_with("likes:")) {
        op.kind = Kind::Likes;
        std::string_view list = view.substr(6);
        ok = !list.empty();
        while (ok && !list.empty()) {
            const size_t comma = list.find(',');
            const std::string_view item = list.substr(0, comma);
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            const bool on = item.ends_with("=1");
            if (!on && !item.ends_with("=0")) ok = false;
            const std::string_view key = item.substr(0, item.size() >= 2 ? item.size() - 2 : 0);
            bool* value = key == "rocks"  ? &op.likesRocks
                          : key == "lost" ? &op.likesTheLost
                          : key == "fire" ? &op.likesFire
                                          : nullptr;
            bool* names = key == "rocks"  ? &op.namesRocks
                          : key == "lost" ? &op.namesTheLost
                          : key == "fire" ? &op.namesFire
                                          : nullptr;
            if (!ok || !value || *names) {
                ok = false;
                break;
            }
            *value = on;
            *names = true;
        }
    } else if (cellAfterAt(view, verb)) {
        if (verb == "swap") {
            op.kind = Kind::Swap;
            ok = true;
        } else if (verb == "cursor") {
            op.kind = Kind::Cursor;
            ok = true;
        }
    }
    if (!ok) error = "unknown edit operation '" + text + "'";
    return ok;
}

namespace {

// DrawPrograms, leaving each editor's cursor in `cursors` when given; the map is looked at only when
// `level` is given.
bool ApplyOps(const level::LevelData* level, WumpetControllerForLevel& sim,
              const std::vector<WumpetProgram>& programs, std::vector<Position>* cursors,
              std::vector<std::vector<DrawnArrow>>* arrows, std::string& error) {
    for (const WumpetProgram& program : programs) {
        if (arrows) arrows->emplace_back();
        WumpetOperation* wumpet = sim.WumpetStartingAt(program.x, program.y);
        if (!wumpet) {
            error = "no Wumpet starts on " + std::to_string(program.x) + "," + std::to_string(program.y);
            return false;
        }
        // The editor changes the steps it is given; a program stored with the level is edited in a copy,
        // so the level record stays as it was loaded.
        if (const auto& list = wumpet->Status().Program)
            for (ProgramPathStepPtr& step : *list) step = std::make_shared<ProgramPathStep>(*step);
        auto editor = ProgramInfo::Wrap(wumpet->Status().Program);
        // A plain cursor and a flag: the optional's payload trips a false uninitialised warning here.
        CursorState cursor;
        bool hasCursor = false;
        auto defaultCursor = [&] {
            const std::optional<CursorState> first = editor ? editor->GetDefaultCursor() : std::nullopt;
            hasCursor = first.has_value();
            if (hasCursor) cursor = *first;
        };
        defaultCursor();
        for (size_t index = 0; index < program.ops.size(); ++index) {
            const EditOp& op = program.ops[index];
            switch (op.kind) {
                case EditOp::Kind::Likes: {
                    WumpetState state = wumpet->Status();
                    if (op.namesRocks) state.LikesRocks = op.likesRocks;
                    if (op.namesTheLost) state.LikesTheLost = op.likesTheLost;
                    if (op.namesFire) state.LikesFire = op.likesFire;
                    wumpet->SetState(wumpet->X(), wumpet->Y(), state);
                    break;
                }
                case EditOp::Kind::Clear: {
                    WumpetState state = wumpet->Status();
                    state.ClearProgram();
                    editor = ProgramInfo::Wrap(wumpet->Status().Program);
                    defaultCursor();
                    break;
                }
                case EditOp::Kind::Cursor:
                    if (editor) {
                        cursor = editor->GetCursorStateFor(op.x, op.y);
                        hasCursor = true;
                    }
                    break;
                case EditOp::Kind::Move:
                    if (!editor || !hasCursor) {
                        error = op.Text() + ": no cursor to move from";
                        return false;
                    }
                    if (level && !MapAllows(*level, cursor.X, cursor.Y, op.direction)) {
                        error = op.Text() + " from " + std::to_string(cursor.X) + "," +
                                std::to_string(cursor.Y) + ": off the grid, into a tree or across a fence";
                        return false;
                    }
                    if (cursor.Arrow(op.direction) != ArrowState::Move &&
                        cursor.Arrow(op.direction) != ArrowState::Split) {
                        error = op.Text() + " from " + std::to_string(cursor.X) + "," +
                                std::to_string(cursor.Y) + ": the editor offers no such arrow";
                        return false;
                    }
                    if (arrows)
                        arrows->back().push_back(DrawnArrow{
                            index, {cursor.X, cursor.Y}, MoveOne(cursor.X, cursor.Y, op.direction)});
                    cursor = editor->MoveDirection(cursor.X, cursor.Y, op.direction);
                    break;
                case EditOp::Kind::Type:
                case EditOp::Kind::Swap:
                    if (editor && op.kind == EditOp::Kind::Type) editor->ChangeType(op.x, op.y, op.type);
                    if (editor && op.kind == EditOp::Kind::Swap) editor->SwapSplit(op.x, op.y);
                    if (editor && hasCursor) cursor = editor->GetCursorStateFor(cursor.X, cursor.Y);
                    break;
            }
        }
        if (cursors) cursors->push_back(hasCursor ? Position{cursor.X, cursor.Y} : Position{-1, -1});
    }
    return true;
}

}  // namespace

bool DrawPrograms(const level::LevelData& level, WumpetControllerForLevel& sim,
                  const std::vector<WumpetProgram>& programs, std::vector<std::vector<DrawnArrow>>* arrows,
                  std::string& error) {
    return ApplyOps(&level, sim, programs, nullptr, arrows, error);
}

bool DrawPrograms(WumpetControllerForLevel& sim, const std::vector<WumpetProgram>& programs,
                  std::string& error) {
    sim.Reset();
    const bool drawn = ApplyOps(nullptr, sim, programs, nullptr, nullptr, error);
    sim.Reset();
    return drawn;
}

SolveResult Solve(const level::LevelData& level, const SolveOptions& options) {
    Search search(level, options, DeadlineOf(options));
    return search.Run();
}

SolveResult SolveKeeping(const level::LevelData& level, const std::vector<WumpetProgram>& drawn,
                         const SolveOptions& options, Others others) {
    if (drawn.empty()) return Solve(level, options);
    const Clock::time_point deadline = DeadlineOf(options);
    const std::vector<Position> starts = HappyStarts(level);
    SolveResult refused;
    for (size_t d = 0; d < drawn.size(); ++d) {
        const Position cell{drawn[d].x, drawn[d].y};
        const std::string name = std::to_string(cell[0]) + "," + std::to_string(cell[1]);
        if (std::find(starts.begin(), starts.end(), cell) == starts.end())
            refused.reason = "no happy Wumpet starts on " + name;
        for (size_t e = 0; e < d; ++e)
            if (drawn[e].x == cell[0] && drawn[e].y == cell[1]) refused.reason = name + " is given twice";
        if (!refused.reason.empty()) return refused;
    }
    // One search from every prefix of the selected operations at once: the whole of them first.
    std::vector<Constraints> sets(drawn.back().ops.size() + 1);
    for (size_t keep = 0; keep < sets.size(); ++keep) {
        // Each prefix is drawn anew: a very long list of operations must not outlast the clock.
        if (Clock::now() > deadline) {
            refused.timedOut = true;
            refused.reason = "time limit of " + std::to_string(options.timeLimitSeconds) +
                             " s reached while drawing the kept operations";
            return refused;
        }
        if (!Constrain(level, starts, drawn, keep, others == Others::MayGrow, sets[keep], refused.reason))
            return refused;
        sets[keep].keep = keep;
    }
    // First the win that keeps every drawn operation, which is found fast when there is one; only when it
    // is not found that way do the shorter prefixes join in.
    const std::vector<Constraints> whole{sets.back()};
    Search keepingAll(level, options, deadline, &whole);
    if (sets.size() > 1) keepingAll.CapPositions(kKeepAllPositions);
    SolveResult result = keepingAll.Run();
    if (!result.solved && !result.timedOut && sets.size() > 1)
        result = Search(level, options, deadline, &sets).Run();
    if (!result.solved && !result.timedOut)
        result.reason = others == Others::MayGrow
                            ? "no program wins that keeps the other Wumpets' programs"
                            : "no program wins that keeps the other Wumpets' programs as drawn";
    return result;
}

WumpetProgram OpsFor(const level::LevelData& level, int32_t x, int32_t y, const ProgramStepList& steps,
                     bool likesRocks, bool likesTheLost, bool likesFire) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel probe(&level, &conjuror);
    WumpetProgram program;
    program.x = x;
    program.y = y;
    const WumpetOperation* wumpet = probe.WumpetStartingAt(x, y);
    if (!wumpet || steps.empty()) return program;
    const WumpetState& initial = wumpet->InitialStatus();
    Plan base;
    base.likesRocks = initial.LikesRocks;
    base.likesTheLost = initial.LikesTheLost;
    base.likesFire = initial.LikesFire;
    if (Predrawn(initial)) program.ops.push_back(EditOp{EditOp::Kind::Clear});
    Plan plan = PlanOfSteps(steps);
    plan.likesRocks = likesRocks;
    plan.likesTheLost = likesTheLost;
    plan.likesFire = likesFire;
    Position cursor{x, y};
    AppendOps(level, plan, base, {x, y}, cursor, program.ops);
    return program;
}

int32_t Replay(const level::LevelData& level, const std::vector<WumpetProgram>& programs, int32_t maxSteps,
               std::string& error) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    if (!ApplyOps(&level, sim, programs, nullptr, nullptr, error)) return -2;
    sim.Reset();
    for (int32_t step = 1; step <= maxSteps; ++step) {
        sim.DoStep();
        if (sim.AllTheLostFound()) return step;
    }
    return -1;
}

}  // namespace solver
