#pragma once

#include <array>

#include "puzzle/program/ProgramStepMeta.h"
#include "puzzle/types/ThingTypes.h"

namespace editing {

// The pieces of the path art a cell can show; ProgramDrawing maps each to its texture setting.
enum class PathTexture {
    Transparent,
    In,
    Out,
    Start,
    EndSquare,
    Square,
    SplitStart,
    SplitStartNoDir,
    SplitEnd,
    CenterStraight,
    CenterCurved,
};

// The colours a piece is multiplied by; White shows a piece as drawn.
enum class PathColor { White, Base, Love, Sad };

const char* ToString(PathTexture value);
const char* ToString(PathColor value);

// What one cell of a painted path shows: a gate mark per side (north, south, east, west), the centre
// piece and its rotation in degrees (0 west, 90 north, 180 east, 270 south).
struct CellPaint {
    std::array<PathTexture, 4> gates{};
    std::array<PathColor, 4> gateColors{};
    PathTexture centre = PathTexture::Start;
    PathColor centreColor = PathColor::Base;
    float rotation = 0.0f;

    bool operator==(const CellPaint&) const = default;
};

// Chooses the pieces of one cell from its gates (north, south, east, west) and its step kind. A sad
// Wumpet's path is all in the sad colour.
CellPaint PaintCell(const std::array<Assets::Scripts::WumpetCommon::Collections::GateDirection, 4>& gates,
                    Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType stepType, bool forSad);

}  // namespace editing
