#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorController::AddState(AnimatorState state) {
    auto same = std::find_if(states_.begin(), states_.end(),
                             [&](const AnimatorState& s) { return s.name == state.name; });
    if (same != states_.end()) {
        *same = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states_) {
        if (state.name == stateName) return &state;
    }
    return nullptr;
}

void Animator::AddState(std::string stateName, float length, bool loop) {
    if (!controller) controller = std::make_shared<AnimatorController>();
    controller->AddState(AnimatorState{std::move(stateName), length, loop, 1.0f});
}

bool Animator::HasState(std::string_view stateName) const {
    if (!controller || controller->states().empty()) return true;
    return controller->FindState(stateName) != nullptr;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    return Enter(stateName, normalizedTime, 0.0f);
}

bool Animator::CrossFade(std::string_view stateName, float transitionDuration, float normalizedTime) {
    return Enter(stateName, normalizedTime, std::max(transitionDuration, 0.0f));
}

bool Animator::Enter(std::string_view stateName, float normalizedTime, float transitionDuration) {
    if (!HasState(stateName)) {
        Log::Warning("Animator: no state '" + std::string(stateName) + "' on '" + gameObject().name + "'");
        return false;
    }
    previous_ = transitionDuration > 0.0f ? current_ : std::string();
    current_ = std::string(stateName);
    normalizedTime_ = normalizedTime;
    transitionLeft_ = transitionDuration;
    ++playCount_;
    return true;
}

float Animator::StateLength(const std::string& stateName, bool& loop, float& stateSpeed) const {
    const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
    loop = state ? state->loop : true;
    stateSpeed = state ? state->speed : 1.0f;
    return state ? state->length : 1.0f;
}

void Animator::Start() {
    if (!current_.empty() || !controller) return;
    if (const AnimatorState* first = controller->defaultState()) {
        current_ = first->name;
        normalizedTime_ = 0.0f;
    }
}

void Animator::Update() {
    if (current_.empty()) return;
    const float delta = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    bool loop = true;
    float stateSpeed = 1.0f;
    const float length = StateLength(current_, loop, stateSpeed);
    const float passes = length > 0.0f ? delta * stateSpeed / length : 1.0f;
    if (transitionLeft_ > 0.0f) {
        transitionLeft_ -= passes;
        if (transitionLeft_ <= 0.0f) {
            transitionLeft_ = 0.0f;
            previous_.clear();
        }
    }
    normalizedTime_ += passes;
    if (!loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
}

}  // namespace engine
