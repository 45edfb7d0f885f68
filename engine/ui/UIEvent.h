#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks a control calls when something happens to it (a click, a new value). Listeners
// added or removed while the list is being invoked take effect from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    // Returns an id for RemoveListener. An empty function is ignored (id 0).
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back(Entry{++lastId_, std::move(listener)});
        return lastId_;
    }
    // Harmless for an id that is not (or no longer) in the list.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener in the order they were added.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
