/*
 * Sets up a tiny level on the headless backend: a grid on one object, a level root on another,
 * silent-running clips and bare effect objects kept by name. A Make function builds a view part by
 * part, links it to the test's logical thing and then calls Init, in that order. From there the
 * test drives the view itself, and what comes out is read from the view's fields, the scene's root
 * objects, the last clip played and the lists filled by the animators. The durations chosen here
 * are what the tests' waiting times are measured against, so changing one shifts the moments they
 * check.
 */
#pragma once

// A level controller stand-in, logical things the test sets by hand, and small templates of the three
// views whose animators record every state they enter, so view tests read as tables of state changes.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneBuilding.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/ScaleTween.h"
#include "frame/anim/TextureAnimator.h"
#include "world/view/DumbObject.h"
#include "world/view/FakeConjourer.h"
#include "world/view/ILevelGrid.h"
#include "world/view/TheLost.h"
#include "world/view/Wumpet.h"

namespace worldtest {

using namespace Assets::Scripts::WumpetCommon;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;
using Assets::Scripts::GameWorld::DumbObject;
using Assets::Scripts::GameWorld::FakeConjourer;
using Assets::Scripts::GameWorld::TheLost;
using Assets::Scripts::GameWorld::Wumpet;
using engine::GameObject;
using engine::Vector3;

// A ground counterpart that counts the protocol's calls.
class RecordingTile : public engine::Component, public IGameWorldThing<GroundState> {
public:
    // Null until a ground thing asks the grid for its counterpart; then it points back to that
    // thing.
    IWumpetWorldThing<GroundState>* link = nullptr;
    int instantChanges = 0;
    // Keeps the target states in the order of the calls; the cell that came with each is not
    // recorded.
    std::vector<GroundState> transitions;
    void InstantChange() override { ++instantChanges; }
    void TransitionChange(int32_t, int32_t, const GroundState& target) override {
        transitions.push_back(target);
    }
};

// The level controller as the views see it: cell (x, y) stands at (x, 0.5, y) of a level root moved
// away from the origin (so local and world positions differ), and a cell's tile type is what the test
// says.
class FakeGrid : public engine::Component, public world::ILevelGrid {
public:
    // Used without a check for each position, so it must be set before a view asks for one; SetUp
    // does so.
    engine::Ref<engine::Transform> levelBase;
    // Lists only the special cells; a cell that is absent counts as Normal.
    std::map<std::pair<int, int>, level::TileType> tileTypes;
    std::map<std::pair<int, int>, engine::Ref<RecordingTile>> tiles;

    Vector3 GetAboveTilePositionFromCoord(int32_t x, int32_t y) const override {
        // Cell (2, 3) is (2, 0.5, 3) under the root, and with the root at (10, 0, 20) it comes out
        // at (12, 0.5, 23) in the world.
        return levelBase->TransformPoint(Local(x, y));
    }
    std::optional<level::TileType> GetMapTileType(int32_t x, int32_t y) const override {
        const auto found = tileTypes.find({x, y});
        if (found != tileTypes.end()) return found->second;
        // There is no edge to this board: coordinates far outside also answer Normal, never
        // nullopt.
        return level::TileType::Normal;
    }
    // Links both ways in one call: the tile remembers the ground, and the ground's side gets the
    // tile. The lookup uses the cell the ground reports at that moment. Without a tile there, or
    // with one already destroyed, the result is null and nothing is linked.
    IGameWorldThing<GroundState>* LinkGroundCounterpart(IWumpetWorldThing<GroundState>& ground) override {
        const auto found = tiles.find({ground.X(), ground.Y()});
        if (found == tiles.end() || !found->second) return nullptr;
        found->second->link = &ground;
        return found->second.get();
    }
    engine::Transform* LevelBase() const override { return levelBase.get(); }

    // Static, so that a position relative to the root can be computed without a grid.
    static Vector3 Local(int32_t x, int32_t y) {
        return {static_cast<float>(x), 0.5f, static_cast<float>(y)};
    }
};

// A logical thing whose cell and state the test sets.
template <class State>
class FakeThing : public IWumpetWorldThing<State> {
public:
    int32_t x = 0;
    int32_t y = 0;
    State status{};
    int32_t X() const override { return x; }
    int32_t Y() const override { return y; }
    // Returns a reference to the field, so a change the test makes is seen the next time a view
    // asks.
    const State& Status() const override { return status; }
    // Only stores the values. It tells no view about them; the test has to call InstantChange or
    // TransitionChange itself.
    void SetState(int32_t newX, int32_t newY, const State& newStatus) override {
        x = newX;
        y = newY;
        status = newStatus;
    }
};

// Every state a Wumpet's body plays; the one-shots do not loop.
inline const std::vector<std::pair<std::string, bool>>& WumpetAnimStates() {
    // Built once and shared. A state a view plays must be listed here, because the recording
    // animators know no others.
    static const std::vector<std::pair<std::string, bool>> states = {
        {"Idle", true},        {"Walk", true},         {"PickupFire", false}, {"CarryFire", true},
        {"DropFire", false},   {"PickupWater", false}, {"CarryWater", true},  {"DropWater", false},
        {"PickupRock", false}, {"CarryRock", true},    {"DropRock", false},   {"Possess", false},
        {"Possessing", true},  {"Unpossess", false},   {"Death", false},      {"WumpetDead", false}};
    return states;
}

class WorldViewTest : public engine::testing::HeadlessFixture {
protected:
    // The base comes first, since the objects below need its running engine. The grid gets its
    // root before a test can make a view.
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* manager = GameObject::Create("GameManager");
        grid = Add<FakeGrid>(manager);
        GameObject* base = GameObject::Create("LevelBase");
        base->transform().SetLocalPosition({10.0f, 0.0f, 20.0f});
        grid->levelBase = &base->transform();
        // Each clip carries its key as its name, which is what ClipName hands back to the tests.
        for (const char* name :
             {"PickupFire", "DropFire", "PickupWater", "DropWater", "PickupRock", "DropRock", "Possess",
              "Unpossess", "Explode", "Fall", "Burn", "Drown", "Splat"})
            clips[name] = engine::AudioClip::Create(name, 0.5f);
        // The inner lambda copies the pointer, which stays valid after SetUp because it points to
        // a string literal. The objects have no parts that would remove them, so they stay to be
        // counted.
        for (const char* effect : {"WaterSplash", "DustCloud", "FireDropPoof", "AscendCloud", "AscendBeam"})
            effects[effect] = std::make_shared<engine::ObjectTemplate>(
                engine::ObjectTemplate{effect, [effect] { return GameObject::Create(effect); }});
    }

    // Effects of that name alive now.
    static int EffectCount(const std::string& name) {
        int count = 0;
        // Looks at root objects only, so an effect placed under a parent would not be counted.
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name == name) ++count;
        return count;
    }

    // The states `animator` entered since the last call.
    std::vector<std::string> TakeAnims(const std::string& body) {
        std::vector<std::string> taken;
        // Swapping hands over the list and leaves an empty one behind, so states are reported
        // once. An unknown name gives an empty list.
        taken.swap(entered[body]);
        return taken;
    }

    std::string ClipName(const engine::AudioSource& source) const {
        // The last clip started, even if it has ended since; an empty name means that none has
        // been played.
        return source.lastPlayedClip() ? source.lastPlayedClip()->name : "";
    }

    engine::Animator* AddRecordingAnimator(GameObject& parent, const std::string& name) {
        GameObject* body = engine::CreateChild(&parent.transform(), name);
        Add<engine::SpriteRenderer>(body);
        auto* animator = Add<engine::Animator>(body);
        // The name is copied because the callbacks outlive this call, and state is copied under
        // its own name because a structured binding could not be captured directly before C++20.
        // The callbacks write to this fixture's lists through this.
        for (const auto& [state, loop] : WumpetAnimStates())
            animator->AddCallbackState(
                state, [this, name, state = state](engine::Animator&) { entered[name].push_back(state); },
                0.5f, loop);
        return animator;
    }

    // Starts switched off, so that a tween found enabled was started by the view, and follows the
    // time scale like the rest of the game.
    template <class T>
    T* AddTween(GameObject& object, float duration) {
        auto* tween = Add<T>(&object);
        tween->duration = duration;
        tween->ignoreTimeScale = false;
        tween->SetEnabled(false);
        return tween;
    }

    // The logical thing is linked by address and must stay alive while the view is in use.
    Wumpet* MakeWumpet(FakeThing<WumpetState>& logical) {
        Wumpet* view = BuildWumpet("Wumpet");
        view->SetLogicalLink(&logical);
        view->Init();
        RunFrames(1);  // the animators enter their default states
        // Throws away the default states just entered, so that a test's first TakeAnims holds only
        // what its own changes caused.
        TakeAnims("happy");
        TakeAnims("sad");
        return view;
    }

    // A Wumpet view without its link, as a template makes it.
    Wumpet* BuildWumpet(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        // Moving between cells acts on the root and floating on this child, so the two position
        // tweens can run together without overwriting each other. Both animated figures hang below
        // it and float along.
        GameObject* body = engine::CreateChild(&root->transform(), "Body");
        auto* happy = AddRecordingAnimator(*body, "happy");
        auto* sad = AddRecordingAnimator(*body, "sad");
        GameObject* shadow = engine::CreateChild(&root->transform(), "Shadow");
        GameObject* fireShadow = engine::CreateChild(&root->transform(), "FireShadow");
        auto* view = Add<Wumpet>(root);
        view->movementTween = AddTween<engine::PositionTween>(*root, 0.4f);
        view->floatyTween = AddTween<engine::PositionTween>(*body, 1.0f);
        view->fadeTween = AddTween<engine::AlphaTween>(*body, 0.3f);
        view->shadowTween = AddTween<engine::ScaleTween>(*shadow, 0.2f);
        view->fireShadowTween = AddTween<engine::ScaleTween>(*fireShadow, 0.2f);
        view->happyAnimator = happy;
        view->sadAnimator = sad;
        view->audioSource = Add<engine::AudioSource>(root);
        view->waterSplashTemplate = effects["WaterSplash"];
        view->dustCloudTemplate = effects["DustCloud"];
        view->fireDropPoofTemplate = effects["FireDropPoof"];
        view->possessClip = clips["Possess"];
        view->unpossessClip = clips["Unpossess"];
        view->explodeClip = clips["Explode"];
        view->pickupFireClip = clips["PickupFire"];
        view->dropFireClip = clips["DropFire"];
        view->pickupWaterClip = clips["PickupWater"];
        view->dropWaterClip = clips["DropWater"];
        view->pickupRockClip = clips["PickupRock"];
        view->dropRockClip = clips["DropRock"];
        return view;
    }

    // Unlike MakeWumpet, runs no frame and does no reset, so a test can look at the soul in the
    // instant after its own InstantChange.
    TheLost* MakeTheLost(FakeThing<TheLostState>& logical) {
        TheLost* view = BuildTheLost();
        view->SetLogicalLink(&logical);
        view->Init();
        return view;
    }

    TheLost* BuildTheLost() {
        GameObject* root = GameObject::Create("TheLost");
        // Mirroring and tinting act on this child, which leaves the root's position to the
        // movement tween alone.
        GameObject* figure = engine::CreateChild(&root->transform(), "Figure");
        auto* view = Add<TheLost>(root);
        view->movementTween = AddTween<engine::PositionTween>(*root, 0.4f);
        view->lostSprite = Add<engine::SpriteRenderer>(figure);
        view->colorTween = AddTween<engine::ColorTween>(*figure, 0.2f);
        view->animator = Add<world::TextureAnimator>(figure);
        view->frontSprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(1, 1, "front"));
        // Different from white and from each other, so that a check on the tint cannot pass by
        // chance.
        view->posessedHappyColor = {1.0f, 0.8f, 0.3f, 1.0f};
        view->posessedSadColor = {0.5f, 0.6f, 1.0f, 1.0f};
        view->walkSpeed = 0.4f;
        // Works as a duration in seconds despite its name: the tests see the drop of 6 units
        // finished within 0.7 s, while at 0.6 units a second it would take 10 s.
        view->fallSpeed = 0.6f;
        view->ascendSpeed = 1.0f;
        view->ascendCloudTemplate = effects["AscendCloud"];
        view->ascendBeamTemplate = effects["AscendBeam"];
        view->waterSplashTemplate = effects["WaterSplash"];
        view->audio = Add<engine::AudioSource>(root);
        view->fallClip = clips["Fall"];
        view->burnClip = clips["Burn"];
        view->drownClip = clips["Drown"];
        view->splatClip = clips["Splat"];
        return view;
    }

    // The same order as for the other views: link, then Init. The first reset is left to the test.
    DumbObject* MakeRock(FakeThing<RockState>& logical) {
        DumbObject* view = BuildRock();
        view->SetLogicalLink(&logical);
        view->Init();
        return view;
    }

    DumbObject* BuildRock() {
        GameObject* root = GameObject::Create("Rock");
        GameObject* model = engine::CreateChild(&root->transform(), "Model");
        auto* view = Add<DumbObject>(root);
        // Not stored in the view here, unlike the alpha tween below; the rock's Init has to find
        // it on the root.
        AddTween<engine::PositionTween>(*root, 0.4f);
        view->mRenderer = Add<engine::SpriteRenderer>(model);
        view->alphaTween = AddTween<engine::AlphaTween>(*model, 0.2f);
        return view;
    }

    // Not owned: the grid is a component of the manager object and goes when that does.
    FakeGrid* grid = nullptr;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    std::map<std::string, std::shared_ptr<engine::ObjectTemplate>> effects;
    // Keyed by body name. Every Wumpet built here calls its bodies "happy" and "sad", so two of
    // them in one test write to the same lists.
    std::map<std::string, std::vector<std::string>> entered;
};

}  // namespace worldtest
