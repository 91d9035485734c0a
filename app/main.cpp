// pottery: the game. With a display it opens a phone-shaped window to play in; without one
// (or with --autoplay) it plays pots by itself, headless. `pottery --help` says more.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/gallery_commands.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/main_loop.h"

namespace {

// Writes by length because a string_view need not end in a zero byte, and flushes so that a pipe
// shows each line at once.
void say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The game's log on standard output, beside the stages, in the order they happen.
struct LogToStdout {
    engine::Log::SinkId sink;
    // Read before the constructor body switches echo off, so the destructor can put the earlier
    // setting back.
    bool echo = engine::Log::echo();
    LogToStdout() {
        engine::Log::set_echo(false);
        sink = engine::Log::attach([](engine::LogLevel level, std::string_view text) {
            say(level == engine::LogLevel::Info ? std::string(text)
                                                : fmt::format("[{}] {}", level == engine::LogLevel::Warning ? "warning" : "error", text));
        });
    }
    ~LogToStdout() {
        engine::Log::detach(sink);
        engine::Log::set_echo(echo);
    }
};

// Goes by the environment alone, without trying a connection. A variable that is set but empty
// counts as no display.
bool display_present() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write should fail with a reason, not kill the game mid-pot.
    engine::ignore_file_size_signal();
    engine::Application::set_data_folder_name("pottery", "POTTERY_DATA");
    app::Options options;
    try {
        options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.autoplay && (options.window || display_present())) app::check_for_window(options);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "pottery: %s\n%s\n", e.what(), app::kSeeHelp);
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (options.data) engine::Application::set_data_path(*options.data);
    // These two only read the gallery: a read-only data folder will do, a missing one is not made.
    if (options.gallery) return app::list_gallery(say);
    if (options.export_entry)
        return app::export_kept_pot(*options.export_entry, *options.export_format, *options.export_out, say);
    // A file the player named that cannot take the recording is said first, whatever else
    // stands in the way (another game on the data folder, say).
    if (options.record_audio) {
        if (auto why = app::output_file_problem(*options.record_audio)) {
            std::fprintf(stderr, "pottery: The sound cannot be recorded to %s: %s\n", options.record_audio->c_str(),
                         why->c_str());
            return 1;
        }
    }
    const std::string data = engine::Application::data_path();
    if (auto problem = app::data_folder_problem(data)) {
        std::fprintf(stderr, "pottery: %s (--data DIR chooses another)\n", problem->c_str());
        return 1;
    }
    // Held until the game ends: two games writing one folder would spoil each other's saves.
    std::string problem;
    const app::DataFolderLock lock = app::DataFolderLock::take(data, problem);
    if (!lock.held()) {
        std::fprintf(stderr, "pottery: %s (--data DIR chooses another)\n", problem.c_str());
        return 1;
    }
    app::remove_leftover_temporaries(data);
    app::SessionOptions session_options;
    session_options.window = options.window || (!options.autoplay && display_present());
    session_options.scripted = options.autoplay || !session_options.window;
    session_options.pots = options.pots;
    session_options.speed = options.speed;
    session_options.draw_every_frame = options.draw_every_frame;
    session_options.record_audio = options.record_audio;
    session_options.print = say;
    // The scripted player's lines and the game's log in one stream, in the order they happen.
    std::optional<LogToStdout> log;
    if (session_options.scripted) log.emplace();
    std::unique_ptr<app::Session> session;
    try {
        session = std::make_unique<app::Session>(session_options);
    } catch (const engine::InvalidOperationError& error) {
        std::fprintf(stderr, "pottery: %s%s\n", error.what(),
                     session_options.window && !options.window ? "; --autoplay plays without a window" : "");
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pottery: %s\n", error.what());
        return 1;
    }
    engine::run_main_loop([game = session.get()] { return game->frame(); });
    return session->exit_status();
}
