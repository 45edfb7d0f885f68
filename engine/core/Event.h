#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A list of callbacks called when something happens (a click, a new value, a scene loaded). A listener
// added with an owner lives only as long as its owner: once the owner is destroyed the call is dropped,
// so a binding that captures its owner never outlives it. Listeners added or removed while the list is
// being invoked take effect from the next Invoke.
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
    // A listener that belongs to no scene object (it captures nothing that can be destroyed). Returns an
    // id for RemoveListener; an empty function is ignored (id 0).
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

}  // namespace engine
