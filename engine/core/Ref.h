#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

// A generation-checked handle to an Object: get() returns the target while it lives and nullptr once it
// has been freed (by the end-of-frame Destroy flush, with its scene, or by DestroyImmediate). A Ref never
// dangles, so anything that outlives a frame holds one instead of a raw pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Implicit so a pointer can be stored as a Ref where a Ref is expected.
    Ref(T* target) {
        if (target != nullptr) {
            const Object* object = target;
            slot_ = object->refSlot();
            generation_ = object->refGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : slot_(other.slot_), generation_(other.generation_) {}

    // The target, or nullptr once it is gone.
    T* get() const { return static_cast<T*>(detail::ResolveObjectSlot(slot_, generation_)); }
    explicit operator bool() const { return get() != nullptr; }
    // Asserts that the target is alive.
    T* operator->() const {
        T* target = get();
        WUMPETS_ASSERT(target != nullptr);
        return target;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    // Same target identity (two empty Refs compare equal only if both never pointed anywhere).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

private:
    template <class U>
    friend class Ref;
    template <class U, class V>
    friend Ref<U> RefCast(const Ref<V>& ref);

    std::uint32_t slot_ = UINT32_MAX;
    std::uint32_t generation_ = 0;
};

// A Ref of a derived type when the target is one, otherwise an empty Ref.
template <class U, class V>
Ref<U> RefCast(const Ref<V>& ref) {
    Ref<U> result;
    if (dynamic_cast<U*>(ref.get()) != nullptr) {
        result.slot_ = ref.slot_;
        result.generation_ = ref.generation_;
    }
    return result;
}

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(ref.slot()) << 32) | ref.generation());
    }
};
