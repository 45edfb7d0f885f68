#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "puzzle/data/TileEnums.h"
#include "puzzle/program/ProgramInfo.h"
#include "puzzle/types/Position.h"

namespace editing {

// The grid questions the editor asks before offering a move.
class IEditingGrid {
public:
    virtual ~IEditingGrid() = default;
    virtual bool CheckTilePassable(int32_t x, int32_t y) const = 0;
    virtual bool CanPassBetween(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) const = 0;
};

// The selected Wumpet's program as the input controller edits it: the path graph over the Wumpet's own
// step list, the cursor, and the editing commands with their undo history. Histories are kept per step
// list (one per Wumpet) for as long as the editor lives, so switching Wumpets keeps each one's history.
// No engine: the input controller turns gestures into these calls and paints the result.
class ProgramEditor {
public:
    using ProgramInfo = Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
    using CursorState = Assets::Scripts::WumpetCommon::Collections::CursorState;
    using StepList = Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
    using Position = Assets::Scripts::WumpetCommon::Position;
    using ProgramDirection = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
    using ProgramStepType = Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;

    explicit ProgramEditor(const IEditingGrid& grid) : grid_(grid) {}

    // Wraps the list anew (an absent list leaves no program to edit).
    void Wrap(std::shared_ptr<StepList> program);
    // No program any more; the cursor stays until the next MakeCursor.
    void ClearProgram() { program_.reset(); }
    ProgramInfo* Program() const { return program_.get(); }

    // previousCursorState = currentCursorState (when there is one); currentCursorState = state.
    void MakeCursor(const CursorState& state);
    // The cursor state of a cell of the current program; an empty state without a program.
    CursorState CursorStateFor(int32_t x, int32_t y) const;
    // The cell the last step of the list leads to, whichever branch it is on: its own cell when it does
    // not move. None for an absent or empty list.
    static std::optional<Position> ProgramCursorCell(const StepList* program);
    // Where the path may go from the cursor, north, south, east, west: the direction itself, Delete for a
    // step back along the path, Invalid otherwise.
    std::array<level::MapDirection, 4> GetValidMoveDirections() const;

    const std::optional<CursorState>& CurrentCursor() const { return current_; }
    const std::optional<CursorState>& PreviousCursor() const { return previous_; }
    // The cursor's cell ((0, 0) before there is a cursor).
    Position CursorCell() const;

    // The editing commands; each does nothing without a program. An arrow the cursor does not offer adds
    // nothing.
    void PressArrow(ProgramDirection direction);
    void AddDirectionProgramStep(ProgramDirection direction);
    void AddAdvancedProgramStep(ProgramStepType newType, std::optional<Position> stepCoords);
    void RemoveAdvancedProgramNode(std::optional<Position> stepCoords);
    // Keeps only the starting point (the list's ClearProgram) and puts the cursor on the Wumpet's cell.
    void DeleteWumpetProgramming(Position wumpetCell);

    // Undo and redo of the commands above on the current list. A command that leaves the program as it
    // was is not recorded; a new edit drops what could be redone. Each answers whether it changed anything.
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Between these, the recorded edits of the current list become one: a drag across several tiles is
    // taken back as a whole. Ending without a group open does nothing.
    void BeginGroup();
    void EndGroup();

private:
    struct Snapshot {
        std::vector<Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep> steps;
        std::optional<CursorState> cursor;
    };
    struct Edit {
        Snapshot before;
        Snapshot after;
    };
    struct History {
        std::weak_ptr<StepList> list;
        std::vector<Edit> undo;
        std::vector<Edit> redo;
    };

    Snapshot Take() const;
    void Restore(const Snapshot& snapshot);
    const History* FindHistory() const;
    History& MakeHistory();
    // Runs a command and records it when it changed the program.
    template <class Command>
    void Recorded(Command&& command);

    const IEditingGrid& grid_;
    std::unique_ptr<ProgramInfo> program_;
    std::optional<CursorState> current_;
    std::optional<CursorState> previous_;
    std::map<const StepList*, History> histories_;
    bool grouping_ = false;
    // The list whose last undo entry the open group adds to; null until the group records something.
    const StepList* groupList_ = nullptr;
};

}  // namespace editing
