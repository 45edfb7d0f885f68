#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/PositionTween.h"
#include "frame/anim/TextureAnimator.h"
#include "frame/task/Task.h"
#include "puzzle/types/WorldInterfaces.h"
#include "world/view/ViewSupport.h"

namespace Assets::Scripts::GameWorld {

// The on-screen lost soul: a camera-facing figure that falls onto its cell when a run is reset, walks
// with a flip-book seen from the front or the back, takes a colour while possessed, and plays one of four
// ends: explode, burn, drown, or ascend when found.
class TheLost : public engine::Component,
                public WumpetCommon::IGameWorldThing<WumpetCommon::ThingTypes::TheLostState> {
public:
    using TheLostState = WumpetCommon::ThingTypes::TheLostState;
    using TheLostStates = WumpetCommon::ThingTypes::TheLostStates;
    using WaysTheLostCanDie = WumpetCommon::ThingTypes::WaysTheLostCanDie;
    using Link = WumpetCommon::IWumpetWorldThing<TheLostState>;
    using Frames = std::vector<std::shared_ptr<engine::Sprite>>;

    // The folders the frame sets are loaded from at Init.
    static constexpr const char* kWalkFront = "Lost/Lost_Walk_Front";
    static constexpr const char* kWalkBack = "Lost/Lost_Walk_Back";
    static constexpr const char* kDeath = "Lost/Lost_Death_Explode";
    static constexpr const char* kFall = "Lost/Lost_Fall";
    static constexpr const char* kAscend = "Lost/Lost_Ascend";
    static constexpr const char* kBurn = "Lost/Lost_Burn";

    // Settings.
    engine::Ref<engine::ColorTween> colorTween;        // tints the figure
    engine::Ref<engine::PositionTween> movementTween;  // moves the soul (on this object)
    engine::Ref<engine::SpriteRenderer> lostSprite;    // the figure
    std::shared_ptr<engine::Sprite> frontSprite;       // the still front view
    engine::Color posessedHappyColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color posessedSadColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<world::TextureAnimator> animator;  // plays the frame sets on lostSprite
    engine::AnimationCurve defaultCurve = engine::AnimationCurve::Identity();
    engine::AnimationCurve fallCurve = engine::AnimationCurve::Identity();
    float walkSpeed = 0.5f;
    float fallSpeed = 0.6f;
    float ascendSpeed = 2.0f;
    std::shared_ptr<engine::ObjectTemplate> ascendCloudTemplate, ascendBeamTemplate, waterSplashTemplate;
    engine::Ref<engine::AudioSource> audio;
    std::shared_ptr<engine::AudioClip> fallClip, burnClip, drownClip, splatClip;
    // A soft puff where a soul is lost, so an end never passes unseen; and the gentle sound of a soul
    // still wandering when a run has come to rest.
    std::shared_ptr<engine::ObjectTemplate> lossPuffTemplate;
    std::shared_ptr<engine::AudioClip> stillLostClip;

    // Run-time state.
    bool showBack = false;
    bool moving = false;
    bool wasMoving = false;
    bool playedDied = false;
    TheLostState shownState{};  // what the view shows; a step that repeats it starts no effect again
    Frames walkingFrontTextures, walkingBackTextures, fallTextures, deathTextures, ascendTextures,
        burnTextures;
    world::Task currentTask;

    void SetLogicalLink(Link* logicalTheLost) { _logicalTheLost = logicalTheLost; }
    Link* GetLogicalLink() const { return _logicalTheLost; }
    // Finds the level controller, joins the level root, stands on the soul's cell, loads the frame sets.
    void Init();

    void InstantChange() override;
    // The state at once, without falling in: standing still in its tint, or gone once dead or found.
    void RewindChange(bool stepBack) override;
    // Ignored once an end has started, until the next reset.
    void TransitionChange(int32_t targetX, int32_t targetY, const TheLostState& targetStatus) override;

    // A run ended with this soul neither found nor lost: a puff over it and a soft sound.
    void ShowStillLost();

    void PlayLandAnimation();
    void PlayDeathAnimation();
    void PlayBurnAnimation();
    void PlayDrownAnimation();
    void PlayAscendAnimation();

private:
    void SetSprite(TheLostStates withState, WaysTheLostCanDie deathType);
    void TintToward(const engine::Color& target);
    void PlayFrames(const Frames& frames, float fps, bool once);
    // Sets the movement tween's path (and duration when given), resets it, and plays it when asked.
    void Slide(engine::Vector3 from, engine::Vector3 to, const engine::AnimationCurve& curve,
               std::optional<float> duration, bool play);

    Link* _logicalTheLost = nullptr;
    world::GridLink gameManager;
};

}  // namespace Assets::Scripts::GameWorld
