#pragma once

// SnapshotList<T>: a list that is read through cheap snapshots and copied only when it is
// changed while a snapshot is held. Listener lists use it so that a call in progress keeps
// calling the list it started with, whatever its listeners add or remove.

#include <memory>
#include <vector>

namespace engine {

template <class T>
class SnapshotList {
public:
    using Snapshot = std::shared_ptr<const std::vector<T>>;

    // The current items; stays unchanged while held. Costs a reference count, no copy.
    Snapshot snapshot() const { return items_; }

    // The items, for changing. Copies them first if a snapshot still holds them.
    std::vector<T>& edit() {
        if (!items_) {
            items_ = std::make_shared<std::vector<T>>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<std::vector<T>>(*items_);
        }
        return *items_;
    }

    const std::vector<T>& items() const {
        static const std::vector<T> empty;
        return items_ ? *items_ : empty;
    }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    void clear() { items_.reset(); }

private:
    std::shared_ptr<std::vector<T>> items_;
};

}  // namespace engine
