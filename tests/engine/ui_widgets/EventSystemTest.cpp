/*
 * Checks which object lies under a screen point and what pointer input then does to it. The first
 * tests build a scene and ask RaycastTop directly, covering draw order, groups, masks and canvas
 * order. The later ones queue mouse or finger events, run frames, and read the outcome from the
 * event system, a button or a scroll view. Box takes the centre and the size in screen units, also
 * for a child, so the edges used below are the centre plus or minus half the size.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class EventSystemTest : public testing::UiFixture {};

// Two overlapping boxes: "back" (drawn first) and "front" on top of its right half.
TEST_F(EventSystemTest, RaycastFindsTheTopmostTouchTarget) {
    GameObject* back = Box("back", {600, 360}, {200, 100});
    GameObject* front = Box("front", {700, 360}, {200, 100});
    GameObject* frontChild = Box("frontChild", {760, 360}, {40, 40}, front);

    struct Case {
        const char* name;
        Vector2 point;
        GameObject* expected;
    };
    // Back covers x 500 to 700 and front 600 to 800, both from y 310 to 410, and the child covers
    // x 740 to 780. The point (650, 360) is therefore in both boxes, and (599, 411) lies one unit
    // past back's edge at y 410.
    const Case cases[] = {
        {"only back", {520, 360}, back},
        {"front covers back", {650, 360}, front},
        {"child drawn after parent", {760, 360}, frontChild},
        {"outside everything", {100, 100}, nullptr},
        {"just outside the edge", {599, 411}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(EventSystem::RaycastTop(c.point), c.expected) << c.name;
}

TEST_F(EventSystemTest, TouchesPassThroughWhatDoesNotBlockThem) {
    GameObject* back = Box("back", {640, 360}, {300, 300});
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the probe as an argument.
        void (*change)(GameObject* probe);
        bool probeCatches;
    };
    const Case cases[] = {
        {"plain image", [](GameObject*) {}, true},
        {"raycastTarget off", [](GameObject* p) { p->GetComponent<Image>()->raycastTarget = false; }, false},
        {"group lets touches through",
         [](GameObject* p) { p->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"invisible group still blocks", [](GameObject* p) { p->AddComponent<CanvasGroup>()->alpha = 0.0f; },
         true},
        {"inactive object", [](GameObject* p) { p->SetActive(false); }, false},
        {"disabled graphic", [](GameObject* p) { p->GetComponent<Image>()->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // The probe is created after back and so lies on top of it. Whenever the probe lets the
        // touch through, back is what the raycast finds.
        GameObject* probe = Box("probe", {640, 360}, {100, 100});
        c.change(probe);
        EXPECT_EQ(EventSystem::RaycastTop({640, 360}), c.probeCatches ? probe : back) << c.name;
        // Must be gone before the next case. A plain probe left behind would catch the touch in
        // place of back when the next probe lets it through.
        DestroyImmediate(probe);
    }
}

TEST_F(EventSystemTest, AGroupThatIgnoresItsParentsBlocksAgain) {
    GameObject* back = Box("back", {640, 360}, {300, 300});
    GameObject* panel = Box("panel", {640, 360}, {200, 200});
    // Takes the panel's own image out of the raycast, so the results depend only on inner and the
    // groups.
    panel->GetComponent<Image>()->raycastTarget = false;
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* inner = Box("inner", {640, 360}, {100, 100}, panel);
    EXPECT_EQ(EventSystem::RaycastTop({640, 360}), back);
    CanvasGroup* own = inner->AddComponent<CanvasGroup>();
    // Until now inner was under the panel's group, which lets touches through. Its own group cuts
    // that link, and with blocking left at its default inner catches the touch again.
    own->ignoreParentGroups = true;
    EXPECT_EQ(EventSystem::RaycastTop({640, 360}), inner);
}

TEST_F(EventSystemTest, MasksClipTouches) {
    GameObject* viewport = Box("viewport", {640, 360}, {100, 100});
    viewport->GetComponent<Image>()->raycastTarget = false;
    viewport->AddComponent<RectMask2D>();
    // The item covers y 340 to 540, but the mask ends at y 410. The point at y 380 is inside both,
    // while y 500 is inside the item only and so hits nothing.
    GameObject* item = Box("item", {640, 440}, {100, 200}, viewport);
    EXPECT_EQ(EventSystem::RaycastTop({640, 380}), item);
    EXPECT_EQ(EventSystem::RaycastTop({640, 500}), nullptr) << "hidden part of the item";
}

TEST_F(EventSystemTest, LaterCanvasesAreOnTop) {
    GameObject* low = Box("low", {640, 360}, {100, 100});
    GameObject* overlayRoot = GameObject::CreateWith<RectTransform>("Overlay");
    Canvas* overlay = overlayRoot->AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    // Lays out the new canvas for a 1280 x 720 screen, so that high, left at its default place, is
    // found at the centre (640, 360).
    LayoutCanvases(1280, 720);
    GameObject* high = GameObject::CreateWith<RectTransform>("high");
    high->transform().SetParent(&overlayRoot->transform(), false);
    static_cast<RectTransform&>(high->transform()).SetSizeDelta({50, 50});
    high->AddComponent<Image>();
    EXPECT_EQ(EventSystem::RaycastTop({640, 360}), high);
    // The new order counts for the very next raycast, with no frame or layout in between.
    overlay->sortingOrder = -1;
    EXPECT_EQ(EventSystem::RaycastTop({640, 360}), low);
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheMouseAndTouches) {
    Box("panel", {200, 200}, {100, 100});
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, {200, 200}));
    RunFrames(1);
    EXPECT_TRUE(system->IsPointerOverGameObject());
    EXPECT_TRUE(system->IsPointerOverGameObject(-1));
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, {900, 500}));
    RunFrames(1);
    EXPECT_FALSE(system->IsPointerOverGameObject());

    Input::QueueEvent(InputEvent::Finger(InputEvent::Type::FingerDown, 3, {210, 190}));
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // The id is read back from the touch, since it need not equal the 3 given to the queued event.
    const int finger = Input::GetTouch(0).fingerId;
    // The mouse is still at (900, 500), off the panel, so the answer without an id has to come
    // from the touch.
    EXPECT_TRUE(system->IsPointerOverGameObject());
    EXPECT_TRUE(system->IsPointerOverGameObject(finger));
    EXPECT_FALSE(system->IsPointerOverGameObject(finger + 1));
}

TEST_F(EventSystemTest, ClickReachesTheButtonUnderTheTextLabel) {
    GameObject* buttonObject = Box("button", {400, 300}, {160, 60});
    auto* button = buttonObject->AddComponent<Button>();
    GameObject* label = GameObject::CreateWith<RectTransform>("label");
    // As a child, the label is drawn over the button's image. The tap must still reach the Button
    // on the parent, and it is the button object that becomes selected, not the label.
    label->transform().SetParent(&buttonObject->transform(), false);
    label->AddComponent<Text>()->text = "Play";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system->currentSelectedGameObject(), buttonObject) << "a pressed button becomes selected";

    Tap({1000, 600});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr) << "a press elsewhere clears the selection";
}

TEST_F(EventSystemTest, ReleasingAwayFromTheButtonIsNoClick) {
    auto* button = Box("button", {400, 300}, {160, 60})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button spans x 320 to 480. A release at 700 is outside and gives no click; a release at
    // 420 is inside and gives one.
    Drag({400, 300}, {700, 300}, 3);
    EXPECT_EQ(clicks, 0);
    Drag({400, 300}, {420, 300}, 3);
    EXPECT_EQ(clicks, 1) << "moving within the button still clicks";
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheButtonPressedInIt) {
    GameObject* view = Box("view", {640, 360}, {400, 400});
    view->AddComponent<RectMask2D>();
    GameObject* content = Box("content", {640, 360}, {400, 1000}, view);
    content->GetComponent<Image>()->raycastTarget = false;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    // Without limits on the movement, the content can follow the finger by the full distance,
    // which the check for 100 units relies on.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    auto* button = Box("button", {640, 360}, {200, 80}, content)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    const float before = static_cast<RectTransform&>(content->transform()).anchoredPosition().y;
    // The last argument leaves the finger down, so the button can be checked in the middle of the
    // drag. The FingerUp queued below ends it.
    Drag({640, 360}, {640, 460}, 5, false);
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_NEAR(static_cast<RectTransform&>(content->transform()).anchoredPosition().y - before, 100.0f, 0.5f)
        << "the content follows the finger";
    Input::QueueEvent(InputEvent::Finger(InputEvent::Type::FingerUp, 7, {640, 460}));
    RunFrames(1);
    // The button has moved along with the content and now spans y 420 to 500, so the release at
    // 460 is still over it. The missing click therefore comes from the cancelled press, not from
    // releasing elsewhere.
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TheCameraPanOfTheRightButtonDoesNotPressTheUi) {
    auto* button = Box("button", {400, 300}, {160, 60})->AddComponent<Button>();
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, {400, 300}));
    // The last argument picks the right mouse button. The pointer is over the UI button at that
    // time, so only the choice of mouse button keeps it from being pressed.
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseDown, {400, 300}, 1));
    RunFrames(2);
    EXPECT_FALSE(button->isPointerDown());
}

}  // namespace
}  // namespace engine
