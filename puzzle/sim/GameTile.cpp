/*
 * Sorts a part into the matching list of a cell by the kind it reports. The downcasts are
 * unchecked, so StateType must name the part's real class, and the four headers are needed because
 * static_cast requires the complete types.
 */
#include "puzzle/sim/GameTile.h"

#include "puzzle/sim/GroundOperation.h"
#include "puzzle/sim/RockOperation.h"
#include "puzzle/sim/TheLostOperation.h"
#include "puzzle/sim/WumpetOperation.h"

namespace Assets::Scripts::WumpetLogic {

void GameTile::Add(ILogicalPart& part) {
    switch (part.StateType()) {
        case LogicalTypes::Ground:
            AddGround(static_cast<GroundOperation&>(part));
            break;
        case LogicalTypes::Wumpet:
            AddWumpet(static_cast<WumpetOperation&>(part));
            break;
        case LogicalTypes::Rock:
            AddRock(static_cast<RockOperation&>(part));
            break;
        case LogicalTypes::TheLost:
            AddTheLost(static_cast<TheLostOperation&>(part));
            break;
    }
}

}  // namespace Assets::Scripts::WumpetLogic
