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
//
// Routines await routines (`co_await Step();` runs Step at once up to its first wait and goes
// on when it ends; its error passes to the awaiting routine). A RoutineRunner runs an
// outermost routine wait by wait: the engine keeps one for each running routine, and a loop
// of the game's own may drive one by hand (the scripted player does, a frame at a time).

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

struct WaitAwaiter;

// The frame number and times the awaiters stamp their waits with.
std::uint64_t current_frame();
double current_game_time();
double current_real_time();

}  // namespace detail

class RoutineRunner;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        detail::WaitState wait;
        Handle continuation;  // the routine awaiting this one
        RoutineRunner* runner = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Back to the awaiting routine, through the runner (see RoutineRunner::advance).
        struct Return {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle done) noexcept;
            void await_resume() noexcept {}
        };
        Return final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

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

    // Awaiting a routine runs it at once, in the same frame, up to its first wait; the
    // awaiting routine goes on when it ends, and an error that ended it passes on.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume() const {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Runs one outermost routine, wait by wait: the engine runs a component's routines through
// one each, and a loop of the game's own (the scripted player) drives one by hand. Routines
// hand control to one another through the runner rather than by resuming each other, so the
// stack stays flat however many nested routines a frame runs through.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;  // the routines know their runner
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    void start(Routine routine) {
        root_ = std::move(routine);
        root_.handle_.promise().runner = this;
        waiting_ = root_.handle_;
    }
    // Runs the routine up to its next wait: true while it waits, false once it has ended
    // (or when none was started). Rethrows the error that ended it.
    bool advance() {
        next_ = std::exchange(waiting_, {});
        while (next_) std::exchange(next_, {}).resume();
        if (waiting_) return true;
        if (!root_.handle_) return false;
        const std::exception_ptr error = root_.handle_.promise().error;
        root_ = Routine();
        if (error) std::rethrow_exception(error);
        return false;
    }
    bool running() const { return static_cast<bool>(waiting_); }
    // What the innermost waiting routine waits for; a routine that has not run yet, or whose
    // awaiter says nothing, waits for the next frame.
    detail::WaitState& wait() { return waiting_.promise().wait; }
    // Ends the routine where it waits, and every routine it awaits.
    void stop() {
        root_ = Routine();
        waiting_ = next_ = {};
    }

private:
    friend class Routine;
    friend struct detail::WaitAwaiter;
    Routine root_;
    Routine::Handle waiting_;  // the routine waiting for its wait to end
    Routine::Handle next_;     // the routine to run next, now
};

inline void Routine::await_suspend(Handle awaiting) noexcept {
    RoutineRunner* runner = awaiting.promise().runner;
    handle_.promise().continuation = awaiting;
    handle_.promise().runner = runner;
    runner->next_ = handle_;
}

inline void Routine::promise_type::Return::await_suspend(Handle done) noexcept {
    done.promise().runner->next_ = done.promise().continuation;
}

namespace detail {

struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

protected:
    // The routine waits, for what `wait` says, and its runner gives control back.
    static void wait_for(Routine::Handle h, WaitState wait) {
        h.promise().wait = std::move(wait);
        h.promise().runner->waiting_ = h;
    }
};

}  // namespace detail

// Resumes on the next frame.
struct next_frame : detail::WaitAwaiter {
    next_frame() = default;
    void await_suspend(Routine::Handle h) const {
        wait_for(h, {detail::WaitKind::NextFrame, 0.0, detail::current_frame(), {}});
    }
};

// Resumes on the first later frame whose game time has reached now + seconds.
struct wait_seconds : detail::WaitAwaiter {
    explicit wait_seconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        wait_for(h, {detail::WaitKind::GameSeconds, detail::current_game_time() + seconds,
                     detail::current_frame(), {}});
    }
};

// Like wait_seconds, in real time: the time scale does not stretch it.
struct wait_real_seconds : detail::WaitAwaiter {
    explicit wait_real_seconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        wait_for(h, {detail::WaitKind::RealSeconds, detail::current_real_time() + seconds,
                     detail::current_frame(), {}});
    }
};

// Resumes on the first later frame on which the predicate is true.
struct wait_until : detail::WaitAwaiter {
    explicit wait_until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) const {
        wait_for(h, {detail::WaitKind::Until, 0.0, detail::current_frame(), predicate});
    }
};

}  // namespace engine
