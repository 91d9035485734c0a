/*
 * Reads the local date and time from a replaceable source or, when none is set, from the system
 * clock, and formats it as a fixed-order text stamp.
 */
#include "engine/core/wall_clock.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {

namespace {
std::function<LocalDateTime()>& source() {
    static std::function<LocalDateTime()> fixed;
    return fixed;
}
}  // namespace

LocalDateTime WallClock::now() {
    if (source()) return source()();
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec};
}

void WallClock::set_source(std::function<LocalDateTime()> fixed) { source() = std::move(fixed); }

std::string WallClock::stamp(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

}  // namespace engine
