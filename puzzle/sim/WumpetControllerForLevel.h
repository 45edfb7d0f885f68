#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/sim/GameTile.h"
#include "puzzle/sim/GroundOperation.h"
#include "puzzle/sim/LogicalPart.h"
#include "puzzle/sim/RockOperation.h"
#include "puzzle/sim/TheLostOperation.h"
#include "puzzle/sim/WumpetOperation.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

// One simulated part as the step visits it, with its kind; exactly one of the typed pointers is set.
struct StepThing {
    LogicalTypes kind = LogicalTypes::Ground;
    ILogicalPart* part = nullptr;
    WumpetOperation* wumpet = nullptr;
    GroundOperation* ground = nullptr;
    RockOperation* rock = nullptr;
    TheLostOperation* theLost = nullptr;
};

// The puzzle simulation of one level: one part per ground cell, Wumpet, rock and lost soul,
// advanced in lock-step (every part plans, then every part decides, then every part commits).
class WumpetControllerForLevel {
public:
    // An absent level or conjuror gives an empty simulation whose Reset and DoStep do nothing.
    // The level's program steps are shared with the Wumpets' states; the conjuror must outlive this.
    WumpetControllerForLevel(const level::LevelData* data, WumpetCommon::IGameWorldConjuror* conjurer);
    WumpetControllerForLevel(const WumpetControllerForLevel&) = delete;
    WumpetControllerForLevel& operator=(const WumpetControllerForLevel&) = delete;

    // Every part back to its starting state, shown at once.
    void Reset();
    // One lock-step of the whole world. Allocates nothing once every cell's lists have grown.
    void DoStep();
    // Every part as it stands between steps, in step order.
    WorldSnapshot Capture() const;
    // Puts every part back to a snapshot taken between steps of this simulation and has every counterpart
    // show it (`stepBack` when the world goes back by one step). A snapshot of another size is ignored.
    void Restore(const WorldSnapshot& snapshot, bool stepBack);
    // The parts whose current cell is (x, y), in step order.
    std::vector<ILogicalPart*> GetThings(int32_t x, int32_t y) const;

    // Every part in step order: all Wumpets, then grounds, rocks, lost souls; within a kind the part
    // added last (highest x, then highest y) first.
    const std::vector<StepThing>& StepOrder() const { return _things; }
    // The Wumpets in step order.
    const std::vector<WumpetOperation*>& Wumpets() const { return _wumpets; }
    const std::vector<TheLostOperation*>& TheLosts() const { return _theLosts; }
    // The Wumpet whose starting cell is (x, y), or null.
    WumpetOperation* WumpetStartingAt(int32_t x, int32_t y) const;
    // True when every lost soul's current state is Found (true without souls).
    bool AllTheLostFound() const;

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }

private:
    void Build(const level::LevelData& data);
    void FileAll(World& world);

    std::vector<StepThing> _things;
    // The two grids; a step swaps which one is current.
    World _maps[2];
    World* _mapCurrent = &_maps[0];
    World* _mapNext = &_maps[1];
    WumpetCommon::IGameWorldConjuror* _conjurer = nullptr;
    int32_t _width = 0;
    int32_t _height = 0;

    // The parts themselves, each kind in one contiguous block in map order (reserved to its exact
    // count before the first part is made, so nothing ever moves), and each kind in step order.
    std::vector<WumpetOperation> _ownedWumpets;
    std::vector<GroundOperation> _ownedGrounds;
    std::vector<RockOperation> _ownedRocks;
    std::vector<TheLostOperation> _ownedTheLosts;
    // The cells of both grids, one block per grid; the grids hold aliasing references into them.
    std::shared_ptr<std::vector<GameTile>> _cellsCurrent;
    std::shared_ptr<std::vector<GameTile>> _cellsNext;
    // Every ground owns its own cell, so once the first step has filed the grounds into the second
    // grid, both grids keep them for good and filing them again would change nothing.
    bool _groundsFiled = false;
    std::vector<WumpetOperation*> _wumpets;
    std::vector<GroundOperation*> _grounds;
    std::vector<RockOperation*> _rocks;
    std::vector<TheLostOperation*> _theLosts;
};

}  // namespace Assets::Scripts::WumpetLogic
