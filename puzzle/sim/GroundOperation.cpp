/*
 * Puts a ground back to its start, and queues a change of type that takes effect at LockItIn.
 */
#include "puzzle/sim/GroundOperation.h"

namespace Assets::Scripts::WumpetLogic {

void GroundOperation::ResetNow() {
    Reset();
    if (WorldThing) WorldThing->InstantChange();
}

void GroundOperation::ChangeType(WumpetCommon::ThingTypes::GroundTypes type) {
    // Copying the current state, not the next one, means a later call in the same step replaces an
    // earlier one entirely.
    WumpetCommon::ThingTypes::GroundState next = _statusCurrent;
    next.Type = type;
    SetNextState(_xCurrent, _yCurrent, next);
}

}  // namespace Assets::Scripts::WumpetLogic
