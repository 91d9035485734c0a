// Opening a window: only on a display that can show it, never in an invisible fallback.

#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentScope {
public:
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            apply(it->first.c_str(), it->second);
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// No server answers on these names, yet SDL has an offscreen driver it would settle on.
TEST(Window, ADisplayThatCannotBeReachedIsRefusedByName) {
    struct Case {
        const char* name;
        std::optional<std::string> x11, wayland;
        std::string message;
    };
    const Case cases[] = {
        {"an X display", ":77", std::nullopt,
         "cannot open a window on display :77 (x11 not available)"},
        {"a Wayland display", std::nullopt, "pottery-none-0",
         "cannot open a window on display pottery-none-0 (wayland not available)"},
        {"both", ":77", "pottery-none-0",
         "cannot open a window on display pottery-none-0 or :77 (wayland,x11 not available)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentScope environment;
        environment.set("SDL_VIDEODRIVER", std::nullopt);
        environment.set("DISPLAY", c.x11);
        environment.set("WAYLAND_DISPLAY", c.wayland);
        try {
            auto window = engine::Window::open({.title = "test", .width = 32, .height = 32});
            ADD_FAILURE() << "a window opened on " << window->description();
        } catch (const engine::InvalidOperationError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// With no display named SDL may still find a screen (a console's); never one that shows nothing.
TEST(Window, WithNoDisplayNamedADriverThatShowsNothingIsRefused) {
    EnvironmentScope environment;
    environment.set("SDL_VIDEODRIVER", std::nullopt);
    environment.set("DISPLAY", std::nullopt);
    environment.set("WAYLAND_DISPLAY", std::nullopt);
    try {
        auto window = engine::Window::open({.title = "test", .width = 32, .height = 32});
        for (const char* invisible : {"offscreen", "dummy"})
            EXPECT_EQ(window->description().find(invisible), std::string::npos)
                << window->description();
    } catch (const engine::InvalidOperationError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message ==
                        "cannot open a window: no display is named (DISPLAY, WAYLAND_DISPLAY)" ||
                    message.starts_with("The video system does not start: "))
            << message;
    }
}

}  // namespace
