#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace telemetry {

// A tester's corner display: the version and the current telemetry user id; a long press shows the
// library's settings; in Session mode it can start a new session id; it opens the on-screen log.
class EventRecorderInfoDisplayUI : public engine::Component,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler,
                                   public engine::IPointerClickHandler {
public:
    std::vector<std::string> scenesSessionIdCanBeGenerated;
    engine::Ref<engine::Text> infoDisplayUI;
    engine::Ref<engine::Text> currentIdUI;
    float pressTime = 1.5f;
    engine::Ref<engine::GameObject> generateNewSessionIdButton;
    engine::Ref<engine::GameObject> openEventLogButton;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

    void OnGenNewSessionIdPressed();
    void ToggleRuntimeLog();

    void RefreshIdLine();
    void HideFullInfo();
    void ShowFullInfo();
    bool infoShown() const { return _infoShown; }

private:
    bool _pressed = false;
    bool _infoShown = false;
    float _pressedTime = 0.0f;
};

}  // namespace telemetry
