#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace support {

// Called once when a task ends: `manual` is true when it was stopped, false when its routine ran out.
using FinishedHandler = std::function<void(bool manual)>;

// The subscribers of a task's end. Copies share one list, so a handler added through any copy of a
// task is called when the task ends, whoever still holds it.
class FinishedEvent {
public:
    using Subscription = std::size_t;

    FinishedEvent() : list_(std::make_shared<List>()) {}

    Subscription Subscribe(FinishedHandler handler) {
        list_->entries.push_back({++list_->lastId, std::move(handler)});
        return list_->lastId;
    }
    Subscription operator+=(FinishedHandler handler) { return Subscribe(std::move(handler)); }
    void Unsubscribe(Subscription id) {
        std::erase_if(list_->entries, [id](const Entry& entry) { return entry.id == id; });
    }
    void operator-=(Subscription id) { Unsubscribe(id); }
    bool empty() const { return list_->entries.empty(); }

    // Calls the subscribers in the order they were added. A handler added meanwhile waits for the next
    // raise; one removed meanwhile is still called this time.
    void Raise(bool manual) const {
        const auto entries = list_->entries;
        for (const auto& entry : entries) {
            if (entry.handler) entry.handler(manual);
        }
    }

private:
    struct Entry {
        Subscription id;
        FinishedHandler handler;
    };
    struct List {
        std::vector<Entry> entries;
        Subscription lastId = 0;
    };
    std::shared_ptr<List> list_;
};

}  // namespace support
