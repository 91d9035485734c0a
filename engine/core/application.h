#pragma once

// Application: process-wide facts about the running game.

#include <string>

namespace engine {

class Application {
public:
    // The folder for the game's own files, made on first use: set_data_path's value, else
    // the folder the override variable names, else $XDG_DATA_HOME/<name>, else
    // ~/.local/share/<name> (see set_data_folder_name).
    static std::string data_path();
    // Names the game's data folder and the environment variable that may put it elsewhere
    // (none when empty); the game says it once, before anything asks for data_path. Until
    // then the name is "game" and no variable is read.
    static void set_data_folder_name(std::string name, std::string override_variable = {});
    // The same path without making the folder: for what only reads it.
    static std::string data_path_unmade();
    static void set_data_path(std::string path);
    // Forgets a path given by set_data_path, so the environment decides again.
    static void reset_data_path();

    static bool is_paused();
    // On a change, calls on_pause(paused) on every created component on an active object.
    static void set_paused(bool paused);
};

}  // namespace engine
