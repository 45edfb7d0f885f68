#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/sim/LogicalPart.h"

namespace Assets::Scripts::WumpetLogic {

class GroundOperation;
class WumpetOperation;
class RockOperation;
class TheLostOperation;

// One cell of a logical grid and the parts filed there, each list in the order of filing.
class GameTile final : public WumpetCommon::IPositionedThing {
public:
    GameTile(int32_t x, int32_t y) : _x(x), _y(y) {}

    int32_t X() const override { return _x; }
    int32_t Y() const override { return _y; }

    GroundOperation* Ground = nullptr;
    std::vector<WumpetOperation*> Wumpets;
    std::vector<RockOperation*> Rocks;
    std::vector<TheLostOperation*> TheLosts;

    // Files the part by its kind; a second ground part is ignored.
    void Add(ILogicalPart& part);
    void AddGround(GroundOperation& ground) {
        if (!Ground) Ground = &ground;
    }
    void AddWumpet(WumpetOperation& wumpet) { Wumpets.push_back(&wumpet); }
    void AddRock(RockOperation& rock) { Rocks.push_back(&rock); }
    void AddTheLost(TheLostOperation& theLost) { TheLosts.push_back(&theLost); }

    // Empties the three lists (keeping their storage) and keeps the ground.
    void Reset() {
        Wumpets.clear();
        Rocks.clear();
        TheLosts.clear();
    }

private:
    int32_t _x;
    int32_t _y;
};

}  // namespace Assets::Scripts::WumpetLogic
