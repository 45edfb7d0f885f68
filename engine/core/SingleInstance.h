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
// Makes `self` the instance of `type` unless another live one is (false, nothing changed).
bool ClaimSingleInstance(std::type_index type, Component& self);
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

// The same lookup for a shared object that lives with its scene (the gateway, the overlay's texts, the ad
// manager, the parent gate): `self` becomes the instance SingleInstance<T>() answers, unless another live
// instance holds that place. False then, and nothing changes: the caller decides what its copy does.
//
//   void ParentGate::Awake() { engine::ClaimSingleInstance(*this); }
template <class T>
bool ClaimSingleInstance(T& self) {
    return detail::ClaimSingleInstance(typeid(T), self);
}

// The instance of T kept or claimed above, or nullptr when there is none (none made yet, or it was
// destroyed or is queued to be). Each runtime starts with none.
template <class T>
T* SingleInstance() {
    return static_cast<T*>(detail::SingleInstanceOf(typeid(T)));
}

}  // namespace engine
