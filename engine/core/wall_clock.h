#pragma once

// WallClock: the local date and time, for time stamps people read (file names, logs).
// Tests fix it so that a stamp is known in advance.

#include <functional>
#include <string>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
};

class WallClock {
public:
    static LocalDateTime now();
    // Replaces the system's clock; an empty source puts it back.
    static void set_source(std::function<LocalDateTime()> source);
    // "yyyy-MM-dd_HH-mm-ss": four-digit year, two-digit month, day, 24-hour hour, minute, second.
    static std::string stamp(const LocalDateTime& time);
};

}  // namespace engine
