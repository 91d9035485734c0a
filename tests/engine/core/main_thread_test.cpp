// The main thread: which thread it is, and the check that state kept there asks, which
// refuses other threads in checked builds and costs nothing elsewhere.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/core/runtime.h"
#include "engine/testing/other_threads.h"

namespace engine {
namespace {

// What the call raised on a worker thread: its message, or none.
template <class F>
std::optional<std::string> raised_on_a_worker(F call) {
    std::optional<std::string> raised;
    std::thread worker([&] {
        try {
            call();
        } catch (const InvalidOperationError& e) {
            raised = e.what();
        }
    });
    worker.join();
    return raised;
}

TEST(MainThread, IsTheThreadThatStartedTheProgram) {
    EXPECT_TRUE(on_main_thread());
    EXPECT_EQ(main_thread_id(), std::this_thread::get_id());
    bool worker_on_main = true;
    std::thread worker([&] { worker_on_main = on_main_thread(); });
    worker.join();
    EXPECT_FALSE(worker_on_main);
    EXPECT_EQ(main_thread_id(), std::this_thread::get_id()) << "a worker cannot claim it";
}

TEST(MainThread, TheCheckRefusesOtherThreadsOnlyInCheckedBuilds) {
    EXPECT_NO_THROW(check_main_thread("The pantry"));
    std::optional<std::string> raised = raised_on_a_worker([] { check_main_thread("The pantry"); });
    if (kMainThreadChecks) {
        EXPECT_EQ(raised, "The pantry is used on the main thread only.");
    } else {
        EXPECT_EQ(raised, std::nullopt) << "compiled out where NDEBUG is defined";
    }
}

TEST(MainThread, ARuntimeIsMadeOnTheMainThreadOnly) {
    if (!kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    EXPECT_EQ(testing::refusals_on_other_threads(1, [] { Runtime other; }), 1);
    EXPECT_EQ(Runtime::current_or_null(), nullptr);
    Runtime here;
    EXPECT_EQ(&Runtime::current(), &here);
}

}  // namespace
}  // namespace engine
