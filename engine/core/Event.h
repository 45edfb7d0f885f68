#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A list of callbacks called when something happens (a click, a new value, a scene loaded). A scene object
// listens in one of two ways, both tied to an owner so that the call is dropped once the owner is destroyed:
//
//   Bind(button->onClick, manager, &GameManager::StepForward_OnClick);       // one method of the target
//   button->onClick.AddListener(manager, [manager] { manager->Open(2); });   // anything else
//
// Listeners added or removed while the list is being invoked take effect from the next Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    // Calls `listener` while `owner` lives. Returns an id for RemoveListener; an empty function or an
    // owner that is already gone adds nothing (id 0).
    ListenerId AddListener(Ref<Object> owner, Listener listener) {
        if (!listener || !owner) return 0;
        listeners_.push_back(Entry{++lastId_, true, owner, std::move(listener)});
        return lastId_;
    }
    // A listener that belongs to no scene object: the host, a static service (it captures nothing that can
    // be destroyed). Returns an id for RemoveListener; an empty function is ignored (id 0).
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back(Entry{++lastId_, false, {}, std::move(listener)});
        return lastId_;
    }
    // Harmless for an id that is not (or no longer) in the list.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Listeners whose owner is gone no longer count.
    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const Entry& entry : listeners_) count += entry.Alive() ? 1 : 0;
        return count;
    }

    // Calls every listener in the order they were added, skipping (and forgetting) those whose owner is
    // gone, also when an earlier listener of the same call destroyed it.
    void Invoke(Args... args) const {
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.Alive(); });
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (entry.Alive()) entry.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        bool owned;
        Ref<Object> owner;
        Listener listener;
        bool Alive() const { return !owned || owner.get() != nullptr; }
    };
    // Invoke tidies dead entries away, which changes nothing a caller can see.
    mutable std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

// Calls `method` on `target` while the target lives. The method takes the event's arguments or none (a
// submitted text can press a button's handler). Returns an id for RemoveListener; a null target adds
// nothing (id 0).
template <class T, class Method, class... Args>
typename Event<Args...>::ListenerId Bind(Event<Args...>& event, T* target, Method method) {
    static_assert(std::is_base_of_v<Object, T>, "a bound target is a scene object");
    if (target == nullptr) return 0;
    if constexpr (std::is_invocable_v<Method, T*, Args...>) {
        return event.AddListener(target, [target, method](Args... args) { (target->*method)(args...); });
    } else {
        static_assert(std::is_invocable_v<Method, T*>, "the method takes the event's arguments or none");
        return event.AddListener(target, [target, method](Args...) { (target->*method)(); });
    }
}

}  // namespace engine
