/*
 * Runs the win scene's controller through its two sequences: the closing one, which starts by
 * itself, and the way back to the menu. The fixture builds a circle, a text and a menu object and
 * hands their tweens to the controller by reference. The tests then advance time and look at the
 * tweens on both sides of each expected moment.
 */
#include "menus/screens/WinSceneController.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "menus/screens/TweenSize.h"

namespace menus {
namespace {

class WinSceneTest : public engine::testing::HeadlessFixture {
protected:
    WinSceneTest() {
        engine::GameObject* circleObject = engine::GameObject::CreateWith<engine::RectTransform>("Circle");
        circleObject->AddComponent<engine::Image>();
        circle = circleObject->AddComponent<TweenSize>([](TweenSize& size) {
            size.from = {0.0f, 0.0f};
            size.to = {1000.0f, 500.0f};
            size.duration = 1.0f;
        });
        engine::GameObject* words = engine::GameObject::CreateWith<engine::RectTransform>("TheEnd");
        theEnd = words->AddComponent<engine::ScaleTween>();
        // This tween and the menu's start disabled, so finding them enabled later shows how far
        // the sequence has come.
        theEnd->SetEnabled(false);
        engine::GameObject* menuObject = engine::GameObject::CreateWith<engine::RectTransform>("Menu");
        menu = menuObject->AddComponent<engine::AlphaTween>();
        menu->SetEnabled(false);
        controller = engine::GameObject::Create("Controller")->AddComponent<WinSceneController>([&](auto& c) {
            c.invertedCircleTween = circle->ref<TweenSize>();
            c.theEndTween = theEnd->ref<engine::ScaleTween>();
            c.menuTween = menu->ref<engine::AlphaTween>();
        });
    }

    engine::Vector2 CircleSize() const {
        return static_cast<engine::RectTransform&>(circle->transform()).size();
    }

    TweenSize* circle = nullptr;
    engine::ScaleTween* theEnd = nullptr;
    engine::AlphaTween* menu = nullptr;
    WinSceneController* controller = nullptr;
};

TEST_F(WinSceneTest, TheClosingSequenceRunsInOrder) {
    // The circle starts between 0.95 and 1.05 s and takes 1 s, so it is done by 2.75 s. The text
    // is on by 1.75 s; the menu follows between 2.75 and 4.85 s.
    RunSeconds(0.95);
    EXPECT_FALSE(circle->lerping());
    RunSeconds(0.1);
    EXPECT_TRUE(circle->lerping());
    EXPECT_FALSE(theEnd->enabled());
    RunSeconds(0.7);
    EXPECT_TRUE(theEnd->enabled());
    RunSeconds(1.0);
    EXPECT_FALSE(circle->lerping());
    EXPECT_EQ(CircleSize(), (engine::Vector2{1000.0f, 500.0f}));
    EXPECT_FALSE(menu->enabled());
    RunSeconds(2.1);
    EXPECT_TRUE(menu->enabled());
}

TEST_F(WinSceneTest, MenuClosesTheCircleFromItsFullSizeAndLoadsTheMenu) {
    engine::SceneManager::RegisterScene("LevelChooser", 0, [] { engine::GameObject::Create("MenuBuilt"); });
    // At 1.2 s the circle is still growing, so the full size read right after ReturnToMenu shows
    // that the call jumps to the end before running backwards.
    RunSeconds(1.2);
    controller->ReturnToMenu();
    EXPECT_EQ(CircleSize(), (engine::Vector2{1000.0f, 500.0f}));
    EXPECT_TRUE(circle->reverse());
    // The load falls between 1.9 and 2.1 s after the call; the scene's builder makes MenuBuilt, so
    // finding that object marks the load.
    RunSeconds(1.9);
    EXPECT_EQ(engine::GameObject::Find("MenuBuilt"), nullptr);
    RunSeconds(0.2);
    EXPECT_NE(engine::GameObject::Find("MenuBuilt"), nullptr);
}

}  // namespace
}  // namespace menus
