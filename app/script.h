#pragma once

// Script: a scripted player's steps written as straight-line code that waits for frames.
//
//   Script tap(...) { touch(...); co_await next_frame(); ... }
//   Script play() { co_await tap("StartBtn"); while (!done()) co_await next_frame(); }
//
// A script runs nothing until a ScriptRunner starts it. `advance()` runs it up to its next
// `co_await next_frame()` (or to its end); the caller then runs one frame of the game and
// calls `advance()` again. So the same script plays in a loop of our own (headless, tests)
// and in a loop the browser owns, which calls us once per animation frame. Scripts await
// scripts; an error raised in one passes to the script that awaits it, and from the
// outermost to the caller of `advance()`.

#include <exception>
#include <utility>

#include "engine/core/detail/coroutine.h"

namespace app {

class ScriptRunner;

class [[nodiscard]] Script {
public:
    struct promise_type;
    using Handle = engine::coro::coroutine_handle<promise_type>;

    struct promise_type {
        Handle continuation;  // the script awaiting this one
        ScriptRunner* runner = nullptr;
        std::exception_ptr error;

        Script get_return_object() { return Script(Handle::from_promise(*this)); }
        engine::coro::suspend_always initial_suspend() noexcept { return {}; }
        // Back to the awaiting script, through the runner (see ScriptRunner::advance).
        struct Return {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle done) noexcept;
            void await_resume() noexcept {}
        };
        Return final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Script(Script&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Script& operator=(Script&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    ~Script() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a script runs it at once, in the same frame, up to its first frame wait.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume() const {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    friend class ScriptRunner;
    explicit Script(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Runs one outermost script, frame by frame. Scripts hand control to one another through the
// runner rather than by resuming each other, so the stack stays flat however many steps a
// frame takes (and no target needs tail calls for it).
class ScriptRunner {
public:
    void start(Script script) {
        root_ = std::move(script);
        root_.handle_.promise().runner = this;
        waiting_ = root_.handle_;
    }
    // Runs the script up to its next frame wait: true while it waits for a frame, false once
    // it has ended (or when none was started). Rethrows the error that ended it.
    bool advance() {
        next_ = std::exchange(waiting_, {});
        while (next_) std::exchange(next_, {}).resume();
        if (waiting_) return true;
        if (!root_.handle_) return false;
        const std::exception_ptr error = root_.handle_.promise().error;
        root_ = Script(Script::Handle{});
        if (error) std::rethrow_exception(error);
        return false;
    }
    bool running() const { return static_cast<bool>(waiting_); }

private:
    friend class Script;
    friend struct next_frame;
    Script root_{Script::Handle{}};
    Script::Handle waiting_;  // the script waiting for the next frame
    Script::Handle next_;     // the script to run next within this frame
};

inline void Script::await_suspend(Handle awaiting) noexcept {
    ScriptRunner* runner = awaiting.promise().runner;
    handle_.promise().continuation = awaiting;
    handle_.promise().runner = runner;
    runner->next_ = handle_;
}

inline void Script::promise_type::Return::await_suspend(Handle done) noexcept {
    done.promise().runner->next_ = done.promise().continuation;
}

// Waits for the game to run one frame.
struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Script::Handle awaiting) const noexcept { awaiting.promise().runner->waiting_ = awaiting; }
    void await_resume() const noexcept {}
};

}  // namespace app
