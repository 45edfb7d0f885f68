#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/widgets/Panels.h"

namespace Corvane::Zentrio {

// Lets a panel take touches exactly while it is showing: a panel fading out no longer swallows the tap
// meant for what lies under it.
class PanelTouches : public engine::Component {
public:
    engine::Ref<SimplePanel> panel;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void LateUpdate() override {
        const SimplePanel* shown = panel.get();
        engine::CanvasGroup* group = canvasGroup.get();
        if (shown == nullptr || group == nullptr) return;
        group->blocksRaycasts = shown->showing;
        group->interactable = shown->showing;
    }
};

}  // namespace Corvane::Zentrio
