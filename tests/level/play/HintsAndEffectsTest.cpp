/*
 * Runs the hint panel and the small scene effects in a headless engine, frame by frame, and checks
 * the state they leave on engine objects. The panel's fixture builds its animator, picture
 * containers and tween by hand; the effect tests each build their own objects. Times and positions
 * follow from the number of frames run, so a changed frame count or step changes the expected
 * values too.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "level/effects/SceneEffects.h"
#include "level/play/Hints.h"
#include "level/tiles/MapTileMono.h"
#include "level/tiles/VertHandler.h"

namespace level {
namespace {

using engine::Vector3;

class HintsTest : public engine::testing::HeadlessFixture {
protected:
    HintsTest() {
        engine::GameObject* root = engine::GameObject::Create("HintPanel");
        animator = Add<engine::Animator>(root);
        for (const char* state : {"TutorialHide", "TutorialShow", "TutorialHover"}) animator->AddState(state);
        first = engine::GameObject::Create("First");
        second = engine::GameObject::Create("Second");
        engine::GameObject* pictures = engine::GameObject::Create("Pictures");
        tween = Add<engine::ScaleTween>(pictures);
        // Starts switched off, so a test can tell whether Show() was what turned it on.
        tween->SetEnabled(false);
        panel = root->AddComponent<TutorialPanel>([&](TutorialPanel& p) {
            p.uiText = Add<engine::Text>(root);
            p.extraImage = Add<engine::Image>(first);
            p.extraImage2 = Add<engine::Image>(second);
            p.imageContainer1 = first;
            p.imageContainer2 = second;
            p.imageTween = tween;
        });
        // Lets the new components have their first frame before a test body touches them.
        RunFrames(1);
    }

    engine::Animator* animator = nullptr;
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
    engine::ScaleTween* tween = nullptr;
    TutorialPanel* panel = nullptr;
};

TEST_F(HintsTest, OnlyTheContainersOfGivenPicturesShowAndOnlyAPicturePops) {
    auto picture = std::make_shared<engine::Sprite>();
    panel->Set("One picture", picture, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    panel->Set("No pictures", nullptr, nullptr);
    EXPECT_FALSE(first->activeSelf());
    panel->Show();
    // Checked before a picture is ever shown: once the tween has been started, its state could no
    // longer prove that a hint without pictures leaves it alone.
    EXPECT_FALSE(tween->enabled());
    EXPECT_TRUE(animator->IsInState("TutorialShow"));
    panel->Set("Again", picture, picture);
    panel->Show();
    // Either sign will do: the tween is still switched on, or its factor has already left zero.
    EXPECT_TRUE(tween->enabled() || tween->tweenFactor() > 0.0f);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(HintsTest, ClosingWhileHoveringFadesFaster) {
    // A cross-fade of 0.04 of a one-second state is left after one 1/60 s frame; 0.1 would still run after
    // five.
    animator->Play("TutorialHover");
    panel->Hide();
    EXPECT_TRUE(animator->IsInState("TutorialHide"));
    // Three frames of 1/60 s are 0.05 s, which is past a fade of 0.04 and short of one of 0.1. The
    // same count therefore finds the fade over here and still running below.
    RunFrames(3);
    EXPECT_FALSE(animator->IsInTransition());
    animator->Play("TutorialShow");
    panel->Hide();
    RunFrames(3);
    EXPECT_TRUE(animator->IsInTransition());
}

class EffectsTest : public engine::testing::HeadlessFixture {};

TEST_F(EffectsTest, AScrollingTextureWrapsBackToTheStart) {
    engine::GameObject* water = engine::GameObject::Create("Water");
    Add<engine::MeshRenderer>(water);
    auto* scroll = water->AddComponent<UVScroll>([](UVScroll& s) {
        s.scrollSpeed = 0.6f;
        s.horizontal = true;
    });
    // Each frame adds 0.6 * 0.25 = 0.15: two frames give 0.3, six give 0.9 and the seventh passes
    // 1 with 1.05. The scroll then restarts at 0, not at the remaining 0.05.
    SetFrameStep(0.25);
    RunFrames(2);
    EXPECT_NEAR(scroll->scrollHorizontal, 0.3f, 1e-5f);
    RunFrames(4);
    EXPECT_NEAR(scroll->scrollHorizontal, 0.9f, 1e-5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->scrollHorizontal, 0.0f) << "1.05 is shown, then the scroll starts again";
    EXPECT_FLOAT_EQ(scroll->scrollVertical, 0.0f);
}

TEST_F(EffectsTest, AShearFollowsHeightFromTheStartingShapeWithoutBuildingUp) {
    engine::GameObject* block = engine::GameObject::Create("Block");
    auto* handler = Add<VertHandler>(block);
    // The block needs its mesh before the shear is added, since the shear is measured from that
    // starting shape.
    handler->BuildBasicBlock();
    auto* skew = block->AddComponent<Skew>([](Skew& s) {
        s.skewDirection = {0.5f, 0.0f, 0.0f};
        s.doSkew = true;
    });
    RunFrames(3);
    const auto& verts = block->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices();
    // The shift is height times direction: a top corner at 0.5 moves by 0.5 * 0.5 = 0.25, and a
    // bottom corner at -0.5 by -0.25. If each frame built on the last, three frames would give
    // 0.75.
    EXPECT_FLOAT_EQ(verts[20].x, -0.5f + 0.25f);
    EXPECT_FLOAT_EQ(verts[0].x, -0.5f - 0.25f);
    skew->doSkew = false;
}

TEST_F(EffectsTest, SortingOrderAndGroundPlacingHoldTheirObjects) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->layer = MapTileMono::kGroundLayer;
    ground->transform().SetPosition({2.0f, 0.0f, 3.0f});
    Add<VertHandler>(ground)->InitializeForPlaying(VertHandler::BasicVerts());
    engine::GameObject* thing = engine::GameObject::Create("Thing");
    auto* renderer = Add<engine::MeshRenderer>(thing);
    thing->AddComponent<SetSortOrder>([](SetSortOrder& s) { s.sortOrder = 7; });
    thing->AddComponent<SetHeight>([&](SetHeight& s) { s.ground = &ground->transform(); });
    RunFrames(1);
    // The ground's centre is at height 0 and its top face at 0.5. The thing takes over x and z as
    // well as the height.
    EXPECT_EQ(thing->transform().position(), Vector3(2.0f, 0.5f, 3.0f));
    // Spoils the value after it was first applied; only a component that sets it again on a later
    // frame brings back 7.
    renderer->sortingOrder = 1;
    RunFrames(1);
    EXPECT_EQ(renderer->sortingOrder, 7);
}

}  // namespace
}  // namespace level
