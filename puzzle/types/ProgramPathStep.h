#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "puzzle/types/PositionedThing.h"
#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetCommon::ThingTypes {

// One step of a Wumpet's program. Steps are shared by reference between the level data,
// the Wumpet's state (and all its copies) and the program editor.
class ProgramPathStep final : public IPositionedThing {
public:
    int32_t SX = 0;
    int32_t SY = 0;
    ProgramStepType stepType = ProgramStepType::Stop;
    ProgramDirection moveDir = ProgramDirection::DontMove;
    ProgramDirection splitDir = ProgramDirection::DontMove;

    ProgramPathStep() = default;
    ProgramPathStep(ProgramStepType _stepType, int32_t _x, int32_t _y, ProgramDirection _direction)
        : SX(_x), SY(_y), stepType(_stepType), moveDir(_direction) {}

    int32_t X() const override { return SX; }
    int32_t Y() const override { return SY; }
    void SetX(int32_t x) { SX = x; }
    void SetY(int32_t y) { SY = y; }

    // Field-by-field equality (not identity): for comparing loaded and written records.
    bool SameValues(const ProgramPathStep& other) const {
        return SX == other.SX && SY == other.SY && stepType == other.stepType && moveDir == other.moveDir &&
               splitDir == other.splitDir;
    }
};

using ProgramPathStepPtr = std::shared_ptr<ProgramPathStep>;
// A Wumpet's program: the steps in the order they were drawn.
using ProgramStepList = std::vector<ProgramPathStepPtr>;

inline ProgramPathStepPtr MakeStep(ProgramStepType type, int32_t x, int32_t y, ProgramDirection direction) {
    return std::make_shared<ProgramPathStep>(type, x, y, direction);
}

}  // namespace Assets::Scripts::WumpetCommon::ThingTypes
