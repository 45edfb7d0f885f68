/*
 * Show records the wanted state and switches input at once, while Update moves the group's alpha
 * toward that state frame by frame and turns the content off only after a full fade-out.
 */
#include "scenes/playlevel/ShowHide.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace scenes::playlevel {

void ShowHide::Show(bool shown) {
    _shown = shown;
    if (content && shown) content->SetActive(true);
    if (group) {
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

void ShowHide::Update() {
    if (!group) return;
    const float target = _shown ? 1.0f : 0.0f;
    // With a duration of 0.25 s and a frame of 0.05 s the step is 0.2, so a full fade takes five
    // frames; a zero or negative duration finishes in one.
    const float step = duration > 0.0f ? engine::Time::unscaledDeltaTime() / duration : 1.0f;
    float& alpha = group->alpha;
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    if (!_shown && alpha <= 0.0f && content && content->activeSelf()) content->SetActive(false);
}

void ShowHide::AddStates(engine::Animator& animator, ShowHide& panel, const char* showState,
                         const char* hideState) {
    const engine::Ref<ShowHide> target = &panel;
    animator.AddCallbackState(hideState, [target](engine::Animator&) {
        if (target) target->Show(false);
    });
    animator.AddCallbackState(showState, [target](engine::Animator&) {
        if (target) target->Show(true);
    });
}

}  // namespace scenes::playlevel
