/*
 * Claims a folder by creating it: a random 64-bit tag gives a candidate name, mkdir tries it, and
 * a taken name leads to another tag.
 */
#include "engine/testing/fresh_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include <fmt/format.h>

namespace engine::testing {

std::string make_fresh_folder(std::string_view prefix) {
    static std::mt19937_64 tags{std::random_device{}()};
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (temp / fmt::format("{}{:016x}", prefix, tags())).string();
        // mkdir fails when the name exists, so success alone proves the folder is new; checking
        // first would leave a gap for another process.
        if (::mkdir(path.c_str(), 0700) == 0) return path;
        // Only a taken name is worth another try; any other error, such as a missing parent
        // folder, would come back each time.
        if (errno != EEXIST)
            throw std::filesystem::filesystem_error("cannot make a test folder", path,
                                                    std::error_code(errno, std::generic_category()));
    }
    throw std::filesystem::filesystem_error("cannot make a test folder: every name tried was taken",
                                            temp, std::make_error_code(std::errc::file_exists));
}

}  // namespace engine::testing
