#include "engine/core/main_thread.h"

#include <string>

#include "engine/core/errors.h"

namespace engine {

namespace {

std::thread::id recorded_main_thread() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

// Static initialisation runs on the thread that starts the program.
[[maybe_unused]] const bool g_recorded_at_start = (recorded_main_thread(), true);

}  // namespace

std::thread::id main_thread_id() {
    return recorded_main_thread();
}

bool on_main_thread() {
    return std::this_thread::get_id() == recorded_main_thread();
}

namespace detail {

void refuse_off_main_thread(const char* what) {
    throw InvalidOperationError(std::string(what) + " is used on the main thread only.");
}

}  // namespace detail

}  // namespace engine
