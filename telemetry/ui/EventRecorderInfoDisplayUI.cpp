/*
 * Shows the version line, swaps it for the full settings text after a long press, and keeps the id
 * line current. Pointer down and up only record whether a press is held; Update adds up the time
 * and opens the full text, and a later click closes it. Each Text and button reference is tested
 * before use, so a partly wired display still runs.
 */
#include "telemetry/ui/EventRecorderInfoDisplayUI.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/runtime/EventRecorderSettings.h"
#include "telemetry/ui/EventRecorderLogPanel.h"

namespace telemetry {

void EventRecorderInfoDisplayUI::Awake() {
    const auto settings = EventRecorderSettingsSO::GetInstance();
    // With no settings at hand the display stays visible.
    if (settings && settings->buildUseCase == BuildUseCase::AppStore) gameObject().SetActive(false);
}

void EventRecorderInfoDisplayUI::Start() {
    // The starting scene joins the list before the first RefreshIdLine, which searches it;
    // otherwise the button would stay hidden here unless the scene was already listed.
    scenesSessionIdCanBeGenerated.push_back(engine::SceneManager::GetActiveScene().name());
    RefreshIdLine();
    engine::SceneManager::sceneLoaded().AddListener(this, [this](engine::Scene&) { RefreshIdLine(); });
    HideFullInfo();
}

void EventRecorderInfoDisplayUI::Update() {
    if (!_pressed || _infoShown) return;
    _pressedTime += engine::Time::unscaledDeltaTime();
    // With pressTime 1.5 and frames of 0.5 s the sum goes 0.5, 1.0, 1.5, so the third frame opens
    // the text.
    if (_pressedTime >= pressTime) ShowFullInfo();
}

void EventRecorderInfoDisplayUI::OnPointerDown(engine::PointerEventData&) {
    _pressed = true;
}

void EventRecorderInfoDisplayUI::OnPointerUp(engine::PointerEventData&) {
    _pressed = false;
}

void EventRecorderInfoDisplayUI::OnPointerClick(engine::PointerEventData&) {
    // Needs OnPointerUp to have run first: while _pressed is still set the full text stays.
    if (_infoShown && !_pressed) HideFullInfo();
}

void EventRecorderInfoDisplayUI::RefreshIdLine() {
    const auto settings = EventRecorderSettingsSO::Peek();
    // Missing settings count as Session mode.
    const bool device = settings && settings->eventIdMode == EventIdMode::Device;
    if (auto* text = currentIdUI.get())
        text->text = (device ? "[Device] " : "[Session] ") + EventRecorderId::GetCurrentId().ToString();
    if (auto* button = generateNewSessionIdButton.get()) {
        const std::string scene = engine::SceneManager::GetActiveScene().name();
        const auto& scenes = scenesSessionIdCanBeGenerated;
        button->SetActive(!device && std::find(scenes.begin(), scenes.end(), scene) != scenes.end());
    }
}

void EventRecorderInfoDisplayUI::HideFullInfo() {
    const auto settings = EventRecorderSettingsSO::Peek();
    if (auto* text = infoDisplayUI.get()) text->text = "v" + (settings ? settings->applicationVersion : "");
    if (auto* button = openEventLogButton.get()) button->SetActive(false);
    _infoShown = false;
    // Without this reset the old sum would still be at pressTime, and the next press would open
    // the text on its first frame.
    _pressedTime = 0.0f;
}

void EventRecorderInfoDisplayUI::ShowFullInfo() {
    const auto settings = EventRecorderSettingsSO::Peek();
    if (auto* text = infoDisplayUI.get()) text->text = settings ? settings->GetInfoStringWithNewlines() : "";
    if (auto* button = openEventLogButton.get()) button->SetActive(settings && settings->showRuntimeLog);
    _infoShown = true;
}

void EventRecorderInfoDisplayUI::OnGenNewSessionIdPressed() {
    EventRecorderId::GenerateNewSessionId();
    RefreshIdLine();
}

void EventRecorderInfoDisplayUI::ToggleRuntimeLog() {
    const auto settings = EventRecorderSettingsSO::Peek();
    if (!settings || !settings->showRuntimeLog) return;
    if (auto* panel = EventRecorderLogPanel::Instance()) panel->ToggleRuntimeLog();
}

}  // namespace telemetry
