/*
 * Moves an animator through its named states and puts their frames on a renderer. Play and
 * CrossFade go through Enter, which records the new state before Entered runs its callback and
 * shows its first frame; Start enters the default state when nothing was played before. Update
 * then advances normalizedTime_, counted in passes of the state rather than seconds, and ShowFrame
 * turns it into a frame index. The current state is kept by name and looked up again when needed,
 * so a state replaced in the controller takes effect at the next lookup.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

float AnimatorState::passLength() const {
    const std::size_t frames = frameCount();
    if (frames > 0 && frameRate > 0.0f) return static_cast<float>(frames) / frameRate;
    return length;
}

void AnimatorController::AddState(AnimatorState state) {
    auto same = std::find_if(states_.begin(), states_.end(),
                             [&](const AnimatorState& s) { return s.name == state.name; });
    // Replacing in place keeps the state's position, so the default state stays the first one.
    // Appending may move the vector's storage, so pointers from FindState must not be kept across
    // this call.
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

void Animator::AddFrameState(std::string stateName, std::vector<std::shared_ptr<Sprite>> frames,
                             float frameRate, bool loop) {
    if (!controller) controller = std::make_shared<AnimatorController>();
    // The length of 1 counts only when passLength cannot use the frames, that is with an empty set
    // or a rate of 0 or less.
    AnimatorState state{std::move(stateName), 1.0f, loop, 1.0f};
    state.spriteFrames = std::move(frames);
    state.frameRate = frameRate;
    controller->AddState(std::move(state));
}

void Animator::AddFrameState(std::string stateName, std::vector<std::shared_ptr<Texture2D>> frames,
                             float frameRate, bool loop) {
    if (!controller) controller = std::make_shared<AnimatorController>();
    AnimatorState state{std::move(stateName), 1.0f, loop, 1.0f};
    state.textureFrames = std::move(frames);
    state.frameRate = frameRate;
    controller->AddState(std::move(state));
}

void Animator::AddCallbackState(std::string stateName, std::function<void(Animator&)> onEnter, float length,
                                bool loop) {
    if (!controller) controller = std::make_shared<AnimatorController>();
    AnimatorState state{std::move(stateName), length, loop, 1.0f};
    state.onEnter = std::move(onEnter);
    controller->AddState(std::move(state));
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
    // Must run before current_ is overwritten. A cross-fade with nothing played yet leaves
    // previous_ empty, though the transition still counts down.
    previous_ = transitionDuration > 0.0f ? current_ : std::string();
    current_ = std::string(stateName);
    normalizedTime_ = normalizedTime;
    transitionLeft_ = transitionDuration;
    ++playCount_;
    Entered();
    return true;
}

const AnimatorState* Animator::CurrentState() const {
    return controller && !current_.empty() ? controller->FindState(current_) : nullptr;
}

void Animator::Entered() {
    frameIndex_ = -1;
    // Forces ShowFrame to apply the first frame even if its index equals the one the old state
    // showed last.
    shownIndex_ = -1;
    const AnimatorState* state = CurrentState();
    if (state == nullptr) return;
    // The callback may play another state; copy it so a replaced controller state cannot pull it away.
    if (state->onEnter) {
        const std::function<void(Animator&)> onEnter = state->onEnter;
        const std::string entered = current_;
        onEnter(*this);
        // The callback switched states, and that nested Enter has already shown the new state's
        // frame.
        if (current_ != entered) return;
    }
    ShowFrame();
}

void Animator::ShowFrame() {
    const AnimatorState* state = CurrentState();
    const int count = state != nullptr ? static_cast<int>(state->frameCount()) : 0;
    if (count == 0) {
        frameIndex_ = -1;
        return;
    }
    int index = static_cast<int>(std::floor(normalizedTime_ * static_cast<float>(count)));
    // With 4 frames, a normalized time of 1.25 gives index 5: a looping state shows frame 1,
    // others hold frame 3. Adding count before the second modulo handles negative times, since %
    // keeps the sign: -1 becomes 3.
    frameIndex_ = state->loop ? ((index % count) + count) % count : std::clamp(index, 0, count - 1);
    if (frameIndex_ == shownIndex_ && display) return;
    // Looked up until found: a state played from Awake may come before the renderer is added.
    if (!display) {
        if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) {
            display = sprite;
        } else if (auto* mesh = GetComponentInChildren<MeshRenderer>()) {
            display = mesh;
        }
    }
    Renderer* target = display.get();
    // Leaving before shownIndex_ is set makes the next Update try again to find a renderer.
    if (target == nullptr) return;
    shownIndex_ = frameIndex_;
    const auto at = static_cast<std::size_t>(frameIndex_);
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(target); sprite != nullptr) {
        // The frame count is the longer of the two lists, so the index may lie past the end of
        // this one; the renderer then keeps what it shows.
        if (at < state->spriteFrames.size()) sprite->sprite = state->spriteFrames[at];
    } else if (at < state->textureFrames.size()) {
        target->material()->SetMainTexture(state->textureFrames[at]);
    }
}

void Animator::Start() {
    // A state played before Start wins over the default. Entering the default here bypasses Enter,
    // so playCount_ does not change.
    if (!current_.empty() || !controller) return;
    if (const AnimatorState* first = controller->defaultState()) {
        current_ = first->name;
        normalizedTime_ = 0.0f;
        Entered();
    }
}

void Animator::Update() {
    if (current_.empty()) return;
    const float delta = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    const AnimatorState* state = CurrentState();
    const bool loop = state ? state->loop : true;
    const float stateSpeed = state ? state->speed : 1.0f;
    const float length = state ? state->passLength() : 1.0f;
    // Turns seconds into passes: 0.1 s of a 0.5 s state is 0.2 passes. A length of 0 or less
    // cannot be divided by and counts as one whole pass per update.
    const float passes = length > 0.0f ? delta * stateSpeed / length : 1.0f;
    if (transitionLeft_ > 0.0f) {
        // The transition is measured in passes of the new state, like normalizedTime_. At speed 1,
        // a cross-fade of 0.25 into a 2 s state ends after 0.5 s.
        transitionLeft_ -= passes;
        if (transitionLeft_ <= 0.0f) {
            transitionLeft_ = 0.0f;
            previous_.clear();
        }
    }
    normalizedTime_ += passes;
    if (!loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
    ShowFrame();
}

}  // namespace engine
