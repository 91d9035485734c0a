#pragma once

// The main thread. The engine and the game run on one thread, and the state they keep
// there (scenes, the named-message lists, the singleton holders, the audio device) takes
// no lock. In checked builds that state asks check_main_thread() before it is touched, so
// that a call from another thread is refused with InvalidOperationError instead of racing.
//
// The main thread is the one that runs the program's static initialisation, where the
// engine records it: a worker that reaches the engine first cannot claim it.
//
// Checked builds are those without NDEBUG (Debug, the asan preset) and those made with
// AddressSanitizer or ThreadSanitizer. Elsewhere (RelWithDebInfo, Release: the default
// preset) the check compiles to nothing.

#include <thread>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define POTTERY_MAIN_THREAD_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define POTTERY_MAIN_THREAD_CHECKS 1
#endif
#endif
#ifndef POTTERY_MAIN_THREAD_CHECKS
#define POTTERY_MAIN_THREAD_CHECKS 0
#endif

namespace engine {

inline constexpr bool kMainThreadChecks = POTTERY_MAIN_THREAD_CHECKS != 0;

std::thread::id main_thread_id();
bool on_main_thread();

namespace detail {
[[noreturn]] void refuse_off_main_thread(const char* what);
}  // namespace detail

// Raises InvalidOperationError ("<what> is used on the main thread only.") when called
// from another thread in a checked build; does nothing otherwise.
inline void check_main_thread([[maybe_unused]] const char* what) {
#if POTTERY_MAIN_THREAD_CHECKS
    if (!on_main_thread()) detail::refuse_off_main_thread(what);
#endif
}

}  // namespace engine
