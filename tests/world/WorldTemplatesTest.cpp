/*
 * Makes the real templates on the headless backend, with the built resources installed, and checks
 * that they come out complete. The other view tests use hand-made views, so it is here that a
 * wrong path, a missing animation state or a renamed button shows up. SetUp installs the resources
 * and registers the templates, after which a test makes objects by template path or through the
 * builder functions. Several tests also capture the log from before the first object is made and
 * require it to hold no warnings or errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/game/GameResources.h"
#include "engine/anim/Animator.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/TextureLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/MusicCoordinator.h"
#include "scenes/templates/FrameTemplates.h"
#include "scenes/templates/WorldTemplates.h"
#include "world/view/DumbObject.h"
#include "world/view/TheLost.h"
#include "world/view/Wumpet.h"

namespace worldtest {
namespace {

using Assets::Scripts::GameWorld::DumbObject;
using Assets::Scripts::GameWorld::TheLost;
using Assets::Scripts::GameWorld::Wumpet;

// A sprite can exist and have a texture and still be only a placeholder, so a null check alone
// would let a missing picture pass.
bool Drawn(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite && sprite->texture && !engine::render::IsPlaceholder(*sprite->texture);
}

// The templates with the built pictures and sounds: every path they name exists.
class WorldTemplatesTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::templates::RegisterWorldTemplates();
        scenes::templates::RegisterFrameTemplates();
    }
    void TearDown() override {
        // Takes down the base before the resources, the reverse of SetUp.
        HeadlessFixture::TearDown();
        engine::ResourceFiles::Uninstall();
    }
};

TEST_F(WorldTemplatesTest, BothWumpetsHaveEveryAnimationAndSound) {
    // Opened before anything is made, so that complaints logged while the templates are built
    // count as well.
    engine::ScopedLogCapture log;
    for (const char* path : {scenes::templates::kHappyWumpet, scenes::templates::kSadWumpet}) {
        engine::GameObject* made = engine::Resources::Instantiate(path);
        ASSERT_NE(made, nullptr) << path;
        auto* view = made->GetComponent<Wumpet>();
        ASSERT_NE(view, nullptr) << path;
        // One side is a std::string, so the characters are compared and not the addresses.
        const bool happy = std::string(path) == scenes::templates::kHappyWumpet;
        // A view carries both bodies whatever its mood. The one out of use is checked only for
        // having a controller and the WumpetDead state; the one in use goes through the full list
        // below.
        const auto& unused = happy ? view->sadAnimator : view->happyAnimator;
        ASSERT_TRUE(unused && unused->controller) << path;
        EXPECT_NE(unused->controller->FindState("WumpetDead"), nullptr);
        for (const auto& body : {happy ? view->happyAnimator : view->sadAnimator}) {
            ASSERT_TRUE(body && body->controller) << path;
            // The names are read from the view's own fields, so a state renamed in the animator
            // but not in the view fails here, with the state's name in the message.
            for (const std::string& state :
                 {view->defaultAnim, view->walkAnim, view->deathAnim, view->pickupFireAnim,
                  view->carryFireAnim, view->dropFireAnim, view->pickupWaterAnim, view->carryWaterAnim,
                  view->dropWaterAnim, view->pickupRockAnim, view->carryRockAnim, view->dropRockAnim,
                  view->wumpetPossessAnim, view->possessingAnim, view->wumpetUnpossessAnim,
                  std::string("WumpetDead")}) {
                const engine::AnimatorState* found = body->controller->FindState(state);
                ASSERT_NE(found, nullptr) << state;
                // Must stop the test and not merely report, since front() on an empty list is
                // undefined.
                ASSERT_FALSE(found->spriteFrames.empty()) << state;
                EXPECT_TRUE(Drawn(found->spriteFrames.front())) << state;
            }
        }
        for (const auto& clip : {view->possessClip, view->unpossessClip, view->explodeClip,
                                 view->pickupFireClip, view->dropFireClip, view->pickupWaterClip,
                                 view->dropWaterClip, view->pickupRockClip, view->dropRockClip})
            EXPECT_TRUE(clip && clip->length() > 0.0f) << path;
        EXPECT_TRUE(view->waterSplashTemplate && view->dustCloudTemplate && view->fireDropPoofTemplate);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(WorldTemplatesTest, TheSoulLoadsItsSixFrameSetsAndTheRockItsPicture) {
    engine::ScopedLogCapture log;
    auto* soul = engine::Resources::Instantiate(scenes::templates::kTheLost)->GetComponent<TheLost>();
    // Called by hand because no frame runs in this test; the frame sets are looked at only after
    // it.
    soul->Init();
    for (const auto* frames : {&soul->walkingFrontTextures, &soul->walkingBackTextures, &soul->fallTextures,
                               &soul->deathTextures, &soul->ascendTextures, &soul->burnTextures}) {
        ASSERT_FALSE(frames->empty());
        EXPECT_TRUE(Drawn(frames->front()));
    }
    EXPECT_TRUE(Drawn(soul->frontSprite));
    auto* rock = engine::Resources::Instantiate(scenes::templates::kRock)->GetComponent<DumbObject>();
    rock->Init();
    EXPECT_TRUE(rock->movementTween);
    // mRenderer is held as a more general type, so the cast both reaches the sprite and proves
    // that the rock is drawn by a SpriteRenderer. Another kind gives null and stops at the next
    // line.
    auto* model = dynamic_cast<engine::SpriteRenderer*>(rock->mRenderer.get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(Drawn(model->sprite));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(WorldTemplatesTest, EffectsPlayOnceAndRemoveThemselves) {
    for (const char* path :
         {scenes::templates::kWaterSplash, scenes::templates::kDustCloud, scenes::templates::kFireDropPoof,
          scenes::templates::kAscendCloud, scenes::templates::kAscendBeam, scenes::templates::kRunStart}) {
        // Held in a Ref, which turns false once its object is destroyed. The last check relies on
        // that; a raw pointer would dangle there.
        engine::Ref<engine::GameObject> effect = engine::Resources::Instantiate(path);
        ASSERT_TRUE(effect) << path;
        EXPECT_TRUE(Drawn(effect->GetComponentInChildren<engine::SpriteRenderer>()->sprite)) << path;
        // Must outlast the longest of the effects, so an effect made to play longer than 2 s needs
        // a longer run here.
        RunSeconds(2.0);
        EXPECT_FALSE(effect) << path;
    }
}

TEST_F(WorldTemplatesTest, TheMusicBoxStartsTheMenuPlaylistFromTheShippedList) {
    menus::MusicCoordinator* player = menus::MusicCoordinator::Instance();
    ASSERT_NE(player, nullptr);
    // The player gets one frame to start before its state is read.
    RunFrames(1);
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(player->playlists.size(), 2u);
    EXPECT_EQ(player->playlists[static_cast<size_t>(player->plIndex)].key, "Menu");
    ASSERT_TRUE(player->source->clip);
    EXPECT_GT(player->source->clip->length(), 60.0f);
    EXPECT_TRUE(player->isPlaying);
}

TEST_F(WorldTemplatesTest, TheFramePiecesCarryTheControlsScriptsPress) {
    engine::ScopedLogCapture log;
    engine::GameObject* canvas = engine::ui::MakeCanvas("Canvas", 0);
    // True asks for the variant with the level's title, whose number text and line tween are
    // checked next.
    menus::FaderPanel* fader = scenes::templates::BuildFaderPanel(true);
    EXPECT_TRUE(fader->levelNumberText && fader->levelLineTween && fader->tweenAlpha);
    EXPECT_TRUE(fader->BlocksTouches());
    const auto win = scenes::templates::BuildWinPanel(canvas->transform());
    // Names are compared because they are how a control is looked up from outside; renaming an
    // object breaks such a lookup without a compile error.
    EXPECT_EQ(win.nextButton->gameObject().name, "NextButton");
    EXPECT_EQ(win.replayButton->gameObject().name, "ReplayButton");
    EXPECT_EQ(win.menuButton->gameObject().name, "MenuButton");
    menus::AffirmationUI* dialogue = scenes::templates::BuildAffirmationUI(canvas->transform(), "");
    // The path is resolved from the dialogue's own transform, so the name of the parent matters as
    // much as that of the button.
    for (const char* name : {"Response1Button", "Response2Button"})
        EXPECT_NE(dialogue->transform().Find(std::string("WholeShebang/") + name), nullptr) << name;
    scenes::templates::BuildMusicButton(canvas->transform());
    EXPECT_NE(engine::GameObject::Find("MusicText"), nullptr);
    // Lets the pieces go through their first updates, so that warnings raised there are counted
    // too.
    RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace worldtest
