#pragma once

// Log: the engine's log, at three levels. Lines go to stderr (unless switched off) and to
// every attached sink, in the order the sinks were attached. Tests attach a LogCapture
// and assert on exact lines.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view to_string(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = int;

    static void write(LogLevel level, std::string_view message);

    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    template <class... Args>
    requires(sizeof...(Args) > 0) static void info(fmt::format_string<Args...> format,
                                                   Args&&... args) {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void warning(fmt::format_string<Args...> format,
                                                      Args&&... args) {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void error(fmt::format_string<Args...> format,
                                                    Args&&... args) {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static SinkId attach(Sink sink);
    static void detach(SinkId id);

    // Whether lines are echoed to stderr as "[level] message". On by default.
    static void set_echo(bool echo);
    static bool echo();
};

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // The texts of the lines of one level, in order.
    std::vector<std::string> texts(LogLevel level) const;
    // The texts of all lines, in order.
    std::vector<std::string> texts() const;
    // How many lines have exactly this text.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::SinkId id_;
};

}  // namespace engine
