#pragma once

// The data folder the game writes its pictures and files to, checked before any play.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Makes the folder if it is missing and tries a write in it. Nothing when the game can use
// it; otherwise why not, e.g. "the data folder '/x' is not a folder".
std::optional<std::string> data_folder_problem(const std::filesystem::path& folder);

}  // namespace app
