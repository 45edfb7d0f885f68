/*
 * Drives buttons, toggles and toggle groups with simulated pointer input and direct calls, then
 * checks the resulting selection state, tint and listener calls. Most tests follow one path: build
 * a control on the fixture's canvas, queue input or tap, let frames run, then read the control
 * back. Hover and press show up only after RunFrames, while a direct setter such as
 * SetInteractable changes the state at once.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

class ControlsTest : public testing::UiFixture {
protected:
    // Gives the image a colour other than white, so a test can tell the image's own colour from
    // the tint laid over it. The zero fade duration makes each tint arrive in full, which lets the
    // tests compare exact colours without waiting.
    Button* MakeButton(Vector2 at) {
        GameObject* object = Box("button", at, {160, 60});
        object->GetComponent<Image>()->color = Color(0.5f, 0.5f, 1.0f, 1.0f);
        auto* b = object->AddComponent<Button>([](Button& button) {
            button.colors.fadeDuration = 0.0f;
            button.colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
            button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
            button.colors.selectedColor = Color(0.8f, 0.8f, 0.8f, 1.0f);
            button.colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
        });
        return b;
    }
    static Color TintOf(Selectable& s) { return s.GetComponent<Image>()->stateTint; }
};

TEST_F(ControlsTest, ButtonStatesShowAsTintsAndLeaveTheColourAlone) {
    Button* button = MakeButton({400, 300});
    using S = Selectable::SelectionState;
    EXPECT_EQ(button->currentSelectionState(), S::Normal);
    EXPECT_EQ(TintOf(*button), Color::white);

    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, {400, 300}));
    RunFrames(1);
    EXPECT_EQ(button->currentSelectionState(), S::Highlighted);
    EXPECT_EQ(TintOf(*button), Color(0.9f, 0.9f, 0.9f, 1.0f));

    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseDown, {400, 300}));
    RunFrames(1);
    EXPECT_EQ(button->currentSelectionState(), S::Pressed);
    EXPECT_EQ(TintOf(*button), Color(0.5f, 0.5f, 0.5f, 1.0f));

    // The release comes while the mouse is still over the button, and the move away follows. With
    // the pointer gone the button is no longer highlighted, and the selection gained by the press
    // shows instead.
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseUp, {400, 300}));
    Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, {1000, 600}));
    RunFrames(2);
    EXPECT_EQ(button->currentSelectionState(), S::Selected);

    button->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), S::Disabled);
    EXPECT_EQ(TintOf(*button), Color(0.3f, 0.3f, 0.3f, 0.5f));
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr) << "a disabled control gives up the selection";
    EXPECT_EQ(button->GetComponent<Image>()->color, Color(0.5f, 0.5f, 1.0f, 1.0f));
}

TEST_F(ControlsTest, TintsFadeOverTheFadeDuration) {
    Button* button = MakeButton({400, 300});
    // Two frames of 0.05 s make up the 0.1 s fade. After the first the tint is halfway, (0.65,
    // 0.65, 0.65, 0.75), and after the second it has reached the disabled colour. Before any frame
    // runs it is still white, although the state has already changed.
    button->colors.fadeDuration = 0.1f;
    SetFrameStep(0.05);
    button->SetInteractable(false);
    EXPECT_EQ(TintOf(*button), Color::white);
    RunFrames(1);
    EXPECT_EQ(TintOf(*button), Color::Lerp(Color::white, Color(0.3f, 0.3f, 0.3f, 0.5f), 0.5f));
    RunFrames(1);
    EXPECT_EQ(TintOf(*button), Color(0.3f, 0.3f, 0.3f, 0.5f));
}

TEST_F(ControlsTest, ClickListenersRunInOrderAndOnlyWhileInteractable) {
    Button* button = MakeButton({400, 300});
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    const auto second = button->onClick.AddListener([&] { calls.push_back(2); });
    Tap({400, 300});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    button->onClick.RemoveListener(second);
    button->SetInteractable(false);
    Tap({400, 300});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    button->SetInteractable(true);
    // The button's own flag is on again here, so the Disabled state below can come only from the
    // group on the canvas above it.
    CanvasGroup* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({400, 300});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "a group above makes it non-interactable";

    group->interactable = true;
    // Press runs the click listeners without any pointer input. Only 1 is appended, because the
    // second listener was removed earlier.
    button->Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST_F(ControlsTest, AListenerMayRemoveItselfWhileTheClickRuns) {
    Button* button = MakeButton({400, 300});
    int first = 0, second = 0;
    // Declared before the listener, because the lambda captures it by reference and reads it when
    // the click runs, after AddListener has returned the value.
    UIEvent<>::ListenerId id = 0;
    id = button->onClick.AddListener([&] {
        ++first;
        button->onClick.RemoveListener(id);
    });
    button->onClick.AddListener([&] { ++second; });
    // The first press calls both listeners, even though the first one changes the list while it is
    // being run. The second press finds only the other listener, which gives counts of 1 and 2.
    button->Press();
    button->Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsChanges) {
    GameObject* object = Box("toggle", {300, 300}, {60, 60});
    GameObject* mark = Box("mark", {300, 300}, {40, 40}, object);
    auto* toggle = object->AddComponent<Toggle>(
        [&](Toggle& t) { t.graphic = Ref<Graphic>(mark->GetComponent<Image>()); });
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(toggle->isOn());

    Tap({300, 300});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->GetComponent<Image>()->enabled());
    // The toggle is already off, so this set changes nothing and calls no listener. The silent set
    // after it does change the value and shows the mark again, but is not reported either.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->GetComponent<Image>()->enabled());
    toggle->SetInteractable(false);
    Tap({300, 300});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false}))
        << "no call for an unchanged or silent set, nor a disabled click";
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    GameObject* holder = GameObject::Create("group");
    auto* group = holder->AddComponent<ToggleGroup>();
    Toggle* a = Box("a", {100, 100}, {50, 50})->AddComponent<Toggle>();
    Toggle* b = Box("b", {200, 100}, {50, 50})->AddComponent<Toggle>();
    // Toggles start on, so b is turned off before it joins; otherwise the group would receive two
    // that are on.
    b->SetIsOn(false);
    a->SetGroup(group);
    b->SetGroup(group);
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    // Tapping the toggle that is on would normally turn it off. The group refuses while
    // allowSwitchOff is false, and the same tap works once it is true.
    Tap({200, 100});
    EXPECT_TRUE(b->isOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    Tap({200, 100});
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace engine
