/*
 * Builds the objects of the world view in code, as small trees of billboard sprites, tweens,
 * sounds and one view component, and registers a factory for each under its resource path.
 * Registration only stores the factories; pictures, sounds and animation states are loaded when a
 * factory runs. The Wumpet and lost-soul factories look up effect templates by path, and those are
 * registered after them, so registration has to finish before a factory is run. The two Wumpet
 * factories share one record of animation states, while the conjurer built at the end is handed
 * the templates it makes its objects from.
 */
#include "scenes/templates/WorldTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneBuilding.h"
#include "engine/render/Billboard.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/ScaleTween.h"
#include "frame/anim/TextureAnimator.h"
#include "support/art/PictureColours.h"
#include "world/view/DumbObject.h"
#include "world/view/FakeConjourer.h"
#include "world/view/GroupAlphaTween.h"
#include "world/view/TheLost.h"
#include "world/view/Wumpet.h"

namespace scenes::templates {

namespace {
using Assets::Scripts::GameWorld::DumbObject;
using Assets::Scripts::GameWorld::FakeConjourer;
using Assets::Scripts::GameWorld::TheLost;
using Assets::Scripts::GameWorld::Wumpet;
using engine::GameObject;
using engine::Vector3;

// Set on a Wumpet's root, so it also shrinks what hangs below: a shadow at full size ends at 0.8 x
// 0.36 = 0.288, and the body's 0.12 float becomes about 0.043 in the world.
constexpr float kWumpetScale = 0.36f;
// A step's slide; the level runs a step every delayBetweenSteps of game time, longer than this.
constexpr float kStepSlide = 0.45f;

// Takes the bare file name: Clip("Fall") loads "Audio/Sfx/Fall".
std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::Resources::Load<engine::AudioClip>(std::string("Audio/Sfx/") + name);
}

// Tweens of things in the world follow game time, so the speed keys hasten them with the steps.
template <class T>
T* AddWorldTween(GameObject& object, float duration, bool enabled) {
    auto* tween = object.AddComponent<T>();
    tween->ignoreTimeScale = false;
    tween->duration = duration;
    tween->method = engine::TweenMethod::EaseInOut;
    // The end points are still the tween's defaults here. A caller that passes true must set its
    // own right after this call, before the tween first runs; a tween added with false waits for
    // someone to enable it.
    tween->SetEnabled(enabled);
    return tween;
}

// The sprite may be null, as for a Wumpet's body, whose picture comes from its animator. Orders
// used here are 1 for shadows and rocks, 2 for figures and 5 for effects, so a figure draws over
// its own shadow and an effect over both.
engine::SpriteRenderer* AddUpright(GameObject& object, std::shared_ptr<engine::Sprite> sprite,
                                   int order = 0) {
    auto* shown = object.AddComponent<engine::SpriteRenderer>();
    shown->sprite = std::move(sprite);
    shown->sortingOrder = order;
    object.AddComponent<engine::Billboard>();
    return shown;
}

// One mood's animation states: loops for what the Wumpet holds, one-shots for what it does.
std::shared_ptr<engine::AnimatorController> WumpetController(const std::string& mood) {
    struct StateFrames {
        const char* name;
        float fps;
        bool loop;
    };
    // A name here is both the state's name and the last folder of its frames: "Walk" for the mood
    // "Happy" reads "Wumpets/Happy/Walk". Renaming an entry therefore changes where the pictures
    // are looked for as well as what the state is called.
    static const StateFrames kStates[] = {
        {"Idle", 12.0f, true},       {"Walk", 20.0f, true},       {"PickupFire", 16.0f, false},
        {"CarryFire", 12.0f, true},  {"DropFire", 16.0f, false},  {"PickupWater", 16.0f, false},
        {"CarryWater", 12.0f, true}, {"DropWater", 16.0f, false}, {"PickupRock", 16.0f, false},
        {"CarryRock", 12.0f, true},  {"DropRock", 16.0f, false},  {"Possess", 16.0f, false},
        {"Possessing", 12.0f, true}, {"Unpossess", 16.0f, false}, {"Death", 14.0f, false},
        {"WumpetDead", 1.0f, false},
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = mood;
    for (const StateFrames& frames : kStates) {
        engine::AnimatorState state;
        state.name = frames.name;
        state.loop = frames.loop;
        state.frameRate = frames.fps;
        state.spriteFrames =
            engine::Resources::LoadAll<engine::Sprite>("Wumpets/" + mood + "/" + frames.name);
        // A Wumpet stands idle as soon as it shows and walks as soon as a run starts: those two decode in
        // the background now, every other state when it is first played.
        if (state.name == "Idle" || state.name == "Walk") engine::Sprite::DecodeAhead(state.spriteFrames);
        // Moving the state empties it, so this stays the last step of the loop, after its name and
        // frames have been read for decoding ahead.
        controller->AddState(std::move(state));
    }
    return controller;
}

// The body starts without a picture and takes its frames from the controller. The callback
// captures this call's locals by reference and moves the controller out of the parameter; as that
// was passed by value, the caller's own pointer stays good.
GameObject* AddBody(GameObject& parent, const char* name,
                    std::shared_ptr<engine::AnimatorController> states) {
    GameObject* body = engine::CreateChild(&parent.transform(), name);
    AddUpright(*body, nullptr, 2);
    body->AddComponent<engine::Animator>(
        [&](engine::Animator& animator) { animator.controller = std::move(states); });
    return body;
}

// A shadow at the feet: the picture is already drawn as seen from the level's camera, so it faces the
// camera like the body and is drawn before it.
GameObject* AddShadow(GameObject& parent, const char* name, const char* picture, bool shown) {
    GameObject* shadow = engine::CreateChild(&parent.transform(), name, {0.0f, -0.12f, 0.0f});
    AddUpright(*shadow, engine::Resources::Load<engine::Sprite>(picture), 1);
    auto* pop = AddWorldTween<engine::ScaleTween>(*shadow, 0.25f, false);
    pop->from = {0.0f, 0.0f, 0.0f};
    pop->to = {0.8f, 0.8f, 0.8f};
    // The tween is added disabled, so the starting size has to be set by hand: 0.8 for a shadow
    // that shows from the start, 0 for one that waits. Enabling the tween later grows it from
    // nothing in a quarter of a second.
    pop->SetValue(shown ? pop->to : pop->from);
    return shadow;
}

// Both moods' states, loaded on the first Wumpet made while none of that mood lives: the Wumpets of a level
// share them, and once the level's Wumpets are gone so are their frames.
// A Wumpet's mood is fixed by its level, so the body of the other mood only ever shows "WumpetDead": each
// template decodes its own mood's frames only.
struct WumpetStates {
    // Weak, because the registered factories hold this record: strong pointers here would keep the
    // frames loaded for as long as the factories exist.
    std::weak_ptr<engine::AnimatorController> happy, sad, unused;
};

// Assembles a whole Wumpet. The root carries the slide between tiles, the sound, the view and both
// shadows; the child "Body" carries the floating, the fade and the two mood bodies. As the shadows
// hang from the root and not from "Body", they stay put while the figure bobs.
GameObject* MakeWumpet(bool happy, WumpetStates& loaded) {
    std::weak_ptr<engine::AnimatorController>& ownHeld = happy ? loaded.happy : loaded.sad;
    std::shared_ptr<engine::AnimatorController> own = ownHeld.lock();
    // The local strong pointer keeps a fresh controller alive until the animator below takes its
    // share. Stored in the weak pointer alone it would be destroyed at once.
    if (!own) {
        own = WumpetController(happy ? "Happy" : "Sad");
        ownHeld = own;
    }
    std::shared_ptr<engine::AnimatorController> unused = loaded.unused.lock();
    if (!unused) {
        unused = std::make_shared<engine::AnimatorController>();
        engine::AnimatorState hidden;
        hidden.name = "WumpetDead";
        hidden.loop = false;
        hidden.frameRate = 1.0f;
        hidden.spriteFrames = engine::Resources::LoadAll<engine::Sprite>("Wumpets/Happy/WumpetDead");
        unused->AddState(std::move(hidden));
        loaded.unused = unused;
    }
    const auto& happyStates = happy ? own : unused;
    const auto& sadStates = happy ? unused : own;

    GameObject* root = GameObject::Create(happy ? "Wumpet" : "SadWumpet");
    root->transform().SetLocalScale({kWumpetScale, kWumpetScale, kWumpetScale});
    auto* sound = root->AddComponent<engine::AudioSource>();
    auto* movement = AddWorldTween<engine::PositionTween>(*root, kStepSlide, false);

    GameObject* shadow = AddShadow(*root, "Shadow", "Wumpets/Shadow", true);
    // Lies at the same spot as the plain shadow but starts at size zero, so that the view can swap
    // the two through their tweens.
    GameObject* fireShadow = AddShadow(*root, "FireShadow", "Wumpets/ShadowFire", false);

    GameObject* body = engine::CreateChild(&root->transform(), "Body");
    // Runs from the start and swings to and fro for good. It sits on "Body" because the root's
    // position belongs to the step slide; two position tweens on one object would overwrite each
    // other.
    auto* floaty = AddWorldTween<engine::PositionTween>(*body, 1.0f, true);
    floaty->style = engine::TweenStyle::PingPong;
    floaty->to = {0.0f, 0.12f, 0.0f};
    // Placed on the parent of both mood bodies rather than on either of them, and left disabled
    // until the view wants a fade.
    auto* fade = AddWorldTween<world::GroupAlphaTween>(*body, 0.6f, false);
    fade->from = 0.0f;
    fade->to = 1.0f;
    GameObject* happyBody = AddBody(*body, "HappyBody", happyStates);
    GameObject* sadBody = AddBody(*body, "SadBody", sadStates);

    root->AddComponent<Wumpet>([&](Wumpet& view) {
        view.movementTween = movement;
        view.floatyTween = floaty;
        view.fadeTween = fade;
        view.shadowTween = shadow->GetComponent<engine::ScaleTween>();
        view.fireShadowTween = fireShadow->GetComponent<engine::ScaleTween>();
        view.happyAnimator = happyBody->GetComponent<engine::Animator>();
        view.sadAnimator = sadBody->GetComponent<engine::Animator>();
        view.waterSplashTemplate = engine::Resources::LoadTemplate(kWaterSplash);
        view.dustCloudTemplate = engine::Resources::LoadTemplate(kDustCloud);
        view.fireDropPoofTemplate = engine::Resources::LoadTemplate(kFireDropPoof);
        view.audioSource = sound;
        view.possessClip = Clip("Possess");
        view.unpossessClip = Clip("Unpossess");
        view.explodeClip = Clip("Explode");
        view.pickupFireClip = Clip("PickupFire");
        view.dropFireClip = Clip("DropFire");
        view.pickupWaterClip = Clip("PickupWater");
        view.dropWaterClip = Clip("DropWater");
        view.pickupRockClip = Clip("PickupRock");
        view.dropRockClip = Clip("DropRock");
    });
    return root;
}

// The slide is on the root and the size and fade on "Model", so moving a rock never touches its
// scale. The fade's low end is 0.25 and not 0, which leaves a faded rock faintly visible.
GameObject* MakeRock() {
    GameObject* root = GameObject::Create("Rock");
    AddWorldTween<engine::PositionTween>(*root, kStepSlide, false);
    GameObject* model = engine::CreateChild(&root->transform(), "Model");
    model->transform().SetLocalScale({0.32f, 0.32f, 0.32f});
    auto* shown = AddUpright(*model, engine::Resources::Load<engine::Sprite>("Objects/Rock"), 1);
    auto* alpha = AddWorldTween<engine::AlphaTween>(*model, 0.3f, false);
    alpha->from = 0.25f;
    alpha->to = 1.0f;
    root->AddComponent<DumbObject>([&](DumbObject& view) {
        view.alphaTween = alpha;
        view.mRenderer = shown;
    });
    return root;
}

GameObject* MakeTheLost() {
    GameObject* root = GameObject::Create("TheLost");
    auto* movement = AddWorldTween<engine::PositionTween>(*root, 0.5f, false);
    auto* sound = root->AddComponent<engine::AudioSource>();
    GameObject* size = engine::CreateChild(&root->transform(), "Size");
    size->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    GameObject* figure = engine::CreateChild(&size->transform(), "Figure");
    // Multiplies with the parent's 0.3: the figure ends at 0.39 across and upward, and at 0.3 in
    // depth.
    figure->transform().SetLocalScale({1.3f, 1.3f, 1.0f});
    auto front = engine::Resources::Load<engine::Sprite>("Lost/Lost_Front");
    // Passes a copy of the pointer, since the same front picture is handed to the view below as
    // well.
    auto* shown = AddUpright(*figure, front, 2);
    auto* flipBook = figure->AddComponent<world::TextureAnimator>();
    auto* tint = AddWorldTween<engine::ColorTween>(*figure, 0.4f, false);
    root->AddComponent<TheLost>([&](TheLost& view) {
        view.colorTween = tint;
        view.movementTween = movement;
        view.lostSprite = shown;
        view.frontSprite = front;
        // The art colours bring only red, green and blue here; the alpha is fixed at 1 so that
        // tinting a possessed soul does not make it see-through.
        view.posessedHappyColor = {assets::PossessedHappyColor.R(), assets::PossessedHappyColor.G(),
                                   assets::PossessedHappyColor.B(), 1.0f};
        view.posessedSadColor = {assets::PossessedSadColor.R(), assets::PossessedSadColor.G(),
                                 assets::PossessedSadColor.B(), 1.0f};
        view.animator = flipBook;
        view.defaultCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        view.fallCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        // The same constant as the slide of Wumpets and rocks, so a change to kStepSlide reaches
        // all three and they keep step with each other.
        view.walkSpeed = kStepSlide;
        view.fallSpeed = 0.6f;
        view.ascendSpeed = 2.5f;
        view.ascendCloudTemplate = engine::Resources::LoadTemplate(kAscendCloud);
        view.ascendBeamTemplate = engine::Resources::LoadTemplate(kAscendBeam);
        view.waterSplashTemplate = engine::Resources::LoadTemplate(kWaterSplash);
        view.audio = sound;
        view.fallClip = Clip("Fall");
        view.burnClip = Clip("Burn");
        view.drownClip = Clip("Drown");
        view.splatClip = Clip("Splat");
        view.lossPuffTemplate = engine::Resources::LoadTemplate(kSoftPuff);
        view.stillLostClip = Clip("StillLost");
    });
    return root;
}

// A one-shot flip-book that removes itself after its last frame.
engine::TemplateFactory Effect(const char* name, const char* frames, float scale, float fps) {
    // Copies the two pointers, not the text they point to. The factory runs long after this call,
    // so name and frames must be string literals or live just as long.
    return [=] {
        GameObject* root = GameObject::Create(name);
        GameObject* shown = engine::CreateChild(&root->transform(), "Frames");
        shown->transform().SetLocalScale({scale, scale, scale});
        auto sprites = engine::Resources::LoadAll<engine::Sprite>(frames);
        // Shows the first frame straight away, or nothing if the folder has no frames. It must
        // come before the animator is added, because the callback there moves the list away.
        AddUpright(*shown, sprites.empty() ? nullptr : sprites.front(), 5);
        shown->AddComponent<world::TextureAnimator>([&](world::TextureAnimator& animator) {
            animator.spriteFrames = std::move(sprites);
            // Together with the number of frames this sets how long the effect lasts: ten frames
            // take half a second at 20 and a full second at 10.
            animator.fps = fps;
            animator.killOnEnd = true;
            animator.useThisStopOnEnd = true;
            animator.isPlaying = true;
        });
        return root;
    };
}
}  // namespace

void RegisterWorldTemplates() {
    auto states = std::make_shared<WumpetStates>();
    engine::Resources::RegisterTemplate(kHappyWumpet, [states] { return MakeWumpet(true, *states); });
    engine::Resources::RegisterTemplate(kSadWumpet, [states] { return MakeWumpet(false, *states); });
    engine::Resources::RegisterTemplate(kRock, MakeRock);
    engine::Resources::RegisterTemplate(kTheLost, MakeTheLost);
    engine::Resources::RegisterTemplate(kWaterSplash,
                                        Effect("WaterSplash", "Effects/WaterSplash", 0.45f, 20.0f));
    engine::Resources::RegisterTemplate(kDustCloud, Effect("DustCloud", "Effects/DustCloud", 0.4f, 20.0f));
    engine::Resources::RegisterTemplate(kFireDropPoof,
                                        Effect("FireDropPoof", "Effects/FireDropPoof", 0.4f, 20.0f));
    engine::Resources::RegisterTemplate(kSoftPuff, Effect("SoftPuff", "Effects/SoftPuff", 0.55f, 16.0f));
    engine::Resources::RegisterTemplate(kAscendCloud,
                                        Effect("AscendCloud", "Effects/AscendCloud", 0.5f, 16.0f));
    engine::Resources::RegisterTemplate(kAscendBeam, Effect("AscendBeam", "Effects/AscendBeam", 0.9f, 10.0f));
    engine::Resources::RegisterTemplate(kRunStart, Effect("RunStart", "Effects/RunStart", 0.5f, 20.0f));
}

// Looks the four templates up during this call, so RegisterWorldTemplates has to have run before a
// scene is built with it.
FakeConjourer* BuildConjurer(engine::Transform* parent) {
    GameObject* object = engine::CreateChild(parent, "Conjurer");
    return object->AddComponent<FakeConjourer>([](FakeConjourer& conjurer) {
        conjurer.wumpetTemplate = engine::Resources::LoadTemplate(kHappyWumpet);
        conjurer.sadWumpetTemplate = engine::Resources::LoadTemplate(kSadWumpet);
        conjurer.rockTemplate = engine::Resources::LoadTemplate(kRock);
        conjurer.theLostTemplate = engine::Resources::LoadTemplate(kTheLost);
    });
}

}  // namespace scenes::templates
