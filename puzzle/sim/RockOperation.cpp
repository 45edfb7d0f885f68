/*
 * Restores the rock's starting values before telling the counterpart, if there is one, to change
 * at once.
 */
#include "puzzle/sim/RockOperation.h"

namespace Assets::Scripts::WumpetLogic {

void RockOperation::ResetNow() {
    Reset();
    if (WorldThing) WorldThing->InstantChange();
}

}  // namespace Assets::Scripts::WumpetLogic
