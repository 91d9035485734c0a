/*
 * Works out the data folder afresh on each call, from the settings kept here and the environment,
 * and holds the pause flag, whose changes go to the current runtime.
 */
#include "engine/core/application.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/runtime.h"

namespace engine {

namespace {

// A static inside a function is built at first use, so other static initialisers can call this.
std::optional<std::string>& override_path() {
    static std::optional<std::string> path;
    return path;
}

struct DataFolderName {
    std::string name = "game";
    std::string override_variable;
};

DataFolderName& data_folder_name() {
    static DataFolderName name;
    return name;
}

bool g_paused = false;

std::string from_environment() {
    auto env = [](const std::string& name) -> std::string {
        // A variable set to nothing counts as unset, and the search goes on to the next one.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        return value != nullptr ? std::string(value) : std::string();
    };
    const DataFolderName& folder = data_folder_name();
    if (std::string path = env(folder.override_variable); !path.empty()) return path;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/" + folder.name;
    if (std::string home = env("HOME"); !home.empty()) return home + "/.local/share/" + folder.name;
    // A relative path, so it depends on the working directory.
    return folder.name + "-data";
}

}  // namespace

std::string Application::data_path_unmade() {
    std::string path = override_path().value_or(from_environment());
    // "/tmp/game//" becomes "/tmp/game", while "/" alone stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Application::data_path() {
    std::string path = data_path_unmade();
    std::error_code ignored;  // a folder that cannot be made shows when it is written to
    std::filesystem::create_directories(path, ignored);
    return path;
}

void Application::set_data_path(std::string path) {
    override_path() = std::move(path);
}

void Application::set_data_folder_name(std::string name, std::string override_variable) {
    data_folder_name() = {std::move(name), std::move(override_variable)};
}

void Application::reset_data_path() {
    override_path().reset();
}

bool Application::is_paused() {
    return g_paused;
}

void Application::set_paused(bool paused) {
    if (paused == g_paused) return;
    // Set before the broadcast, so a hook that asks is_paused sees the new state. Without a
    // runtime the flag still changes, but no hook is called.
    g_paused = paused;
    if (Runtime* runtime = Runtime::current_or_null()) runtime->broadcast_pause(paused);
}

}  // namespace engine
