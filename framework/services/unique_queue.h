#pragma once

// UniqueQueue: a queue that never holds the same item twice. A hash set answers the
// duplicate test of Add; a list keeps the order. Dequeue and Peek take the oldest item when
// the queue is first-in-first-out, the newest otherwise (the default).
//
// Add, Dequeue and Peek take constant time; Remove of an arbitrary item searches the list.
// Every item is admitted, null pointers too, and leaves like any other.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_set>
#include <utility>

#include "engine/core/errors.h"

namespace Patterns {

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class UniqueQueue {
public:
    explicit UniqueQueue(bool fifo = false) : mFifo(fifo) {}

    // False, changing nothing, when the item is present already.
    bool Add(const T& item) {
        if (!mSet.insert(item).second) return false;
        try {
            mQueue.push_back(item);
        } catch (...) {
            mSet.erase(item);
            throw;
        }
        return true;
    }

    // False when the item was not present.
    bool Remove(const T& item) {
        if (mSet.erase(item) == 0) return false;
        const Equal equal = mSet.key_eq();
        mQueue.erase(std::find_if(mQueue.begin(), mQueue.end(),
                                  [&](const T& queued) { return equal(queued, item); }));
        return true;
    }

    void Enqueue(const T& item) { Add(item); }

    // Raises InvalidOperationError on an empty queue.
    T Dequeue() {
        ThrowIfEmpty();
        T& front = mFifo ? mQueue.front() : mQueue.back();
        T item(std::move_if_noexcept(front));
        mSet.erase(item);
        if (mFifo)
            mQueue.pop_front();
        else
            mQueue.pop_back();
        return item;
    }

    // Raises InvalidOperationError on an empty queue.
    const T& Peek() const {
        ThrowIfEmpty();
        return mFifo ? mQueue.front() : mQueue.back();
    }

    void Clear() {
        mQueue.clear();
        mSet.clear();
    }

    bool Contains(const T& item) const { return mSet.contains(item); }
    std::size_t Count() const { return mSet.size(); }

private:
    void ThrowIfEmpty() const {
        if (mQueue.empty()) throw engine::InvalidOperationError("The queue is empty.");
    }

    std::unordered_set<T, Hash, Equal> mSet;
    std::list<T> mQueue;  // always the items of mSet, in the order they were added
    bool mFifo;
};

}  // namespace Patterns
