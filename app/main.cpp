// pottery: the game. With a display it opens a phone-shaped window to play in; without one
// (or with --autoplay) it plays pots by itself, headless. `pottery --help` says more.

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/autoplay.h"
#include "app/data_folder.h"
#include "app/memory_use.h"
#include "app/options.h"
#include "app/screen_capture.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/window.h"
#include "engine/render/gles_device.h"
#include "engine/render/render_system.h"
#include "pot/object_snapshot.h"
#include "scenes/pottery_scene.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

void say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The game's log on standard output, beside the stages, in the order they happen.
struct LogToStdout {
    engine::Log::SinkId sink;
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

bool display_present() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Writes the two pictures of the finished pot and prints their paths. A picture that cannot be
// written is reported with the reason and the play goes on; false when one was not written.
bool take_pictures(int pot) {
    bool written = true;
    auto report = [&](const engine::Error& error) {
        engine::Log::error("Pot {}: a picture was not written: {}", pot, error.what());
        written = false;
    };
    auto* pot_object = engine::SceneObject::find("Pot");
    if (pot_object != nullptr) {
        if (auto* snapshot = pot_object->get_component<GameViews::ViewUtils::ObjectSnapshot>()) {
            try {
                snapshot->TakeSnapshot({512, 512});  // logs "Took screenshot to: <path>"
            } catch (const engine::Error& error) {
                report(error);
            }
        }
    }
    const std::string path = (std::filesystem::path(engine::Application::data_path()) /
                              fmt::format("pottery_pot_{}.png", pot))
                                 .string();
    try {
        app::write_png(*app::capture_screen(), path);
        say(fmt::format("Picture of the whole screen: {}", path));
    } catch (const engine::Error& error) {
        report(error);
    }
    return written;
}

int autoplay(const app::Options& options) {
    LogToStdout log;
    engine::ManualClock clock;
    engine::RuntimeOptions runtime_options;
    runtime_options.clock = &clock;
    engine::Runtime runtime(runtime_options);
    say(fmt::format("Playing {} pot{} headless ({})", options.pots, options.pots == 1 ? "" : "s",
                    engine::RenderSystem::get().device().description()));
    runtime.load_scene_now(scenes::register_pottery_scene());

    app::Autoplay player({[&] {
                              clock.advance(kFrameTime);
                              runtime.frame();
                          },
                          say});
    const engine::SystemClock wall;  // the manual clock runs the game; this one times it
    std::vector<int> without_pictures;
    for (int pot = 1; pot <= options.pots; ++pot) {
        if (pot > 1) player.reload();
        say(fmt::format("Pot {}", pot));
        player.play_pot();
        if (!take_pictures(pot)) without_pictures.push_back(pot);
        const app::MemoryUse memory = app::memory_use();
        say(fmt::format("Pot {} done: {:.0f} s of play in {:.1f} s; resident {:.1f} MB, peak {:.1f} MB", pot,
                        engine::Time::now(), wall.now(), memory.resident_mb,
                        memory.peak_mb));
    }
    if (without_pictures.empty()) return 0;
    std::fprintf(stderr, "pottery: the pictures of pot%s %s were not all written\n",
                 without_pictures.size() == 1 ? "" : "s", fmt::format("{}", fmt::join(without_pictures, ", ")).c_str());
    return 1;
}

int play_in_window() {
    std::unique_ptr<engine::Window> window;
    try {
        window = engine::Window::open();
    } catch (const engine::InvalidOperationError& error) {
        throw std::runtime_error(std::string(error.what()) + "; --autoplay plays without a window");
    }
    const int width = window->width(), height = window->height();
    engine::Window* surface = window.get();
    engine::Runtime runtime;
    engine::RenderSystem::get().use_device(engine::make_gles_device(std::move(window), width, height));
    runtime.load_scene_now(scenes::register_pottery_scene());
    say("Make a pot: tap START. Close the window to quit.");
    while (!surface->close_requested()) {
        surface->poll_events([&](const SDL_Event& event) {
            if (engine::feed_sdl_input(event, *surface)) return;
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Application::set_paused(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Application::set_paused(false);
            }
        });
        runtime.frame();  // shows the frame, waiting for the display's refresh
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write should fail with a reason, not kill the game mid-pot.
    engine::ignore_file_size_signal();
    app::Options options;
    try {
        options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.autoplay && display_present()) app::check_for_window(options);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "pottery: %s\n\n%s", e.what(), app::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (options.data) engine::Application::set_data_path(*options.data);
    if (auto problem = app::data_folder_problem(engine::Application::data_path())) {
        std::fprintf(stderr, "pottery: %s (--data DIR chooses another)\n", problem->c_str());
        return 1;
    }
    try {
        if (options.autoplay || !display_present()) return autoplay(options);
        return play_in_window();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pottery: %s\n", e.what());
        return 1;
    }
}
