/*
 * Paints programs onto the map tiles' programming overlays. DrawWumpetProgramming drives it: it
 * erases the old paint, lays the other happy Wumpets' plans down faintly, then paints the given
 * program, so on a shared tile the given program's overlay call comes last. PaintCell chooses the
 * pieces for a cell, and TextureFor and ColorFor turn them into this component's settings. The
 * tile lookups read the stored manager reference without searching for it, so Manager() has to
 * have run before anything is painted.
 */
#include "editing/drawing/ProgramDrawing.h"

#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"
#include "world/view/FakeConjourer.h"
#include "world/view/Wumpet.h"

namespace editing {

using Assets::Scripts::GameWorld::Wumpet;
using Assets::Scripts::WumpetCommon::Collections::GateDirection;
using Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
using Assets::Scripts::WumpetCommon::Collections::ProgramStepMeta;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using Direction = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;

// Looks the manager up early, because TileAt and DrawOtherPlans use the stored reference as it is.
void ProgramDrawing::Start() {
    Manager();
}

// Searches again on each call while the reference is unset, so a manager that appears after Start
// is still found. The result is null when the object or its component is missing.
level::GameManager* ProgramDrawing::Manager() {
    if (!gameManager)
        if (engine::GameObject* found = engine::GameObject::Find("GameManager"))
            gameManager = found->GetComponent<level::GameManager>();
    return gameManager.get();
}

// Null means there is nothing to paint on, and the callers skip that cell.
level::MapTileMono* ProgramDrawing::TileAt(int32_t x, int32_t y) const {
    const level::GameManager* manager = gameManager.get();
    return manager != nullptr ? manager->mapTileObjects.At(x, y) : nullptr;
}

// Returns a reference to a member, so it lives as long as this component. Transparent leaves the
// switch for the shared fallback, which also answers a value outside the enum.
const ProgramDrawing::Texture& ProgramDrawing::TextureFor(PathTexture piece) const {
    switch (piece) {
        case PathTexture::In:
            return pathSprite_In;
        case PathTexture::Out:
            return pathSprite_Out;
        case PathTexture::Start:
            return pathSprite_Start;
        case PathTexture::EndSquare:
            return pathSprite_EndSquare;
        case PathTexture::Square:
            return pathSprite_Square;
        case PathTexture::SplitStart:
            return pathSprite_SplitStart;
        case PathTexture::SplitStartNoDir:
            return pathSprite_SplitStartNoDir;
        case PathTexture::SplitEnd:
            return pathSprite_SplitEnd;
        case PathTexture::CenterStraight:
            return pathSprite_CenterStraight;
        case PathTexture::CenterCurved:
            return pathSprite_CenterCurved;
        case PathTexture::Transparent:
            break;
    }
    return transparent;
}

engine::Color ProgramDrawing::ColorFor(PathColor color) const {
    switch (color) {
        case PathColor::Base:
            return pathColor_Base;
        case PathColor::Love:
            return pathColor_Love;
        case PathColor::Sad:
            return pathColor_Sad;
        case PathColor::White:
            break;
    }
    // Multiplying by ones leaves the texture's own colours unchanged.
    return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void ProgramDrawing::DrawWumpetProgramming(const ProgramInfo* programToDraw, bool sadWumpetProgram) {
    level::GameManager* manager = Manager();
    // These two checks come before the erasing, so without a selected Wumpet or its program the
    // tiles keep their present paint. A null programToDraw gets past them and erases every path
    // without painting a new one.
    if (manager == nullptr || !manager->selectedWumpet) return;
    if (!manager->selectedWumpet->GetProgram()) return;
    UnDrawProgram();
    if (programToDraw == nullptr) return;
    DrawOtherPlans();
    for (const auto& meta : *programToDraw) {
        DrawProgrammingStepOnMapTile(meta.X(), meta.Y(), meta.GetProgramStepData(), meta.NodeType,
                                     sadWumpetProgram);
        DrawNonPathNodes(meta.X(), meta.Y(), meta.NodeType);
    }
}

void ProgramDrawing::DrawOtherPlans() {
    level::GameManager* manager = gameManager.get();
    // The empty check also protects the modulo below from a zero divisor.
    if (manager == nullptr || !manager->conjurer || otherPathPatterns.empty()) return;
    size_t happy = 0;
    for (const engine::Ref<Wumpet>& view : manager->conjurer->wumpetList) {
        const Wumpet* wumpet = view.get();
        const auto* link = wumpet != nullptr ? wumpet->GetLogicalLink() : nullptr;
        // Unhappy Wumpets take no number. With two patterns, the happy ones numbered 0, 1 and 2
        // get patterns 0, 1 and 0.
        if (link == nullptr || !link->Status().IsHappy) continue;
        // Counted whether selected or not, so a Wumpet keeps its pattern when the selection changes.
        const Pattern& pattern = otherPathPatterns[happy++ % otherPathPatterns.size()];
        if (wumpet == manager->selectedWumpet.get() || !wumpet->GetProgram()) continue;
        // Wrapping a copy: reading a plan must not tidy the Wumpet's own list.
        auto copy = std::make_shared<ProgramInfo::StepList>();
        for (const auto& step : *wumpet->GetProgram())
            if (step) copy->push_back(std::make_shared<ProgramPathStep>(*step));
        // Null steps were left out of the copy, so front() can be dereferenced once the list is
        // known not to be empty. A plan whose first step does not move has no course to show.
        if (copy->empty() || copy->front()->moveDir == Direction::DontMove) continue;
        const ProgramInfo plan(copy);
        for (const auto& meta : plan) DrawFaintCell(meta, pattern);
    }
}

void ProgramDrawing::DrawFaintCell(const ProgramStepMeta& meta, const Pattern& pattern) {
    level::MapTileMono* tile = TileAt(meta.X(), meta.Y());
    if (tile == nullptr) return;
    // The sad flag is false because DrawOtherPlans passes on happy Wumpets' plans alone.
    const CellPaint paint = PaintCell(meta.GetProgramStepData(), meta.NodeType, false);
    // The course in the pattern, without gate marks: the start, ends and split points keep their pieces.
    Texture centre = TextureFor(paint.centre);
    if (paint.centre == PathTexture::CenterStraight) centre = pattern.straight;
    if (paint.centre == PathTexture::CenterCurved) centre = pattern.curved;
    // Slots 0 to 3 are the gate marks and slot 4 is the centre, the same layout as in
    // DrawProgrammingStepOnMapTile.
    std::array<Texture, 5> textures{transparent, transparent, transparent, transparent, centre};
    std::array<engine::Color, 5> colors;
    colors.fill(pathColor_Other);
    tile->SetProgrammingOverlay(textures, colors, paint.rotation);
}

// Walks the whole grid instead of remembering painted cells, so it also clears paint left by a
// program that has since changed. The drop marker is separate from the overlay and needs its own
// reset.
void ProgramDrawing::UnDrawProgram() {
    const level::GameManager* manager = Manager();
    if (manager == nullptr) return;
    const level::TileTable& tiles = manager->mapTileObjects;
    for (int32_t x = 0; x < tiles.Width(); ++x)
        for (int32_t y = 0; y < tiles.Height(); ++y)
            if (level::MapTileMono* tile = tiles.At(x, y)) {
                tile->ClearProgrammingOverlay();
                tile->SetAdditionalProgrammingNodeTexture(transparent, engine::Color(0, 0, 0, 0));
            }
}

void ProgramDrawing::DrawNonPathNodes(int32_t x, int32_t y, ProgramStepType type) {
    // Other step types leave the marker as it is, so removing an old one is left to UnDrawProgram.
    if (type != ProgramStepType::Drop) return;
    if (level::MapTileMono* tile = TileAt(x, y))
        tile->SetAdditionalProgrammingNodeTexture(dropPointTexture, engine::Color(1, 1, 1, 1));
}

void ProgramDrawing::DrawProgrammingStepOnMapTile(int32_t x, int32_t y,
                                                  const std::array<GateDirection, 4>& tileDirections,
                                                  ProgramStepType stepType, bool forSad) {
    level::MapTileMono* tile = TileAt(x, y);
    if (tile == nullptr) return;
    const CellPaint paint = PaintCell(tileDirections, stepType, forSad);
    std::array<Texture, 5> textures;
    std::array<engine::Color, 5> colors;
    // CellPaint and the overlay share the side order north, south, east, west, so the index
    // carries straight over. The centre follows in slot 4 with the rotation.
    for (int side = 0; side < 4; ++side) {
        textures[side] = TextureFor(paint.gates[side]);
        colors[side] = ColorFor(paint.gateColors[side]);
    }
    textures[4] = TextureFor(paint.centre);
    colors[4] = ColorFor(paint.centreColor);
    tile->SetProgrammingOverlay(textures, colors, paint.rotation);
}

}  // namespace editing
