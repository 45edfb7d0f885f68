#pragma once

#include <array>
#include <cstdint>

#include "puzzle/types/PositionedThing.h"
#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetCommon::Collections {

// What the path does at one side of a cell. Full gates belong to a split branch.
enum class GateDirection : int32_t {
    None = 0,
    InEmpty = 1,
    InFull = 2,
    OutEmpty = 3,
    OutFull = 4,
};

// What pressing the arrow on one side of the cursor does.
enum class ArrowState : int32_t {
    Disallowed = 0,
    Move = 1,
    Split = 2,
    Erase = 3,
};

// The names as the game prints them; a value outside the enumeration gives "?".
const char* ToString(GateDirection value);
const char* ToString(ArrowState value);

// The drawing record of one cell the path touches.
class ProgramStepMeta final : public IPositionedThing {
public:
    ProgramStepMeta(int32_t x, int32_t y) : _x(x), _y(y) {}

    int32_t X() const override { return _x; }
    int32_t Y() const override { return _y; }

    void Reset();
    // The gates in the order north, south, east, west.
    std::array<GateDirection, 4> GetProgramStepData() const;
    ThingTypes::ProgramStepType GetProgramStepType() const { return NodeType; }
    // The path ends here (more entering than leaving gates), so the step into it can be taken back.
    bool IsErasable() const;

    int32_t VisitDist = 0;
    GateDirection NorthGate = GateDirection::None;
    GateDirection EastGate = GateDirection::None;
    GateDirection SouthGate = GateDirection::None;
    GateDirection WestGate = GateDirection::None;
    ThingTypes::ProgramStepType NodeType = ThingTypes::ProgramStepType::Direction;

private:
    int32_t _x;
    int32_t _y;
};

// What the editor may do at the cursor's cell.
class CursorState {
public:
    CursorState() = default;
    CursorState(int32_t x, int32_t y) : X(x), Y(y) {}

    bool CanMove() const;
    bool CanBeSpecial() const;
    bool CanDoSomething() const { return CanMove() || CanBeSpecial(); }

    // The arrow on the side a move direction points to; Disallowed for a direction that is no move.
    ArrowState Arrow(ThingTypes::ProgramDirection dir) const;
    void SetArrow(ThingTypes::ProgramDirection dir, ArrowState arrow);

    bool operator==(const CursorState&) const = default;

    int32_t X = 0;
    int32_t Y = 0;
    ArrowState North = ArrowState::Disallowed;
    ArrowState East = ArrowState::Disallowed;
    ArrowState South = ArrowState::Disallowed;
    ArrowState West = ArrowState::Disallowed;
    bool MakeSplit = false;
    bool MakeDrop = false;
    bool MakeStop = false;
    bool SwitchSplit = false;
    bool ClearSpecial = false;  // the cell carries a node that can be removed
};

}  // namespace Assets::Scripts::WumpetCommon::Collections
