/*
 * Packs a ground's type and blocked sides into a record, restores them from it, and holds a type
 * change as the next state until the step commits.
 */
#include "puzzle/sim/GroundOperation.h"

namespace Assets::Scripts::WumpetLogic {

void GroundOperation::ResetNow() {
    Reset();
    if (WorldThing) WorldThing->InstantChange();
}

PartRecord GroundOperation::Record() const {
    const WumpetCommon::ThingTypes::GroundState& g = _statusCurrent;
    // Bits 0 to 3 are north, east, west and south, and Restore must read them in that order: a
    // running ground blocked north and south gives 1 + 8 + 128 = 137.
    const auto flags = static_cast<uint8_t>(g.NorthBlocked | g.EastBlocked << 1 | g.WestBlocked << 2 |
                                            g.SouthBlocked << 3 | (_running ? PartRecord::kRunning : 0));
    return {_xCurrent, _yCurrent, static_cast<uint8_t>(g.Type), flags};
}

void GroundOperation::Restore(const PartRecord& record) {
    WumpetCommon::ThingTypes::GroundState g;
    g.Type = static_cast<WumpetCommon::ThingTypes::GroundTypes>(record.state);
    g.NorthBlocked = record.flags & 1;
    g.EastBlocked = record.flags & 2;
    g.WestBlocked = record.flags & 4;
    g.SouthBlocked = record.flags & 8;
    RestoreBetweenSteps(record.x, record.y, g, record.flags & PartRecord::kRunning);
}

void GroundOperation::ChangeType(WumpetCommon::ThingTypes::GroundTypes type) {
    // Starting from the current state means a second change within one step replaces the first.
    WumpetCommon::ThingTypes::GroundState next = _statusCurrent;
    next.Type = type;
    SetNextState(_xCurrent, _yCurrent, next);
}

}  // namespace Assets::Scripts::WumpetLogic
