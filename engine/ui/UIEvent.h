#pragma once

#include "engine/core/Event.h"

namespace engine {

// What a control calls when something happens to it (a click, a new value). Bind it to a method of its
// target, `Bind(button->onClick, this, &Chooser::Play_OnClick)`, or add a listener with its owner,
// `button->onClick.AddListener(this, [this] { ... })`: either call is dropped once the owner is destroyed.
template <class... Args>
using UIEvent = Event<Args...>;

}  // namespace engine
