#pragma once

#include <typeindex>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
// The survivor of each component type, or null.
Component* SingleInstanceOf(std::type_index type);
// Keeps `self` as the survivor of `type` (true), or destroys the object of a later copy (false).
bool KeepSingleInstance(std::type_index type, Component& self);
}  // namespace detail

// The rule of the game's shared objects (music player, sound player, telemetry manager, account overlay):
// the first instance survives scene changes, and a later copy (a scene that makes its own) destroys
// itself. Call from Awake, before anything else:
//
//   void MusicPlayer::Awake() {
//       if (!engine::KeepSingleInstance(*this)) return;
//       ...
//   }
//
// True for the survivor, whose root object is then kept across scene loads. False for a later copy: its
// root object is destroyed at the end of the frame, so the caller returns at once.
template <class T>
bool KeepSingleInstance(T& self) {
    return detail::KeepSingleInstance(typeid(T), self);
}

// The surviving instance of T, or nullptr when there is none (none made yet, or it was destroyed).
template <class T>
T* SingleInstance() {
    return static_cast<T*>(detail::SingleInstanceOf(typeid(T)));
}

}  // namespace engine
