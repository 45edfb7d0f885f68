#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// One named state of an animation controller: how long one pass of its clip lasts and whether it
// repeats. The clip itself is the drawing side's business.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
};

// The named states an object template's animators share.
class AnimatorController {
public:
    std::string name;

    // Adds a state, or replaces the one of the same name. The first state added is the default.
    void AddState(AnimatorState state);
    const AnimatorState* FindState(std::string_view stateName) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    // The first state, or null without states.
    const AnimatorState* defaultState() const { return states_.empty() ? nullptr : &states_.front(); }

private:
    std::vector<AnimatorState> states_;
};

// Plays the named states of its controller: one current state at a time, advanced by game time (or real
// time with useUnscaledTime) times `speed`.
//
// A state name the controller does not know is logged and ignored. An animator without states (no
// controller, or an empty one) takes any name as a looping one-second state, so objects whose
// animation is not authored yet still report what they were asked to play.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    // Adds a state to this animator's controller, making one when there is none. Note that the
    // controller may be shared with other animators.
    void AddState(std::string stateName, float length = 1.0f, bool loop = true);
    bool HasState(std::string_view stateName) const;

    // Switches to the state and starts it at `normalizedTime` (0 = the beginning), also when it is the
    // current state already. Returns false, changing nothing, for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Like Play, blending from the present state over `transitionDuration` (a fraction of the new
    // state's length). The new state is the current one at once; the old one is the previous state
    // until the blend ends.
    bool CrossFade(std::string_view stateName, float transitionDuration, float normalizedTime = 0.0f);

    // Empty until a state has been played (the controller's default state is entered on Start).
    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view stateName) const { return current_ == stateName; }
    // Passes of the current state so far: 0.5 is half way through the first; a state that does not
    // loop stops at 1.
    float normalizedTime() const { return normalizedTime_; }
    bool IsInTransition() const { return transitionLeft_ > 0.0f; }
    // The state being blended out during a cross-fade, else empty.
    const std::string& previousStateName() const { return previous_; }
    // Accepted Play and CrossFade calls so far.
    int playCount() const { return playCount_; }

    void Start() override;
    void Update() override;

private:
    bool Enter(std::string_view stateName, float normalizedTime, float transitionDuration);
    float StateLength(const std::string& stateName, bool& loop, float& stateSpeed) const;

    std::string current_;
    std::string previous_;
    float normalizedTime_ = 0.0f;
    float transitionLeft_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace engine
