#pragma once

// on_other_threads: runs a call on several threads released at the same moment, for tests
// of state that belongs to the main thread. Returns how many of them the call refused with
// InvalidOperationError; any other error fails the test's process.

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/errors.h"

namespace engine::testing {

template <class F>
int refusals_on_other_threads(int count, F call) {
    std::atomic<int> refused = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            try {
                call();
            } catch (const InvalidOperationError&) {
                ++refused;
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    return refused;
}

}  // namespace engine::testing
