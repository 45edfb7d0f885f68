#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/resources/Resources.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/ScaleTween.h"
#include "frame/task/Task.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/WorldInterfaces.h"
#include "world/view/ViewSupport.h"

namespace Assets::Scripts::GameWorld {

// The on-screen Wumpet: stands on its cell, walks to the next one when the simulation moves it, and plays
// the animation, effect and sound of whatever it picks up, drops, possesses or suffers. Also the handle
// through which the program editor reaches the Wumpet's program.
class Wumpet : public engine::Component,
               public WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::WumpetState> {
public:
    using WumpetState = WumpetCommon::ThingTypes::WumpetState;
    using WumpetStates = WumpetCommon::ThingTypes::WumpetStates;
    using Link = WumpetCommon::IWumpetWorldThing<WumpetState>;

    // Settings.
    engine::Ref<engine::PositionTween> movementTween;  // cell to cell; duration and curve as set
    engine::Ref<engine::PositionTween> floatyTween;    // idle bobbing; duration set at Init
    engine::Ref<engine::Tween> fadeTween;              // forward shows the body, reverse fades it out
    engine::Ref<engine::ScaleTween> shadowTween;       // forward shows the normal shadow
    engine::Ref<engine::ScaleTween> fireShadowTween;   // forward shows the shadow worn while carrying fire
    engine::Ref<engine::Animator> happyAnimator;
    engine::Ref<engine::Animator> sadAnimator;
    std::string deathAnim = "Death";
    std::string defaultAnim = "Idle";
    std::string pickupRockAnim = "PickupRock";
    std::string dropRockAnim = "DropRock";
    std::string pickupWaterAnim = "PickupWater";
    std::string dropWaterAnim = "DropWater";
    std::string pickupFireAnim = "PickupFire";
    std::string dropFireAnim = "DropFire";
    std::string wumpetPossessAnim = "Possess";
    std::string wumpetUnpossessAnim = "Unpossess";
    // What the body loops once a one-shot has played, per state held; and while walking empty-handed.
    std::string carryRockAnim = "CarryRock";
    std::string carryWaterAnim = "CarryWater";
    std::string carryFireAnim = "CarryFire";
    std::string possessingAnim = "Possessing";
    std::string walkAnim = "Walk";
    std::shared_ptr<engine::ObjectTemplate> waterSplashTemplate;
    std::shared_ptr<engine::ObjectTemplate> dustCloudTemplate;
    std::shared_ptr<engine::ObjectTemplate> fireDropPoofTemplate;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> possessClip, unpossessClip, explodeClip, pickupFireClip, dropFireClip,
        pickupWaterClip, dropWaterClip, pickupRockClip, dropRockClip;

    // Run-time state.
    engine::Ref<engine::Animator> currentAnimator;
    bool playedDied = false;
    world::Task currentTask;
    WumpetStates lastState = WumpetStates::Normal;
    WumpetCommon::Position lastPosition{0, 0};

    void SetLogicalLink(Link* logicalWumpet) { _logicalWumpet = logicalWumpet; }
    Link* GetLogicalLink() const { return _logicalWumpet; }
    // Finds the level controller, joins the level root, stands on the logical Wumpet's cell and gives the
    // bobbing a duration of its own.
    void Init();

    // The shared step list of the logical Wumpet; null without a link or list.
    std::shared_ptr<WumpetCommon::ThingTypes::ProgramStepList> GetProgram() const;
    // The first step of the program on (x, y), or null.
    WumpetCommon::ThingTypes::ProgramPathStepPtr GetProgramStep(int32_t x, int32_t y) const;
    // The cell the last step of the list leads to (its own cell when it does not move); none without
    // steps. Whichever branch the last step is on: mainPath is not used.
    std::optional<WumpetCommon::Position> GetProgramCursor(bool mainPath) const;

    void InstantChange() override;
    void TransitionChange(int32_t targetX, int32_t targetY, const WumpetState& targetStatus) override;
    // The state's look at once, without effects or sounds: what it carries, its loop, gone when destroyed.
    void RewindChange(bool stepBack) override;
    // The current animator becomes the happy or the sad body; the other plays "WumpetDead".
    void SetHappyTexture(bool happy);

    void Update() override;

private:
    void SetSprite(WumpetStates withState);
    void PlayDeathAnimation();
    void PlayAnim(const std::string& state);
    // The loop the body shows while holding `state`.
    const std::string& LoopFor(WumpetStates state) const;
    bool TileIsWater(const WumpetCommon::Position& cell) const;

    Link* _logicalWumpet = nullptr;
    world::GridLink gameManager;
};

}  // namespace Assets::Scripts::GameWorld
