#pragma once

// Routines: work that resumes across frames, written as C++20 coroutines.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::wait_seconds{0.5f};
//           scene_object().set_active(!scene_object().active_self());
//       }
//   }
//   ...  start_routine(Blink());
//
// A routine belongs to the component that started it: it ends when that component is
// destroyed, when the component's object is deactivated, or by stop_routine /
// stop_all_routines. Starting runs it at once up to its first wait; after that the engine
// resumes it once per frame after on_frame, when its wait is over. A wait never ends in the
// frame that began it, so even a zero wait lasts until the next frame.

#include "engine/core/detail/coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;       // game or real time the wait ends at
    std::uint64_t frame = 0;  // the frame in which the wait began
    std::function<bool()> predicate;
};

// The frame number and times the awaiters stamp their waits with.
std::uint64_t current_frame();
double current_game_time();
double current_real_time();

}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the engine.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes on the next frame.
struct next_frame : detail::WaitAwaiter {
    next_frame() = default;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {detail::WaitKind::NextFrame, 0.0, detail::current_frame(), {}};
    }
};

// Resumes on the first later frame whose game time has reached now + seconds.
struct wait_seconds : detail::WaitAwaiter {
    explicit wait_seconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {detail::WaitKind::GameSeconds,
                            detail::current_game_time() + seconds,
                            detail::current_frame(),
                            {}};
    }
};

// Like wait_seconds, in real time: the time scale does not stretch it.
struct wait_real_seconds : detail::WaitAwaiter {
    explicit wait_real_seconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {detail::WaitKind::RealSeconds,
                            detail::current_real_time() + seconds,
                            detail::current_frame(),
                            {}};
    }
};

// Resumes on the first later frame on which the predicate is true.
struct wait_until : detail::WaitAwaiter {
    explicit wait_until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {detail::WaitKind::Until, 0.0, detail::current_frame(), predicate};
    }
};

}  // namespace engine
