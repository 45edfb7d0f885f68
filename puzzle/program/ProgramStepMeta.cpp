/*
 * Turns gate and arrow values into names, and answers questions about one path cell and about the
 * cursor standing on a cell. The path side counts entering against leaving gates to tell where a
 * path ends. The cursor side maps a move direction onto one of four arrow fields and reduces
 * arrows and flags to yes-or-no answers.
 */
#include "puzzle/program/ProgramStepMeta.h"

namespace Assets::Scripts::WumpetCommon::Collections {

const char* ToString(GateDirection value) {
    switch (value) {
        case GateDirection::None:
            return "None";
        case GateDirection::InEmpty:
            return "InEmpty";
        case GateDirection::InFull:
            return "InFull";
        case GateDirection::OutEmpty:
            return "OutEmpty";
        case GateDirection::OutFull:
            return "OutFull";
    }
    return "?";
}

const char* ToString(ArrowState value) {
    switch (value) {
        case ArrowState::Disallowed:
            return "Disallowed";
        case ArrowState::Move:
            return "Move";
        case ArrowState::Split:
            return "Split";
        case ArrowState::Erase:
            return "Erase";
    }
    return "?";
}

// Clears the gates alone: the cell position, VisitDist and NodeType keep their values, so a caller
// reusing the record must set those itself.
void ProgramStepMeta::Reset() {
    NorthGate = EastGate = SouthGate = WestGate = GateDirection::None;
}

// The order differs from the declaration order of the fields (north, east, south, west), so index
// 1 is south and index 2 is east.
std::array<GateDirection, 4> ProgramStepMeta::GetProgramStepData() const {
    return {NorthGate, SouthGate, EastGate, WestGate};
}

// Empty and full gates count alike. A cell with one InEmpty gate gives 0 < 1, true; adding an
// OutEmpty gate gives 1 < 1, false. A cell without gates gives 0 < 0, also false.
bool ProgramStepMeta::IsErasable() const {
    int ins = 0;
    int outs = 0;
    for (GateDirection gate : GetProgramStepData()) {
        if (gate == GateDirection::InEmpty || gate == GateDirection::InFull) ++ins;
        if (gate == GateDirection::OutEmpty || gate == GateDirection::OutFull) ++outs;
    }
    return outs < ins;
}

bool CursorState::CanMove() const {
    return North != ArrowState::Disallowed || East != ArrowState::Disallowed ||
           South != ArrowState::Disallowed || West != ArrowState::Disallowed;
}

ArrowState CursorState::Arrow(ThingTypes::ProgramDirection dir) const {
    using ThingTypes::ProgramDirection;
    switch (dir) {
        case ProgramDirection::MoveNorth:
            return North;
        case ProgramDirection::MoveSouth:
            return South;
        case ProgramDirection::MoveEast:
            return East;
        case ProgramDirection::MoveWest:
            return West;
        default:
            return ArrowState::Disallowed;
    }
}

// A direction that is no move is ignored without a sign, which matches Arrow answering Disallowed
// for it.
void CursorState::SetArrow(ThingTypes::ProgramDirection dir, ArrowState arrow) {
    using ThingTypes::ProgramDirection;
    switch (dir) {
        case ProgramDirection::MoveNorth:
            North = arrow;
            break;
        case ProgramDirection::MoveSouth:
            South = arrow;
            break;
        case ProgramDirection::MoveEast:
            East = arrow;
            break;
        case ProgramDirection::MoveWest:
            West = arrow;
            break;
        default:
            break;
    }
}

bool CursorState::CanBeSpecial() const {
    return MakeSplit || MakeDrop || MakeStop || SwitchSplit || ClearSpecial;
}

}  // namespace Assets::Scripts::WumpetCommon::Collections
