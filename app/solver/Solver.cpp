/*
 * Finds edit programs that let the Wumpets reach the level's win, by a best-first search over
 * partly decided paths. A node holds the decisions made so far; expanding it reruns the simulation
 * from the start until a Wumpet needs a decision on a new cell, then queues one child for each
 * choice there. The queue yields the fewest cells first, then the earliest step, so the first goal
 * taken from it is the cheapest one queued. That goal's plans are turned into editor operations
 * and replayed on a fresh simulation before the result counts as solved.
 */
#include "app/solver/Solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_set>
#include <utility>

#include "puzzle/program/ProgramInfo.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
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

// The order matters beyond iteration: children are pushed in it, and on an otherwise equal cost
// the lower node index is expanded first.
constexpr std::array<ProgramDirection, 4> kDirections{ProgramDirection::MoveNorth, ProgramDirection::MoveSouth,
                                                      ProgramDirection::MoveEast, ProgramDirection::MoveWest};

// Gives the word used in a move's text, as in "move:north"; a direction that is none of the four
// moves gives "?".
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
    // Relies on the enum values of north, south, east and west being 1 to 4 in that order, so the
    // argument must be one of these four moves.
    return static_cast<int>(direction) - 1;
}

// Picks the editor's arrow on one side of the cursor. A value that is none of the four moves
// counts as Disallowed, so Replay refuses it.
ArrowState ArrowFor(const CursorState& cursor, ProgramDirection direction) {
    switch (direction) {
        case ProgramDirection::MoveNorth:
            return cursor.North;
        case ProgramDirection::MoveSouth:
            return cursor.South;
        case ProgramDirection::MoveEast:
            return cursor.East;
        case ProgramDirection::MoveWest:
            return cursor.West;
        default:
            return ArrowState::Disallowed;
    }
}

// Folds one value into a running hash. The result depends on the order of the calls, so the things
// of a world must be fed in the same order each time. The arithmetic is unsigned, so overflow
// wraps and is harmless.
uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xbf58476d1ce4e5b9ULL;
    return hash ^ (hash >> 29);
}

// Packs a cell into one number, x in the upper 32 bits and y in the lower. Going through uint32_t
// stops a negative y from spreading its sign into the x half: (2, -1) gives 0x00000002FFFFFFFF.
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

    // Goes by the type alone: a Drop without a direction also stays where it is, yet it is not an
    // end and does get a step in the program.
    bool IsEnd() const { return type == ProgramStepType::Terminal; }
    // True when either arrow of this cell, the plain one or the split one, points at the given
    // cell. AllowedDirections uses it to rule out drawing straight back.
    bool LeadsInto(int32_t tx, int32_t ty) const {
        return (move != ProgramDirection::DontMove && MoveOne(x, y, move) == Position{tx, ty}) ||
               (split != ProgramDirection::DontMove && MoveOne(x, y, split) == Position{tx, ty});
    }
    // Packs type and both directions into one number, unique while direction values stay below 5.
    // The added 1 keeps the result above 0, which Expand uses for a cell with no decision.
    uint64_t Code() const {
        return static_cast<uint64_t>(type) * 25 + static_cast<uint64_t>(move) * 5 + static_cast<uint64_t>(split) + 1;
    }
};

// One Wumpet's likes and the cells decided for it so far. A cell has at most one decision, because
// the search asks for one just where Find returns null.
struct Plan {
    bool likesRocks = true;
    bool likesTheLost = true;
    bool likesFire = true;
    std::vector<Decision> cells;

    // A null result means undecided, which differs from a Terminal decision, where the path was
    // chosen to end.
    const Decision* Find(int32_t x, int32_t y) const {
        for (const Decision& decision : cells)
            if (decision.x == x && decision.y == y) return &decision;
        return nullptr;
    }
};

// One state of the search, kept as decisions and not as a simulated world, which is why Expand has
// to run the simulation again from step 0.
struct Node {
    // Runs parallel to Search::_starts: plans[i] belongs to the Wumpet that starts on _starts[i].
    std::vector<Plan> plans;
    // The sum of the costs given in Expand, which come to one for each arrow drawn; a Split
    // therefore adds 2 and an end adds 0.
    int32_t cells = 0;
    // Counts drops, splits and switched-off likes, and serves to prefer the plainer of two
    // programs that are equal in cells and step.
    int32_t specials = 0;
    // The step before which this node's last decision is needed; for a goal, the winning step.
    int32_t step = 0;
    bool goal = false;
};

// The sort key of a node together with its place in _nodes, so the heap moves small entries about
// and not whole plans.
struct QueueEntry {
    int32_t cells;
    int32_t step;
    int32_t specials;
    size_t index;

    // The priority queue is a max-heap: the greater entry is the one to expand later.
    bool operator<(const QueueEntry& other) const {
        // Compared field by field, with the inequality turned round to bring the smallest to the
        // top: 3 cells at step 9 comes before 4 cells at step 2. The index settles full ties, so
        // the search order is repeatable.
        if (cells != other.cells) return cells > other.cells;
        if (step != other.step) return step > other.step;
        if (specials != other.specials) return specials > other.specials;
        return index > other.index;
    }
};

// A decision the simulation needs before it can take the next step.
struct Need {
    // An index into _starts and into a node's plans, not an id of the simulation.
    size_t wumpet;
    int32_t x;
    int32_t y;
};

// Decides the branch at a Split: a Wumpet that carries something or possesses the Lost takes the
// split arrow, another takes the plain one. FindNeed depends on this matching the simulation.
bool IsBusy(WumpetStates state) {
    return IsCarrying(state) || state == WumpetStates::PossessingTheLost;
}

class Search {
public:
    // Reads the happy Wumpets' starting cells from a throwaway simulation. Other Wumpets get no
    // plan, and Build leaves them as the level has them. The level is held by reference and must
    // outlive the search.
    Search(const level::LevelData& level, const SolveOptions& options) : _level(level), _options(options) {
        WumpetControllerForLevel probe(&_level, &_conjuror);
        for (const WumpetOperation* wumpet : probe.Wumpets())
            if (wumpet->InitialStatus().IsHappy) _starts.push_back({wumpet->InitialX(), wumpet->InitialY()});
        // From here on the sorted position is a Wumpet's identity in the plans, the needs and the
        // final programs, so the order must not change afterwards.
        std::sort(_starts.begin(), _starts.end());
        _predrawn.assign(_starts.size(), false);
        for (size_t i = 0; i < _starts.size(); ++i) {
            const WumpetOperation* wumpet = probe.WumpetStartingAt(_starts[i][0], _starts[i][1]);
            const auto& program = wumpet->InitialStatus().Program;
            // A lone Terminal step without a direction is the untouched program and needs no
            // clearing; more steps, another type or a direction mean the level came with a path
            // drawn.
            _predrawn[i] = program && !program->empty() &&
                           (program->size() > 1 || (*program)[0]->stepType != ProgramStepType::Terminal ||
                            (*program)[0]->moveDir != ProgramDirection::DontMove);
        }
    }

    SolveResult Run();

private:
    std::unique_ptr<WumpetControllerForLevel> Build(const std::vector<Plan>& plans);
    void Expand(const Node& node);
    std::optional<Need> FindNeed(const WumpetControllerForLevel& sim, const std::vector<Plan>& plans) const;
    uint64_t WorldHash(const WumpetControllerForLevel& sim) const;
    std::vector<ProgramDirection> AllowedDirections(const Plan& plan, int32_t x, int32_t y) const;
    void Push(Node node);
    std::vector<WumpetProgram> Programs(const std::vector<Plan>& plans) const;
    void AddRoots();

    const level::LevelData& _level;
    SolveOptions _options;
    NoCounterpartConjuror _conjuror;
    // Starting cells of the happy Wumpets, used with WumpetStartingAt to find the same Wumpet
    // again in a newly built simulation.
    std::vector<Position> _starts;
    // Parallel to _starts: whether the level gives that Wumpet a drawn path, which the resulting
    // program must clear first.
    std::vector<bool> _predrawn;
    // Grows without erasing. Run moves a node's content out but leaves its slot, so the indexes
    // held in the queue stay valid.
    std::deque<Node> _nodes;
    std::priority_queue<QueueEntry> _queue;
    // Hashes of the situations already branched from; a node that arrives at one of them again is
    // dropped.
    std::unordered_set<uint64_t> _seen;
};

// Makes a simulation in which the planned Wumpets carry the given likes and decisions in place of
// the level's own. The steps are written directly, not through the editor's rules; those are
// applied later, when Replay runs the finished program.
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
        // The starting cell's step goes first in the list, even while that cell is undecided, when
        // it is written as a plain Terminal.
        auto first = MakeStep(start ? start->type : ProgramStepType::Terminal, sx, sy,
                              start ? start->move : ProgramDirection::DontMove);
        if (start) first->splitDir = start->split;
        list.push_back(first);
        for (const Decision& decision : plan.cells) {
            // An end is expressed by having no step on its cell, and the starting cell is already
            // in the list.
            if (decision.IsEnd() || (decision.x == sx && decision.y == sy)) continue;
            auto step = MakeStep(decision.type, decision.x, decision.y, decision.move);
            step->splitDir = decision.split;
            list.push_back(step);
        }
    }
    sim->Reset();
    return sim;
}

// Boils down what the simulation has changed: positions, states, likes, ground sides and the
// Lost's last direction. The programs are not included, so a caller comparing different plans must
// add the relevant decisions itself.
uint64_t Search::WorldHash(const WumpetControllerForLevel& sim) const {
    uint64_t hash = 0x1234567;
    for (const StepThing& thing : sim.StepOrder()) {
        switch (thing.kind) {
            case Assets::Scripts::WumpetLogic::LogicalTypes::Wumpet: {
                const WumpetState& state = thing.wumpet->Status();
                hash = Mix(hash, CellValue(thing.wumpet->X(), thing.wumpet->Y()));
                // The state is scaled by 16 to leave the low bits free for the three likes.
                hash = Mix(hash, static_cast<uint64_t>(state.State) * 16 + (state.LikesRocks ? 1 : 0) +
                                     (state.LikesTheLost ? 2 : 0) + (state.LikesFire ? 4 : 0));
                break;
            }
            case Assets::Scripts::WumpetLogic::LogicalTypes::Ground: {
                const GroundState& state = thing.ground->Status();
                // The four low bits hold the blocked sides: type value 2 with south and west
                // blocked gives 2 * 16 + 2 + 8 = 42.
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
                // The fields stay apart while the death and direction values are below 8; values
                // 1, 2 and 3 give 64 + 16 + 3 = 83.
                hash = Mix(hash, static_cast<uint64_t>(state.State) * 64 +
                                     static_cast<uint64_t>(state.MethodOfDeath) * 8 +
                                     static_cast<uint64_t>(thing.theLost->LastWalkDirection()));
                break;
            }
        }
    }
    return hash;
}

// Returns the first open decision in _starts order, or nothing when the next step can be taken.
// One need is reported at a time: the child that answers it is expanded later and may find another
// Wumpet's need at the same step.
std::optional<Need> Search::FindNeed(const WumpetControllerForLevel& sim, const std::vector<Plan>& plans) const {
    for (size_t i = 0; i < _starts.size(); ++i) {
        const WumpetOperation* wumpet = sim.WumpetStartingAt(_starts[i][0], _starts[i][1]);
        const WumpetStates state = wumpet->Status().State;
        if (state == WumpetStates::Destroyed) continue;
        const Decision* here = plans[i].Find(wumpet->X(), wumpet->Y());
        if (!here) return Need{i, wumpet->X(), wumpet->Y()};
        // An ended path has no next cell to look at, so this Wumpet asks for nothing more while it
        // stays here.
        if (here->IsEnd()) continue;
        // The arrival itself reads whether the next cell is a drop point, so it is decided first.
        const ProgramDirection way =
            here->type == ProgramStepType::Split && IsBusy(state) ? here->split : here->move;
        if (way == ProgramDirection::DontMove) continue;
        const Position next = MoveOne(wumpet->X(), wumpet->Y(), way);
        if (!plans[i].Find(next[0], next[1])) return Need{i, next[0], next[1]};
    }
    return std::nullopt;
}

// The arrows the editor offers from an end of the path: on the grid, not into a tree, across no
// fence, and not back into a cell whose step leads here (that arrow takes the path back instead).
std::vector<ProgramDirection> Search::AllowedDirections(const Plan& plan, int32_t x, int32_t y) const {
    std::vector<ProgramDirection> allowed;
    const level::MapGrid& grid = _level.map();
    const level::MapTile* here = grid.At(x, y);
    for (ProgramDirection direction : kDirections) {
        const Position next = MoveOne(x, y, direction);
        const level::MapTile* there = grid.At(next[0], next[1]);
        // At answers null for a cell off the grid, so this test must come before the fences are
        // read through either pointer.
        if (!here || !there || there->tileObject == level::TileObject::Tree) continue;
        const int side = SideIndex(direction);
        const int facing = SideIndex(Opposite(direction));
        // A fence may be recorded on either of the two cells it separates, so both the near side
        // and the neighbour's facing side are checked.
        if (here->fences[static_cast<size_t>(side)] || there->fences[static_cast<size_t>(facing)]) continue;
        const Decision* step = plan.Find(next[0], next[1]);
        if (step && step->LeadsInto(x, y)) continue;
        allowed.push_back(direction);
    }
    return allowed;
}

// The index is taken before the node is appended, so it names the slot the node is about to fill.
void Search::Push(Node node) {
    const QueueEntry entry{node.cells, node.step, node.specials, _nodes.size()};
    _nodes.push_back(std::move(node));
    _queue.push(entry);
}

// Runs the node's plans until one of four things happens: the world repeats, a decision is
// missing, the step limit is reached or the level is won. The last queues a goal; a missing
// decision queues children unless the situation was seen before.
void Search::Expand(const Node& node) {
    auto sim = Build(node.plans);
    std::vector<uint64_t> history;
    for (int32_t step = 0;; ++step) {
        const uint64_t world = WorldHash(*sim);
        // The same world twice with every decision on the way made: the run loops without a win.
        if (std::find(history.begin(), history.end(), world) != history.end()) return;
        history.push_back(world);

        if (const std::optional<Need> need = FindNeed(*sim, node.plans)) {
            // Combines the world with who needs a decision and where. The loop below adds the
            // decision under each Wumpet, since two plans may stand in the same world but be about
            // to act differently.
            uint64_t key = Mix(world, need->wumpet * 1000003 + CellValue(need->x, need->y));
            for (size_t i = 0; i < _starts.size(); ++i) {
                const WumpetOperation* wumpet = sim->WumpetStartingAt(_starts[i][0], _starts[i][1]);
                const Decision* here = node.plans[i].Find(wumpet->X(), wumpet->Y());
                key = Mix(key, here ? here->Code() : 0);
            }
            // The queue order brings the cheaper node here first, so the later arrival is the one
            // given up.
            if (!_seen.insert(key).second) return;

            const Plan& plan = node.plans[need->wumpet];
            const bool atStart = Position{need->x, need->y} == _starts[need->wumpet];
            const std::vector<ProgramDirection> directions = AllowedDirections(plan, need->x, need->y);
            // Copies the node, adds one decision for the needed cell and queues the result. The
            // cost is the number of arrows drawn. The child keeps the current step, because its
            // rerun is the same up to here.
            auto child = [&](ProgramStepType type, ProgramDirection move, ProgramDirection split, int32_t cost,
                             int32_t special) {
                Node next;
                next.plans = node.plans;
                next.plans[need->wumpet].cells.push_back(Decision{need->x, need->y, type, move, split});
                next.cells = node.cells + cost;
                next.specials = node.specials + special;
                next.step = step;
                Push(std::move(next));
            };
            // With three directions open, drops and splits allowed and a cell other than the
            // start, this makes 1 + 3 + 3 + 1 + 6 = 14 children.
            child(ProgramStepType::Terminal, ProgramDirection::DontMove, ProgramDirection::DontMove, 0, 0);
            for (ProgramDirection direction : directions)
                child(ProgramStepType::Direction, direction, ProgramDirection::DontMove, 1, 0);
            if (_level.allowDropNodes) {
                for (ProgramDirection direction : directions)
                    child(ProgramStepType::Drop, direction, ProgramDirection::DontMove, 1, 1);
                if (!atStart) child(ProgramStepType::Drop, ProgramDirection::DontMove, ProgramDirection::DontMove, 0, 1);
            }
            if (_level.allowSplitNodes) {
                for (ProgramDirection move : directions)
                    for (ProgramDirection split : directions)
                        if (split != move) child(ProgramStepType::Split, move, split, 2, 1);
            }
            return;
        }
        // The counter holds the steps already taken: with a limit of 5, the last DoStep runs at 4
        // and a win there is recorded as step 5.
        if (step >= _options.maxSteps) return;
        sim->DoStep();
        if (sim->AllTheLostFound()) {
            // The win is queued and not returned at once, since a node with fewer cells or an
            // earlier step may still be waiting. Cost and step do not shrink from parent to child,
            // so nothing cheaper can follow once the goal is on top.
            Node goal;
            goal.plans = node.plans;
            goal.cells = node.cells;
            goal.specials = node.specials;
            goal.step = step + 1;
            goal.goal = true;
            Push(std::move(goal));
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
    // A set bit switches one like off, and is skipped if the level has no toggle for it. Mask 0
    // passes in all cases, so there is at least one choice.
    for (int mask = 0; mask < 8; ++mask) {
        if ((!rocks && (mask & 1)) || (!lost && (mask & 2)) || (!fire && (mask & 4))) continue;
        Plan plan;
        plan.likesRocks = !(mask & 1);
        plan.likesTheLost = !(mask & 2);
        plan.likesFire = !(mask & 4);
        choices.push_back(plan);
    }
    // Counts through the combinations like an odometer, one digit for each Wumpet. Two Wumpets and
    // a single toggle give (0,0), (1,0), (0,1), (1,1), so four roots. With no Wumpets, one empty
    // root is pushed and the loop ends.
    std::vector<size_t> pick(_starts.size(), 0);
    while (true) {
        Node root;
        for (size_t i = 0; i < _starts.size(); ++i) {
            const Plan& plan = choices[pick[i]];
            root.plans.push_back(plan);
            root.specials += (plan.likesRocks ? 0 : 1) + (plan.likesTheLost ? 0 : 1) + (plan.likesFire ? 0 : 1);
        }
        Push(std::move(root));
        size_t i = 0;
        while (i < pick.size() && ++pick[i] == choices.size()) pick[i++] = 0;
        if (i == pick.size()) break;
    }
}

// Turns decisions into the edits a player would make, in an order Replay can follow: likes, then
// clearing, then the arrows. The local cursor tracks where the editor's cursor will be, so a
// Cursor operation is added just where the path does not simply go on.
std::vector<WumpetProgram> Search::Programs(const std::vector<Plan>& plans) const {
    std::vector<WumpetProgram> programs;
    for (size_t i = 0; i < _starts.size(); ++i) {
        const Plan& plan = plans[i];
        WumpetProgram program;
        program.x = _starts[i][0];
        program.y = _starts[i][1];
        if (!plan.likesRocks || !plan.likesTheLost || !plan.likesFire) {
            EditOp likes;
            likes.kind = EditOp::Kind::Likes;
            likes.likesRocks = plan.likesRocks;
            likes.likesTheLost = plan.likesTheLost;
            likes.likesFire = plan.likesFire;
            likes.namesRocks = _level.allowToggleRocks;
            likes.namesTheLost = _level.allowToggleLost;
            likes.namesFire = _level.allowToggleFire;
            program.ops.push_back(likes);
        }
        if (_predrawn[i]) program.ops.push_back(EditOp{EditOp::Kind::Clear});

        // Draw breadth-first from the start, so every cell drawn from is already on the path.
        Position cursor = _starts[i];
        std::vector<Position> queue{_starts[i]};
        for (size_t head = 0; head < queue.size(); ++head) {
            const Position cell = queue[head];
            const Decision* decision = plan.Find(cell[0], cell[1]);
            if (!decision || decision->IsEnd()) continue;
            auto moveFrom = [&](ProgramDirection direction) {
                // The first arrow from the start gets no Cursor operation, so it counts on the
                // editor's default cursor being on the starting cell.
                if (cursor != cell) program.ops.push_back(EditOp{EditOp::Kind::Cursor, cell[0], cell[1]});
                EditOp move{EditOp::Kind::Move, cell[0], cell[1]};
                move.direction = direction;
                program.ops.push_back(move);
                cursor = MoveOne(cell[0], cell[1], direction);
                // Two arrows may lead to the same cell, as in a loop; queueing it once keeps its
                // arrows from being drawn twice and lets the walk end.
                if (std::find(queue.begin(), queue.end(), cursor) == queue.end()) queue.push_back(cursor);
            };
            if (decision->move != ProgramDirection::DontMove) moveFrom(decision->move);
            if (decision->type == ProgramStepType::Drop || decision->type == ProgramStepType::Split) {
                EditOp type{EditOp::Kind::Type, cell[0], cell[1]};
                type.type = decision->type;
                program.ops.push_back(type);
            }
            if (decision->type == ProgramStepType::Split) {
                // A position that is no cell forces a Cursor operation back to the split cell. A
                // split there reads: move, type, cursor, move.
                cursor = {-1, -1};
                moveFrom(decision->split);
            }
        }
        programs.push_back(std::move(program));
    }
    return programs;
}

SolveResult Search::Run() {
    SolveResult result;
    const auto started = std::chrono::steady_clock::now();
    AddRoots();
    while (!_queue.empty()) {
        // The clock is read on one pass in 64, the first included, so a run may go past the limit
        // by the time of up to 64 expansions.
        if ((result.expanded & 63) == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            if (spent.count() > _options.timeLimitSeconds) {
                result.reason = "time limit of " + std::to_string(_options.timeLimitSeconds) + " s reached after " +
                                std::to_string(result.expanded) + " positions";
                return result;
            }
        }
        const QueueEntry entry = _queue.top();
        _queue.pop();
        // Moving the node out releases its plans from _nodes after use, and keeps it apart from
        // the container that Expand adds to.
        Node node = std::move(_nodes[entry.index]);
        ++result.expanded;
        if (node.goal) {
            result.programs = Programs(node.plans);
            std::string error;
            // Checks the edits by the editor's own rules. The win must fall on exactly the
            // predicted step; another step, no win or a refused edit ends the search as unsolved.
            const int32_t won = Replay(_level, result.programs, node.step, error);
            if (won != node.step) {
                result.programs.clear();
                result.reason = "the found programs did not replay to a win on step " + std::to_string(node.step) +
                                (error.empty() ? std::string() : ": " + error);
                return result;
            }
            result.solved = true;
            result.steps = node.step;
            result.cells = node.cells;
            return result;
        }
        Expand(node);
    }
    result.reason = "no program wins within " + std::to_string(_options.maxSteps) + " steps";
    return result;
}

}  // namespace

// Writes one operation as text, such as "likes:rocks=0,lost=1" or "cursor@3,4". A move gives its
// direction without a cell, because it starts from wherever the cursor is.
std::string EditOp::Text() const {
    const std::string cell = std::to_string(x) + "," + std::to_string(y);
    switch (kind) {
        case Kind::Likes: {
            std::string text = "likes:";
            auto add = [&text](const char* name, bool value) {
                // A text still ending in the colon has no entry yet, so the first one gets no
                // comma.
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
    }
    return "";
}

SolveResult Solve(const level::LevelData& level, const SolveOptions& options) {
    Search search(level, options);
    return search.Run();
}

// Applies the edits to a fresh simulation and runs it. Answers the winning step counted from 1, -1
// if no win comes within maxSteps, or -2 with error set when a Wumpet is not found or a move
// cannot be drawn.
int32_t Replay(const level::LevelData& level, const std::vector<WumpetProgram>& programs, int32_t maxSteps,
               std::string& error) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    for (const WumpetProgram& program : programs) {
        WumpetOperation* wumpet = sim.WumpetStartingAt(program.x, program.y);
        if (!wumpet) {
            error = "no Wumpet starts on " + std::to_string(program.x) + "," + std::to_string(program.y);
            return -2;
        }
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
        for (const EditOp& op : program.ops) {
            switch (op.kind) {
                case EditOp::Kind::Likes: {
                    WumpetState state = wumpet->Status();
                    // Likes the operation does not name keep the value the level gave them.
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
                    // Without an editor this is passed over silently; a later Move then fails with
                    // its own message.
                    if (editor) {
                        cursor = editor->GetCursorStateFor(op.x, op.y);
                        hasCursor = true;
                    }
                    break;
                case EditOp::Kind::Move:
                    if (!editor || !hasCursor) {
                        error = op.Text() + ": no cursor to move from";
                        return -2;
                    }
                    // Both a plain new arrow and a second one on a split cell are accepted; any
                    // other state of the arrow stops the replay.
                    if (ArrowFor(cursor, op.direction) != ArrowState::Move &&
                        ArrowFor(cursor, op.direction) != ArrowState::Split) {
                        error = op.Text() + " from " + std::to_string(cursor.X) + "," + std::to_string(cursor.Y) +
                                ": the editor offers no such arrow";
                        return -2;
                    }
                    // The move starts at the tracked cursor, not at op.x and op.y, and the
                    // returned cursor is where the next move starts.
                    cursor = editor->MoveDirection(cursor.X, cursor.Y, op.direction);
                    break;
                case EditOp::Kind::Type:
                    if (editor) editor->ChangeType(op.x, op.y, op.type);
                    // A new type can change the arrows on offer, so the cursor is read again, at
                    // its own cell, which may differ from the one just changed.
                    if (editor && hasCursor) cursor = editor->GetCursorStateFor(cursor.X, cursor.Y);
                    break;
            }
        }
    }
    // The edits were made on a simulation already reset once; this second reset starts the run
    // with them in place.
    sim.Reset();
    for (int32_t step = 1; step <= maxSteps; ++step) {
        sim.DoStep();
        if (sim.AllTheLostFound()) return step;
    }
    return -1;
}

}  // namespace solver
