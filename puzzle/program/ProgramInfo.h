#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "puzzle/program/ProgramStepMeta.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/PositionedList.h"
#include "puzzle/types/ProgramPathStep.h"

namespace Assets::Scripts::WumpetCommon::Collections {

// The editor's view of one Wumpet's program: the Wumpet's own step list (every edit is at once the
// Wumpet's program), the steps by cell, and a draw list with one record per cell the path touches.
// After every edit the gates are recomputed and every step the path no longer reaches is removed.
// Enumerating it yields the draw list's records.
class ProgramInfo {
public:
    using StepList = ThingTypes::ProgramStepList;

    static constexpr Position NORTH{1, 0};
    static constexpr Position EAST{0, -1};
    static constexpr Position SOUTH{-1, 0};
    static constexpr Position WEST{0, 1};

    // A cell to visit while the gates are computed; Full when it is reached through a split branch.
    struct PointToEvaluate {
        PointToEvaluate(Position point, bool full) : Point(point), Full(full) {}
        Position Point;
        bool Full;
    };

    // Null for an absent list.
    static std::unique_ptr<ProgramInfo> Wrap(std::shared_ptr<StepList> program);

    // The list must exist; its first step is the Wumpet's starting cell.
    explicit ProgramInfo(std::shared_ptr<StepList> program);

    // Builds the draw list again from scratch.
    void ReDo();

    // Grows the path from the cursor in dir, or takes it back when the path came from there; answers
    // the cursor state of the cell one move in dir (the cursor's own cell for DontMove).
    CursorState MoveDirection(int32_t cursorX, int32_t cursorY, ThingTypes::ProgramDirection dir);
    CursorState ChangeType(int32_t cursorX, int32_t cursorY, ThingTypes::ProgramStepType type);
    CursorState SwapSplit(int32_t cursorX, int32_t cursorY);
    // The first end of the path in draw-list order, or none.
    std::optional<CursorState> GetDefaultCursor() const;
    CursorState GetCursorStateFor(int32_t x, int32_t y) const;

    const std::shared_ptr<StepList>& Program() const { return _program; }
    const PositionedList<ThingTypes::ProgramPathStep>& OrganizedProgram() const { return _orgazizedProgram; }
    const PositionedList<ProgramStepMeta>& DrawList() const { return _easierToDraw; }

    auto begin() const { return _easierToDraw.begin(); }
    auto end() const { return _easierToDraw.end(); }

private:
    void buildDrawList();
    void updateDrawList();
    static ThingTypes::ProgramDirection getOpposite(ThingTypes::ProgramDirection dir);
    static Position directionAndPositionToVector(Position point, ThingTypes::ProgramDirection dir);

    void AppendStep(const ThingTypes::ProgramPathStepPtr& step);
    ProgramStepMeta& RecordAt(Position cell);

    std::shared_ptr<StepList> _program;
    PositionedList<ThingTypes::ProgramPathStep> _orgazizedProgram;
    PositionedList<ProgramStepMeta> _easierToDraw;
};

}  // namespace Assets::Scripts::WumpetCommon::Collections
