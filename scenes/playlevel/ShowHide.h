#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Animator;
}

namespace scenes::playlevel {

// Fades a canvas group in or out over real time; shown, it takes touches, hidden it lets them through
// and (when it has one) deactivates its content so its controls cannot be found or pressed.
class ShowHide : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::GameObject> content;
    float duration = 0.25f;

    void Show(bool shown);
    bool shown() const { return _shown; }

    void Update() override;

    // Animator states that show and hide this panel: `hideState` (added first, so it is the state the
    // animator starts in) and `showState`.
    static void AddStates(engine::Animator& animator, ShowHide& panel, const char* showState = "Show",
                          const char* hideState = "Hide");

private:
    bool _shown = false;
};

}  // namespace scenes::playlevel
