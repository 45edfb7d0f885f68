// The focus's cost per frame on a screen with many controls (a level chooser's worth and an overlay's):
// nothing while only touches are used, one look at the focused control per frame once a key is used, and
// a search through every control when a key moves the focus.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/backend/MakeHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kColumns = 12;
constexpr int kRows = 8;

void BuildScreen() {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            engine::GameObject* button = engine::GameObject::CreateWith<engine::RectTransform>("Button");
            button->transform().SetParent(&root->transform(), false);
            auto& rect = static_cast<engine::RectTransform&>(button->transform());
            rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            rect.SetSizeDelta({80.0f, 60.0f});
            rect.SetAnchoredPosition({60.0f + 100.0f * column, 60.0f + 80.0f * row});
            button->AddComponent<engine::Image>();
            button->AddComponent<engine::Button>();
            // A label on each, as the level buttons have.
            engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label");
            label->transform().SetParent(&button->transform(), false);
            label->AddComponent<engine::Image>()->raycastTarget = false;
        }
}

void Tab(engine::InputEvent::Type type) {
    engine::Input::QueueEvent(engine::InputEvent::Key(type, engine::KeyCode::Tab));
}

// 0: touch play, no key used; 1: a key used once, the focus kept; 2: Tab pressed every other frame.
void BM_FocusPerFrame(benchmark::State& state) {
    engine::Runtime runtime(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    const auto host = engine::MakeHost(runtime, engine::HostOptions::Headless());
    BuildScreen();
    runtime.RunFrame();
    const auto mode = state.range(0);
    if (mode >= 1) {
        Tab(engine::InputEvent::Type::KeyDown);
        Tab(engine::InputEvent::Type::KeyUp);
        for (int i = 0; i < 3; ++i) runtime.RunFrame();
    }
    bool down = false;
    for (auto _ : state) {
        if (mode == 2) {
            Tab(down ? engine::InputEvent::Type::KeyUp : engine::InputEvent::Type::KeyDown);
            down = !down;
        }
        runtime.RunFrame();
    }
    state.counters["controls"] = kColumns * kRows;
}
BENCHMARK(BM_FocusPerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
