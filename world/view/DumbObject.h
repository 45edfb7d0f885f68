#pragma once

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/Tween.h"
#include "frame/task/Task.h"
#include "puzzle/types/WorldInterfaces.h"
#include "world/view/ViewSupport.h"

namespace Assets::Scripts::GameWorld {

// The on-screen rock: slides with the Wumpet that carries it, fades while carried, and hides when it
// sinks into water or is destroyed.
class DumbObject : public engine::Component,
                   public WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::RockState> {
public:
    using RockState = WumpetCommon::ThingTypes::RockState;
    using Link = WumpetCommon::IWumpetWorldThing<RockState>;

    // Settings.
    engine::Ref<engine::Tween> alphaTween;  // forward shows the rock fully, reverse fades it
    engine::Ref<engine::Renderer> mRenderer;

    // Run-time state: the object's own position tween, taken at Init.
    engine::Ref<engine::PositionTween> movementTween;
    world::Task currentTask;

    void SetLogicalLink(Link* logicalRock) { _logicalRock = logicalRock; }
    Link* GetLogicalLink() const { return _logicalRock; }
    // Finds the level controller, takes the position tween, joins the level root, stands on the cell.
    void Init();

    void InstantChange() override;
    void TransitionChange(int32_t targetX, int32_t targetY, const RockState& targetStatus) override;
    // Shown, faded while carried, hidden when submerged or destroyed; at once, or sliding back one cell.
    void RewindChange(bool stepBack) override;

private:
    void ShowModel(bool shown);

    Link* _logicalRock = nullptr;
    world::GridLink gameManager;
};

}  // namespace Assets::Scripts::GameWorld
