/*
 * Applies editing commands to one step list at a time and keeps an undo and redo history for each
 * list. Wrap comes first: it builds the program that the commands and cursor lookups work on, and
 * without a program the commands return at once. Edits run inside Recorded, which copies the steps
 * before and after a command and stores the pair when they differ. Undo and Redo move such pairs
 * between two stacks and write one side back. The cursor is copied with the steps, so both return
 * together.
 */
#include "editing/input/ProgramEditor.h"

#include <utility>

#include "puzzle/types/StateRecords.h"

namespace editing {
namespace {

using Assets::Scripts::WumpetCommon::MoveOne;
using Assets::Scripts::WumpetCommon::Collections::ArrowState;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using level::MapDirection;
using Direction = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using StepType = Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;

// The index ties this table to kMapDirections and to the slots GetValidMoveDirections answers, so
// all three must keep the same order.
constexpr Direction kDirections[4] = {Direction::MoveNorth, Direction::MoveSouth, Direction::MoveEast,
                                      Direction::MoveWest};
constexpr MapDirection kMapDirections[4] = {MapDirection::North, MapDirection::South, MapDirection::East,
                                            MapDirection::West};

// Compares the steps by value and in order. The cursor takes no part, so a command that only moves
// the cursor leaves no undo entry.
bool SameSteps(const std::vector<ProgramPathStep>& a, const std::vector<ProgramPathStep>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameValues(b[i])) return false;
    return true;
}

}  // namespace

// Does not touch the cursor, so a caller that needs one matching the new list calls MakeCursor
// afterwards.
void ProgramEditor::Wrap(std::shared_ptr<StepList> program) {
    program_ = ProgramInfo::Wrap(std::move(program));
}

void ProgramEditor::MakeCursor(const CursorState& state) {
    if (current_) previous_ = current_;
    current_ = state;
}

ProgramEditor::CursorState ProgramEditor::CursorStateFor(int32_t x, int32_t y) const {
    return program_ ? program_->GetCursorStateFor(x, y) : CursorState(x, y);
}

std::optional<ProgramEditor::Position> ProgramEditor::ProgramCursorCell(const StepList* program) {
    if (program == nullptr || program->empty() || !program->back()) return std::nullopt;
    const ProgramPathStep& last = *program->back();
    return MoveOne(last.SX, last.SY, last.moveDir);
}

ProgramEditor::Position ProgramEditor::CursorCell() const {
    return current_ ? Position{current_->X, current_->Y} : Position{0, 0};
}

std::array<MapDirection, 4> ProgramEditor::GetValidMoveDirections() const {
    std::array<MapDirection, 4> dirs;
    dirs.fill(MapDirection::Invalid);
    const Position cell = CursorCell();
    // Before there is a cursor, the checks run from cell (0, 0) with a default cursor state.
    const CursorState cursor = current_.value_or(CursorState());
    for (int i = 0; i < 4; ++i) {
        const Position next = MoveOne(cell[0], cell[1], kDirections[i]);
        if (grid_.CheckTilePassable(next[0], next[1]) &&
            grid_.CanPassBetween(cell[0], cell[1], next[0], next[1]))
            dirs[i] = kMapDirections[i];
        // A step back along the drawn path is offered whatever the map says; Disallowed beats everything.
        const ArrowState arrow = cursor.Arrow(kDirections[i]);
        // These two lines must follow the map check, because they override it. If the map blocks
        // east but the path came from there, slot 2 is first Invalid and then becomes Delete.
        if (arrow == ArrowState::Erase) dirs[i] = MapDirection::Delete;
        if (arrow == ArrowState::Disallowed) dirs[i] = MapDirection::Invalid;
    }
    return dirs;
}

// This is the checked way in: AddDirectionProgramStep itself does not ask whether the move is
// offered. The directions are worked out only for the matching index.
void ProgramEditor::PressArrow(ProgramDirection direction) {
    for (int i = 0; i < 4; ++i)
        if (kDirections[i] == direction && GetValidMoveDirections()[i] != MapDirection::Invalid)
            AddDirectionProgramStep(direction);
}

void ProgramEditor::AddDirectionProgramStep(ProgramDirection direction) {
    if (!program_) return;
    Recorded([&] {
        const Position cell = CursorCell();
        MakeCursor(program_->MoveDirection(cell[0], cell[1], direction));
    });
}

void ProgramEditor::AddAdvancedProgramStep(ProgramStepType newType, std::optional<Position> stepCoords) {
    if (!program_) return;
    Recorded([&] {
        const Position cell = stepCoords.value_or(CursorCell());
        // Saved by hand instead of through MakeCursor, because a drop must not replace current_.
        // After a drop, previous_ and current_ hold the same state.
        if (current_) previous_ = current_;
        const CursorState state = program_->ChangeType(cell[0], cell[1], newType);
        // A drop point leaves the cursor where it is.
        if (newType != StepType::Drop) current_ = state;
    });
}

void ProgramEditor::RemoveAdvancedProgramNode(std::optional<Position> stepCoords) {
    if (!program_) return;
    Recorded([&] {
        const Position cell = stepCoords.value_or(CursorCell());
        if (current_) previous_ = current_;
        if (program_->OrganizedProgram().Contains(cell[0], cell[1]))
            program_->ChangeType(cell[0], cell[1], StepType::Direction);
        // Read after the type change, so the cursor goes to the end of the list as it now stands,
        // not to the edited cell. With an empty list the cursor stays.
        const std::optional<Position> end = ProgramCursorCell(program_->Program().get());
        if (end) current_ = program_->GetCursorStateFor((*end)[0], (*end)[1]);
    });
}

void ProgramEditor::DeleteWumpetProgramming(Position wumpetCell) {
    if (!program_) return;
    Recorded([&] {
        // A temporary state borrows the list so that its ClearProgram can do the trimming.
        Assets::Scripts::WumpetCommon::ThingTypes::WumpetState state;
        state.Program = program_->Program();
        state.ClearProgram();
        // A split direction left on the starting step would still forbid that arrow at the start.
        if (!state.Program->empty() && state.Program->front())
            state.Program->front()->splitDir = Direction::DontMove;
        // The program must be built again over the trimmed list before the cursor state is read
        // from it.
        Wrap(state.Program);
        MakeCursor(program_->GetCursorStateFor(wumpetCell[0], wumpetCell[1]));
    });
}

// Copies the steps themselves, not their pointers, so later edits cannot change a stored snapshot.
// Null entries are skipped.
ProgramEditor::Snapshot ProgramEditor::Take() const {
    Snapshot snapshot;
    if (program_)
        for (const auto& step : *program_->Program())
            if (step) snapshot.steps.push_back(*step);
    snapshot.cursor = current_;
    return snapshot;
}

void ProgramEditor::Restore(const Snapshot& snapshot) {
    std::shared_ptr<StepList> list = program_->Program();
    // The same list object: the Wumpet's state and every copy of it share it.
    list->clear();
    // Makes new step objects, so the snapshot stays intact and can be restored again by a later
    // undo or redo.
    for (const ProgramPathStep& step : snapshot.steps)
        list->push_back(std::make_shared<ProgramPathStep>(step));
    Wrap(list);
    if (snapshot.cursor) MakeCursor(*snapshot.cursor);
}

const ProgramEditor::History* ProgramEditor::FindHistory() const {
    if (!program_) return nullptr;
    const auto found = histories_.find(program_->Program().get());
    // A list freed and another made at the same address has no history yet.
    if (found == histories_.end() || found->second.list.lock() != program_->Program()) return nullptr;
    return &found->second;
}

// Entries are keyed by address, so the weak pointer decides whether an entry belongs to this list.
// A new or outdated entry is replaced by an empty history.
ProgramEditor::History& ProgramEditor::MakeHistory() {
    const std::shared_ptr<StepList>& list = program_->Program();
    History& history = histories_[list.get()];
    if (history.list.lock() != list) history = History{list, {}, {}};
    return history;
}

template <class Command>
void ProgramEditor::Recorded(Command&& command) {
    // The command runs between the two copies, and the history is looked up only afterwards, so
    // the edit is filed under the list the program holds at that point.
    Snapshot before = Take();
    command();
    Snapshot after = Take();
    if (SameSteps(before.steps, after.steps)) return;
    History& history = MakeHistory();
    history.redo.clear();
    // Within a group only the end state of the last entry moves on. Three edits from s0 through s1
    // and s2 to s3 leave one entry, s0 to s3, and a single undo goes back to s0.
    if (grouping_ && groupList_ == program_->Program().get() && !history.undo.empty()) {
        history.undo.back().after = std::move(after);
        return;
    }
    history.undo.push_back({std::move(before), std::move(after)});
    if (grouping_) groupList_ = program_->Program().get();
}

// Clearing groupList_ makes the first recorded edit open its own entry instead of joining one made
// before the group.
void ProgramEditor::BeginGroup() {
    grouping_ = true;
    groupList_ = nullptr;
}

void ProgramEditor::EndGroup() {
    grouping_ = false;
    groupList_ = nullptr;
}

bool ProgramEditor::Undo() {
    History* history = const_cast<History*>(FindHistory());
    if (history == nullptr || history->undo.empty()) return false;
    // The edit is moved out before it is popped, then handed to the other stack whole, since Redo
    // needs its after side. Restore does not go through Recorded, so undoing adds no entry and
    // keeps the redo stack.
    Edit edit = std::move(history->undo.back());
    history->undo.pop_back();
    Restore(edit.before);
    history->redo.push_back(std::move(edit));
    return true;
}

bool ProgramEditor::Redo() {
    History* history = const_cast<History*>(FindHistory());
    if (history == nullptr || history->redo.empty()) return false;
    Edit edit = std::move(history->redo.back());
    history->redo.pop_back();
    // Mirrors Undo with the after side. Entries come back in the reverse order of their undoing.
    Restore(edit.after);
    history->undo.push_back(std::move(edit));
    return true;
}

bool ProgramEditor::CanUndo() const {
    const History* history = FindHistory();
    return history != nullptr && !history->undo.empty();
}

// Turns false after a new recorded edit, because Recorded empties the redo stack.
bool ProgramEditor::CanRedo() const {
    const History* history = FindHistory();
    return history != nullptr && !history->redo.empty();
}

}  // namespace editing
