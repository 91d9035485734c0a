/*
 * Sends each line to stderr, if echo is on, and then to the attached sinks, all from one shared
 * LogState. LogCapture is such a sink: it attaches itself on construction, stores copies of the
 * lines, and detaches in its destructor.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    Log::SinkId next_id = 1;
    bool echo = true;
};

LogState& state() {
    static auto* s = new LogState();  // usable from any static destructor
    return *s;
}

}  // namespace

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    if (s.echo) {
        std::string line = fmt::format("[{}] {}\n", to_string(level), message);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // A sink may attach or detach sinks while it runs: call a copy of the list.
    std::vector<SinkEntry> sinks = s.sinks;
    // Because of the copy, a sink detached during this loop still gets the current line, and one
    // attached during it starts with the next line.
    for (const SinkEntry& entry : sinks)
        entry.sink(level, message);
}

Log::SinkId Log::attach(Sink sink) {
    LogState& s = state();
    // Ids count up and are not handed out again, so an old id cannot detach a newer sink.
    SinkId id = s.next_id++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::detach(SinkId id) {
    auto& sinks = state().sinks;
    // An id that is not attached removes nothing and raises no error.
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::set_echo(bool echo) {
    state().echo = echo;
}
bool Log::echo() {
    return state().echo;
}

LogCapture::LogCapture()
    : id_(Log::attach([this](LogLevel level, std::string_view text) {
          // The text is copied because the view may point into a temporary, as it does for
          // formatted messages.
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to be gone before lines_ is destroyed.
    Log::detach(id_);
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_)
        out.push_back(line.text);
    return out;
}

int LogCapture::count(std::string_view text) const {
    // Compares whole texts: "load" does not count a line "load failed".
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
