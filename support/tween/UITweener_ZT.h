#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Tween.h"
#include "support/tween/AnimationOrTween_ZT.h"

namespace support {

class UITweener_ZT;

// A component that takes the tweeners' finished messages: the tweener's callWhenFinished names the
// message, and every receiver on its eventReceiver object is offered it.
class ITweenMessageReceiver_ZT {
public:
    virtual ~ITweenMessageReceiver_ZT() = default;
    // `tween` is the tweener that finished (also UITweener_ZT::current while this runs).
    virtual void OnTweenMessage(std::string_view message, UITweener_ZT& tween) = 0;
};

// The overlay's tweener: an engine tween (same clock, same settings: method, style, animationCurve,
// ignoreTimeScale [true], delay, duration [1], steeperCurves) plus a group number and a finished message.
class UITweener_ZT : public engine::Tween {
public:
    using Method = engine::TweenMethod;
    using Style = engine::TweenStyle;

    // Begin prefers tweeners of group 0.
    int tweenGroup = 0;
    // Receives the message named callWhenFinished when a Once run ends; nothing is sent unless both are set.
    engine::Ref<engine::GameObject> eventReceiver;
    std::string callWhenFinished;

    // The tweener whose finished message is being sent, else null.
    static UITweener_ZT* current;

    AnimationOrTween_ZT::Direction direction() const {
        return amountPerDelta() < 0.0f ? AnimationOrTween_ZT::Direction::Reverse
                                       : AnimationOrTween_ZT::Direction::Forward;
    }
    void Play() { Tween::Play(true); }
    using Tween::Play;
    void SetForward() { SetDirection(true); }
    void SetReverse() { SetDirection(false); }

    // Takes the T on `go`, or, when that one belongs to another group, the first T of group 0; adds a T
    // when there is none. Sets it up for a fresh forward Once run over `duration` from factor 0 with the
    // identity curve and no finished message, enables it and returns it.
    template <class T>
    static T* Begin(engine::GameObject& go, float duration);

    // The start-up step: one Update when the component starts.
    void Start() override { Update(); }

protected:
    void OnFinished() override;
};

template <class T>
T* UITweener_ZT::Begin(engine::GameObject& go, float duration) {
    static_assert(std::is_base_of_v<UITweener_ZT, T>);
    T* comp = go.GetComponent<T>();
    if (comp != nullptr && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* candidate : go.GetComponents<T>()) {
            if (candidate->tweenGroup == 0) {
                comp = candidate;
                break;
            }
        }
    }
    if (comp == nullptr) {
        comp = go.AddComponent<T>();
        if (comp == nullptr) return nullptr;
    }
    comp->Restart(duration);
    comp->eventReceiver.reset();
    comp->callWhenFinished.clear();
    comp->SetEnabled(true);
    return comp;
}

}  // namespace support
