#pragma once

// How much memory code asks for at once: a loader that believes a size written in a file
// shows itself by asking for that size before it has read the data.
//
//   EXPECT_LT(engine::testing::largest_allocation_during([&] { load(bytes); }), 1u << 20);
//
// Counts the requests to the global operator new, which a program replaces by linking
// engine_allocation_watch; requests that go to malloc directly are not seen.

#include <cstddef>
#include <functional>

namespace engine::testing {

// The largest single request to the global operator new while `run` runs, 0 for none.
// What `run` raises is passed on, once the watch has stopped.
std::size_t largest_allocation_during(const std::function<void()>& run);

}  // namespace engine::testing
