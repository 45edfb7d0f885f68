#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Animator;

// One named state of an animation controller: how long one pass lasts, whether it repeats, and what it
// shows. A state with frames shows them one after another on the animator's renderer (sprite frames on a
// SpriteRenderer, texture frames as a MeshRenderer's main texture), one pass lasting frames / frameRate
// seconds. `onEnter` is called each time the state is entered (Play, CrossFade, or as the default state
// on Start), for states that show something other than frames.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    std::vector<std::shared_ptr<Sprite>> spriteFrames = {};
    std::vector<std::shared_ptr<Texture2D>> textureFrames = {};
    // Frames per second; with frames and a positive rate it decides the length.
    float frameRate = 0.0f;
    std::function<void(Animator&)> onEnter = {};

    std::size_t frameCount() const { return std::max(spriteFrames.size(), textureFrames.size()); }
    // The length of one pass: frames / frameRate for a frame state, else `length`.
    float passLength() const;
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

    // Where frame states show their frames. Empty: the first SpriteRenderer or MeshRenderer on this
    // object or its children, looked up when a frame is to be shown.
    Ref<Renderer> display;

    // Adds a state to this animator's controller, making one when there is none. Note that the
    // controller may be shared with other animators.
    void AddState(std::string stateName, float length = 1.0f, bool loop = true);
    // A state that plays a frame set at `frameRate` frames per second.
    void AddFrameState(std::string stateName, std::vector<std::shared_ptr<Sprite>> frames, float frameRate,
                       bool loop = true);
    void AddFrameState(std::string stateName, std::vector<std::shared_ptr<Texture2D>> frames, float frameRate,
                       bool loop = true);
    // A state that calls `onEnter` whenever it is entered.
    void AddCallbackState(std::string stateName, std::function<void(Animator&)> onEnter, float length = 1.0f,
                          bool loop = true);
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
    // The frame of the current state to show, or -1 when the state has no frames.
    int frameIndex() const { return frameIndex_; }

    void Start() override;
    void Update() override;

private:
    bool Enter(std::string_view stateName, float normalizedTime, float transitionDuration);
    const AnimatorState* CurrentState() const;
    // Shows the current state's frame for the normalized time, when it changed.
    void ShowFrame();
    // Enters the current state: its callback and first frame.
    void Entered();

    std::string current_;
    std::string previous_;
    float normalizedTime_ = 0.0f;
    float transitionLeft_ = 0.0f;
    int playCount_ = 0;
    int frameIndex_ = -1;
    // The frame last put on the display (-1: none yet in this state).
    int shownIndex_ = -1;
};

}  // namespace engine
