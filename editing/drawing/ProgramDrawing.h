#pragma once

#include <array>
#include <memory>
#include <vector>

#include "editing/drawing/PathPaint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "puzzle/program/ProgramInfo.h"

namespace level {
class GameManager;
class MapTileMono;
}  // namespace level

namespace editing {

// Paints the selected Wumpet's program onto the tiles' programming layers: gate marks, centre pieces and
// drop-point markers, in the base colour, the split branch's love colour, or a sad Wumpet's colour; under
// it, faintly, the other happy Wumpets' programs, each in its own pattern.
class ProgramDrawing : public engine::Component {
public:
    using Texture = std::shared_ptr<engine::Texture2D>;

    // Settings.
    Texture pathSprite_Start;
    Texture pathSprite_EndSquare;
    Texture pathSprite_Square;
    Texture pathSprite_SplitStart;
    Texture pathSprite_SplitStartNoDir;
    Texture pathSprite_SplitEnd;
    Texture pathSprite_In;
    Texture pathSprite_Out;
    Texture pathSprite_CenterStraight;
    Texture pathSprite_CenterCurved;
    Texture dropPointTexture;
    Texture transparent;
    // Declared with the component; no drawing uses them.
    Texture pathSprite_Straight;
    Texture pathSprite_Curve_BottomToRight;
    Texture pathSprite_Curve_RightToBottom;
    Texture pathSprite_EndCircle;
    engine::Color pathColor_Base{1.0f, 0.78f, 0.0f, 1.0f};
    engine::Color pathColor_Love{1.0f, 0.45f, 0.85f, 1.0f};
    engine::Color pathColor_Sad{0.3f, 0.34f, 0.55f, 1.0f};
    // The other happy Wumpets' plans, drawn faintly under the selected one: one pattern each (a straight
    // and a curved piece), taken in turn by the Wumpets' order in the level.
    struct Pattern {
        Texture straight;
        Texture curved;
    };
    std::vector<Pattern> otherPathPatterns;
    engine::Color pathColor_Other{1.0f, 0.78f, 0.0f, 0.55f};
    // Found on the object "GameManager" at start when not set.
    engine::Ref<level::GameManager> gameManager;

    void Start() override;

    // Paints the program of the level controller's selected Wumpet, after erasing every painted path.
    void DrawWumpetProgramming(const Assets::Scripts::WumpetCommon::Collections::ProgramInfo* programToDraw,
                               bool sadWumpetProgram);
    // Erases every painted path and drop marker.
    void UnDrawProgram();
    void DrawProgrammingStepOnMapTile(
        int32_t x, int32_t y,
        const std::array<Assets::Scripts::WumpetCommon::Collections::GateDirection, 4>& tileDirections,
        Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType stepType, bool forSad);
    void DrawNonPathNodes(int32_t x, int32_t y,
                          Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType type);

    const Texture& TextureFor(PathTexture piece) const;
    engine::Color ColorFor(PathColor color) const;

private:
    level::MapTileMono* TileAt(int32_t x, int32_t y) const;
    // Paints every happy Wumpet's program but the selected one's in its faint pattern.
    void DrawOtherPlans();
    void DrawFaintCell(const Assets::Scripts::WumpetCommon::Collections::ProgramStepMeta& meta,
                       const Pattern& pattern);
    level::GameManager* Manager();
};

}  // namespace editing
