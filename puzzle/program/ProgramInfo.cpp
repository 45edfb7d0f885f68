/*
 * Edits a program drawn as steps on grid cells and keeps it connected to its first step. The
 * shared step list is the program itself, a position index finds its steps by cell, and a draw
 * record for each path cell holds gates, node type and visit number. An edit changes a step's
 * directions or type, then walks the path from the first step to rewrite the records and drop
 * steps the walk does not reach. The cursor state is worked out last, because it reads both the
 * steps and the freshly walked records.
 */
#include "puzzle/program/ProgramInfo.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "puzzle/recording/EventRecorder.h"

namespace Assets::Scripts::WumpetCommon::Collections {

using ThingTypes::ProgramDirection;
using ThingTypes::ProgramPathStep;
using ThingTypes::ProgramStepType;

namespace {

// The record's gate on the side a move in dir leaves through; DontMove has no side.
void SetGate(ProgramStepMeta& record, ProgramDirection dir, GateDirection gate) {
    switch (dir) {
        case ProgramDirection::MoveNorth:
            record.NorthGate = gate;
            break;
        case ProgramDirection::MoveSouth:
            record.SouthGate = gate;
            break;
        case ProgramDirection::MoveEast:
            record.EastGate = gate;
            break;
        case ProgramDirection::MoveWest:
            record.WestGate = gate;
            break;
        default:
            break;
    }
}

// Both directions count whatever the step's type. dir must be a real side: with DontMove, a step
// that has an unset direction would match.
bool LeavesToward(const ProgramPathStep* step, ProgramDirection dir) {
    return step != nullptr && (step->moveDir == dir || step->splitDir == dir);
}

// Flags are only switched on here, so the cursor must come in freshly made. A step is not offered
// the type it already has, and a Terminal step is offered nothing.
void SetActions(CursorState& cursor, const ProgramPathStep* step) {
    if (step == nullptr) {
        // An end of the path that holds no step yet.
        cursor.MakeDrop = cursor.MakeStop = cursor.SwitchSplit = true;
        return;
    }
    switch (step->stepType) {
        case ProgramStepType::Direction:
            cursor.MakeSplit = cursor.MakeDrop = cursor.MakeStop = true;
            break;
        case ProgramStepType::Drop:
            cursor.MakeSplit = cursor.MakeStop = cursor.ClearSpecial = true;
            break;
        case ProgramStepType::Stop:
            cursor.MakeSplit = cursor.MakeDrop = cursor.ClearSpecial = true;
            break;
        case ProgramStepType::Split:
            cursor.MakeDrop = cursor.MakeStop = cursor.SwitchSplit = cursor.ClearSpecial = true;
            break;
        case ProgramStepType::Terminal:
            break;
    }
}

}  // namespace

// A null list gives a null result here instead of reaching the constructor's assertion.
std::unique_ptr<ProgramInfo> ProgramInfo::Wrap(std::shared_ptr<StepList> program) {
    if (!program) return nullptr;
    return std::make_unique<ProgramInfo>(std::move(program));
}

ProgramInfo::ProgramInfo(std::shared_ptr<StepList> program) : _program(std::move(program)) {
    WUMPETS_ASSERT(_program != nullptr);
    // A second step on one cell is refused by the index; the editor never makes such a list.
    for (const auto& step : *_program) _orgazizedProgram.Add(step);
    // This already walks the path, so constructing the object can remove unreachable steps from
    // the caller's shared list.
    buildDrawList();
}

// Rebuilds the records from the position index, not from the shared list, so a step that someone
// else appended to that list is not picked up.
void ProgramInfo::ReDo() {
    buildDrawList();
}

void ProgramInfo::buildDrawList() {
    _easierToDraw = PositionedList<ProgramStepMeta>();
    for (const ProgramPathStep& step : _orgazizedProgram) {
        _easierToDraw.Add(std::make_shared<ProgramStepMeta>(step.X(), step.Y()));
    }
    updateDrawList();
}

// Finds the cell's record or makes one. A new record starts as Terminal, which is what a cell
// keeps when the path leads into it but no step stands there.
ProgramStepMeta& ProgramInfo::RecordAt(Position cell) {
    if (ProgramStepMeta* record = _easierToDraw.GetThing(cell[0], cell[1])) return *record;
    auto record = std::make_shared<ProgramStepMeta>(cell[0], cell[1]);
    record->NodeType = ProgramStepType::Terminal;
    ProgramStepMeta& added = *record;
    _easierToDraw.Add(std::move(record));
    return added;
}

// Walks the path breadth first from the first step, setting gates, node types and visit numbers,
// then prunes whatever was not reached. The shared list, the index and the records are pruned
// together so that they go on describing the same steps.
void ProgramInfo::updateDrawList() {
    if (_program->empty()) return;
    // The walk below sets gates but does not clear them, so the records have to start over first.
    for (ProgramStepMeta& record : _easierToDraw) record.Reset();

    std::deque<PointToEvaluate> queue;
    std::unordered_set<const ProgramStepMeta*> visited;
    int32_t counter = 0;
    const ProgramPathStep& first = *_program->front();
    queue.emplace_back(Position{first.X(), first.Y()}, false);

    while (!queue.empty()) {
        const PointToEvaluate point = queue.front();
        queue.pop_front();
        ProgramStepMeta* record = _easierToDraw.GetThing(point.Point);
        // Two branches can queue the same cell before it is visited, so the test is repeated here.
        // It also ends loops in the path, and the first arrival decides whether the cell counts as
        // full.
        if (record == nullptr || visited.count(record) != 0) continue;
        visited.insert(record);
        // This is the order of visiting, not a distance: the start gets 0, and two cells one move
        // away from it get 1 and 2.
        record->VisitDist = counter++;

        ProgramPathStep* step = _orgazizedProgram.GetThing(point.Point);
        // An open end of the path is numbered but leads no further.
        if (step == nullptr) continue;
        record->NodeType = step->stepType;

        const Position next = directionAndPositionToVector(point.Point, step->moveDir);
        ProgramStepMeta& nextRecord = RecordAt(next);
        // A split's split side goes out full and its move side empty. Other steps pass on what
        // they received, so a full branch stays full until the next split, whose move side is
        // empty again.
        const bool branchFull = point.Full && step->stepType != ProgramStepType::Split;
        if (step->moveDir == ProgramDirection::DontMove) {
            // A Direction step that leads nowhere is shown as an open end; only the record
            // changes, the step keeps its type.
            if (step->stepType == ProgramStepType::Direction) record->NodeType = ProgramStepType::Terminal;
        } else {
            SetGate(*record, step->moveDir, branchFull ? GateDirection::OutFull : GateDirection::OutEmpty);
            SetGate(nextRecord, getOpposite(step->moveDir),
                    branchFull ? GateDirection::InFull : GateDirection::InEmpty);
        }
        if (visited.count(&nextRecord) == 0) queue.emplace_back(next, branchFull);

        if (step->stepType == ProgramStepType::Split) {
            const Position split = directionAndPositionToVector(point.Point, step->splitDir);
            ProgramStepMeta& splitRecord = RecordAt(split);
            if (step->splitDir != ProgramDirection::DontMove) {
                SetGate(*record, step->splitDir, GateDirection::OutFull);
                SetGate(splitRecord, getOpposite(step->splitDir), GateDirection::InFull);
            }
            if (visited.count(&splitRecord) == 0) queue.emplace_back(split, true);
        }
    }

    // Cells are gathered first, because removing records inside the loop would change the list
    // being iterated.
    std::vector<Position> unreached;
    for (const ProgramStepMeta& record : _easierToDraw) {
        if (visited.count(&record) == 0) unreached.push_back({record.X(), record.Y()});
    }
    for (const Position& cell : unreached) {
        if (const ProgramPathStep* step = _orgazizedProgram.GetThing(cell)) {
            const auto found = std::find_if(_program->begin(), _program->end(),
                                            [step](const auto& entry) { return entry.get() == step; });
            if (found != _program->end()) _program->erase(found);
            _orgazizedProgram.RemoveThing(cell[0], cell[1]);
        }
    }
    for (const Position& cell : unreached) _easierToDraw.RemoveThing(cell[0], cell[1]);
}

// Enters the step in all three collections but does not walk the path. The caller has to run
// updateDrawList afterwards, which drops the step again if the path does not reach it, unless it
// is the first one.
void ProgramInfo::AppendStep(const ThingTypes::ProgramPathStepPtr& step) {
    _program->push_back(step);
    _orgazizedProgram.Add(step);
    RecordAt({step->X(), step->Y()});
}

// Moves the cursor one cell and edits the path on the way. If the neighbour's step leads to the
// cursor, the move goes back and erases that link; otherwise it draws a new link from the cursor.
// With a step at (2,2) leading north, moving south from the cell it enters clears that step's
// direction and returns the state for (2,2).
CursorState ProgramInfo::MoveDirection(int32_t cursorX, int32_t cursorY, ProgramDirection dir) {
    if (dir == ProgramDirection::DontMove) return GetCursorStateFor(cursorX, cursorY);

    const Position neighbour = directionAndPositionToVector({cursorX, cursorY}, dir);
    ProgramPathStep* cursorStep = _orgazizedProgram.GetThing(cursorX, cursorY);
    ProgramPathStep* neighbourStep = _orgazizedProgram.GetThing(neighbour);
    const ProgramDirection back = getOpposite(dir);

    if (LeavesToward(neighbourStep, back)) {
        telemetry::EventRecorder::Record_TileDeselected({cursorX, cursorY}, false);
        if (neighbourStep->moveDir == back) {
            neighbourStep->moveDir = ProgramDirection::DontMove;
        } else {
            neighbourStep->splitDir = ProgramDirection::DontMove;
        }
    } else {
        telemetry::EventRecorder::Record_TileSelected({neighbour[0], neighbour[1]}, false);
        if (cursorStep == nullptr) {
            AppendStep(std::make_shared<ProgramPathStep>(ProgramStepType::Direction, cursorX, cursorY, dir));
        } else if (cursorStep->moveDir == ProgramDirection::DontMove) {
            // The move direction is filled before the split direction, so a step's first way out
            // is its moveDir.
            cursorStep->moveDir = dir;
            if (cursorStep->stepType == ProgramStepType::Terminal)
                cursorStep->stepType = ProgramStepType::Direction;
        } else {
            // A Direction step that gets a second way out becomes a Split, with its first way kept
            // in moveDir.
            cursorStep->splitDir = dir;
            if (cursorStep->stepType == ProgramStepType::Direction) {
                cursorStep->stepType = ProgramStepType::Split;
            } else if (cursorStep->stepType == ProgramStepType::Terminal) {
                cursorStep->stepType = ProgramStepType::Direction;
            }
        }
    }
    // Must come before the state is read: it removes cells that an erased link cut off and
    // renumbers the visits.
    updateDrawList();
    return GetCursorStateFor(neighbour[0], neighbour[1]);
}

CursorState ProgramInfo::ChangeType(int32_t cursorX, int32_t cursorY, ProgramStepType type) {
    ProgramPathStep* step = _orgazizedProgram.GetThing(cursorX, cursorY);
    if (step == nullptr) {
        auto made = std::make_shared<ProgramPathStep>(type, cursorX, cursorY, ProgramDirection::DontMove);
        step = made.get();
        AppendStep(made);
    }
    step->stepType = type;
    // LeavesToward looks at splitDir whatever the type, so a leftover value would still count as a
    // link into the neighbour although the walk follows it only for a Split.
    if (type != ProgramStepType::Split) step->splitDir = ProgramDirection::DontMove;
    updateDrawList();
    return GetCursorStateFor(cursorX, cursorY);
}

CursorState ProgramInfo::SwapSplit(int32_t cursorX, int32_t cursorY) {
    if (ProgramPathStep* step = _orgazizedProgram.GetThing(cursorX, cursorY)) {
        // On a Split this exchanges the full and the empty branch while the cells stay the same;
        // the walk then rewrites the gates.
        std::swap(step->moveDir, step->splitDir);
        updateDrawList();
    }
    return GetCursorStateFor(cursorX, cursorY);
}

// Picks the first record, in list order, that is an open end of the path; a program without steps
// or without an open end gives no cursor.
std::optional<CursorState> ProgramInfo::GetDefaultCursor() const {
    for (const ProgramStepMeta& record : _easierToDraw) {
        if (record.NodeType == ProgramStepType::Terminal) return GetCursorStateFor(record.X(), record.Y());
    }
    return std::nullopt;
}

CursorState ProgramInfo::GetCursorStateFor(int32_t x, int32_t y) const {
    CursorState cursor(x, y);
    const ProgramPathStep* step = _orgazizedProgram.GetThing(x, y);
    const ProgramStepMeta* record = _easierToDraw.GetThing(x, y);
    if (step == nullptr && record == nullptr) return cursor;

    const bool isStart = !_program->empty() && _program->front()->X() == x && _program->front()->Y() == y;
    // The start cell may be erased back into whatever its record says.
    const bool erasable = record == nullptr || isStart || record->IsErasable();
    const ArrowState eraseValue = erasable ? ArrowState::Erase : ArrowState::Disallowed;

    ArrowState freeValue = ArrowState::Disallowed;
    // Decides what sides with no link coming in offer. A Direction step already leading north
    // offers none; once ChangeType makes it a Split, they offer Split until splitDir is set.
    if (step == nullptr || step->moveDir == ProgramDirection::DontMove) {
        freeValue = ArrowState::Move;
    } else if (step->stepType == ProgramStepType::Split && step->splitDir == ProgramDirection::DontMove) {
        freeValue = ArrowState::Split;
    }

    constexpr ProgramDirection kSides[] = {ProgramDirection::MoveNorth, ProgramDirection::MoveEast,
                                           ProgramDirection::MoveSouth, ProgramDirection::MoveWest};
    int incoming = 0;
    for (ProgramDirection side : kSides) {
        const Position across = directionAndPositionToVector({x, y}, side);
        const bool in = LeavesToward(_orgazizedProgram.GetThing(across), getOpposite(side));
        if (in) ++incoming;
        cursor.SetArrow(side, in ? eraseValue : freeValue);
    }
    // Done after the loop so that the step's own ways out override the values set there.
    if (step != nullptr) {
        cursor.SetArrow(step->moveDir, ArrowState::Disallowed);
        cursor.SetArrow(step->splitDir, ArrowState::Disallowed);
    }

    // Where branches rejoin, only the way back toward the branch that arrived last may be erased.
    if (incoming >= 2 && erasable) {
        int32_t latest = INT32_MIN;
        std::array<std::optional<int32_t>, 4> visits{};
        for (size_t i = 0; i < 4; ++i) {
            if (cursor.Arrow(kSides[i]) != ArrowState::Erase) continue;
            const Position across = directionAndPositionToVector({x, y}, kSides[i]);
            if (const ProgramStepMeta* neighbour = _easierToDraw.GetThing(across)) {
                visits[i] = neighbour->VisitDist;
                latest = std::max(latest, neighbour->VisitDist);
            }
        }
        for (size_t i = 0; i < 4; ++i) {
            // With neighbours visited as 3 and 5, the side toward 5 keeps Erase and the side
            // toward 3 becomes Disallowed.
            if (visits[i] && *visits[i] < latest) cursor.SetArrow(kSides[i], ArrowState::Disallowed);
        }
    }

    SetActions(cursor, step);
    return cursor;
}

ProgramDirection ProgramInfo::getOpposite(ProgramDirection dir) {
    return ThingTypes::Opposite(dir);
}

Position ProgramInfo::directionAndPositionToVector(Position point, ProgramDirection dir) {
    return MoveOne(point[0], point[1], dir);
}

}  // namespace Assets::Scripts::WumpetCommon::Collections
