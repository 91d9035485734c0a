// UniqueQueue: the orders, the duplicate test and the empty queue.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "framework/services/unique_queue.h"

namespace {

using Patterns::UniqueQueue;

std::vector<std::string> Drain(UniqueQueue<std::string>& queue) {
    std::vector<std::string> out;
    while (queue.Count() > 0)
        out.push_back(queue.Dequeue());
    return out;
}

TEST(UniqueQueue, DequeuesOldestFirstOrNewestFirstAndDropsDuplicates) {
    struct Case {
        bool fifo;
        std::vector<std::string> order;
    } cases[] = {{true, {"A", "B", "C"}}, {false, {"C", "B", "A"}}};
    for (const Case& c : cases) {
        UniqueQueue<std::string> queue(c.fifo);
        for (const char* item : {"A", "B", "A", "C"})
            queue.Enqueue(item);
        EXPECT_EQ(queue.Count(), 3u);
        EXPECT_EQ(Drain(queue), c.order) << (c.fifo ? "fifo" : "lifo");
    }
    UniqueQueue<std::string> by_default;
    by_default.Add("A");
    by_default.Add("B");
    EXPECT_EQ(by_default.Peek(), "B") << "newest first unless asked";
}

TEST(UniqueQueue, AddingAPresentItemDoesNotMoveItButARemovedOneComesBackAtTheEnd) {
    UniqueQueue<std::string> queue(true);
    EXPECT_TRUE(queue.Add("A"));
    EXPECT_TRUE(queue.Add("B"));
    EXPECT_FALSE(queue.Add("A"));
    EXPECT_EQ(queue.Peek(), "A");

    EXPECT_TRUE(queue.Remove("A"));
    EXPECT_FALSE(queue.Remove("A"));
    EXPECT_FALSE(queue.Contains("A"));
    EXPECT_TRUE(queue.Add("A"));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"B", "A"}));
}

TEST(UniqueQueue, PeekLeavesTheItemThatDequeueThenTakes) {
    UniqueQueue<int> queue(true);
    queue.Add(1);
    queue.Add(2);
    EXPECT_EQ(queue.Peek(), 1);
    EXPECT_EQ(queue.Peek(), 1);
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.Dequeue(), 1);
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_FALSE(queue.Contains(1));
    EXPECT_TRUE(queue.Contains(2));
}

TEST(UniqueQueue, AnEmptyQueueRaisesAndStaysUsable) {
    for (bool fifo : {true, false}) {
        UniqueQueue<int> queue(fifo);
        EXPECT_THROW(queue.Dequeue(), engine::InvalidOperationError);
        EXPECT_THROW(queue.Peek(), engine::InvalidOperationError);
        queue.Add(1);
        queue.Clear();
        EXPECT_EQ(queue.Count(), 0u);
        EXPECT_FALSE(queue.Contains(1));
        EXPECT_THROW(queue.Dequeue(), engine::InvalidOperationError);
        EXPECT_TRUE(queue.Add(1)) << "cleared items count as new";
        EXPECT_EQ(queue.Dequeue(), 1);
    }
}

TEST(UniqueQueue, NullPointersAreItemsLikeAnyOther) {
    int value = 0;
    UniqueQueue<int*> queue;
    EXPECT_TRUE(queue.Add(&value));
    EXPECT_TRUE(queue.Add(nullptr));
    EXPECT_FALSE(queue.Add(nullptr));
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Dequeue(), &value);
    EXPECT_EQ(queue.Count(), 0u);
}

// An item that counts how often it is compared, to show that the duplicate test is a hashed
// lookup and not a walk along the queue.
struct Counted {
    int id;
    static inline int comparisons = 0;
    friend bool operator==(const Counted& a, const Counted& b) {
        ++comparisons;
        return a.id == b.id;
    }
};
struct CountedHash {
    std::size_t operator()(const Counted& c) const { return std::hash<int>()(c.id); }
};

TEST(UniqueQueue, TheDuplicateTestIsAHashedLookup) {
    UniqueQueue<Counted, CountedHash> queue(true);
    for (int i = 0; i < 10000; ++i)
        queue.Add(Counted{i});

    Counted::comparisons = 0;
    EXPECT_FALSE(queue.Add(Counted{9999}));
    EXPECT_TRUE(queue.Add(Counted{10000}));
    EXPECT_LE(Counted::comparisons, 8);
}

}  // namespace
