#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// Lets code that holds plain pointers (the puzzle simulation's counterpart pointers) reach scene
// components safely. Each adapter is a small object implementing the outside interface by forwarding to
// a component through a Ref; the holder owns the adapters for as long as the outside code lives, so its
// pointers never dangle, and a call to a component that has been destroyed does nothing.
//
//   class RockAdapter final : public IGameWorldThing<RockState> {
//   public:
//       explicit RockAdapter(engine::Ref<RockView> view) : view_(view) {}
//       void InstantChange() override { engine::IfAlive(view_, [](RockView& v) { v.InstantChange(); }); }
//       ...
//   };
//   IGameWorldThing<RockState>* ConjureCounterpart(...) override { return adapters_.Make<RockAdapter>(view);
//   }
//
// One holder keeps adapters of any types.
class RefHolder {
public:
    // Makes an adapter and keeps it. The pointer is valid while the holder lives (or until Clear).
    template <class Adapter, class... Args>
    Adapter* Make(Args&&... args) {
        auto adapter = std::make_shared<Adapter>(std::forward<Args>(args)...);
        Adapter* raw = adapter.get();
        adapters_.push_back(std::move(adapter));
        return raw;
    }
    std::size_t size() const { return adapters_.size(); }
    // Invalidates every pointer handed out; only when the outside code holding them is gone.
    void Clear() { adapters_.clear(); }

private:
    std::vector<std::shared_ptr<void>> adapters_;
};

// Calls fn(target) when the Ref's target lives; answers whether it did.
template <class T, class Fn>
bool IfAlive(const Ref<T>& ref, Fn&& fn) {
    T* target = ref.get();
    if (target == nullptr) return false;
    std::forward<Fn>(fn)(*target);
    return true;
}

}  // namespace engine
