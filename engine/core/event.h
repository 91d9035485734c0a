#pragma once

// Event<Args...>: listeners called in the order they were added. A call works on the list
// as it was when the call began: listeners added meanwhile wait for the next call, and a
// listener removed meanwhile is still called this once. An error raised by a listener
// ends the call and passes to the caller.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/snapshot_list.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        if (!listener)
            throw ArgumentAbsentError("An event listener must not be empty.", "listener");
        ListenerId id = next_id_++;
        listeners_.edit().push_back({id, std::move(listener)});
        return id;
    }

    // Removes one listener; false when it was not (or no longer) there.
    bool remove(ListenerId id) {
        if (listeners_.empty()) return false;
        auto& items = listeners_.edit();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->id == id) {
                items.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        auto snapshot = listeners_.snapshot();
        if (!snapshot) return;
        for (const Entry& entry : *snapshot)
            entry.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    SnapshotList<Entry> listeners_;
    ListenerId next_id_ = 1;
};

}  // namespace engine
