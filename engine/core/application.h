#pragma once

// Application: process-wide facts about the running game.

#include <string>

namespace engine {

class Application {
public:
    // The folder for the game's own files, made on first use:
    // set_data_path's value, else $POTTERY_DATA, else $XDG_DATA_HOME/pottery,
    // else ~/.local/share/pottery.
    static std::string data_path();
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
