#include "app/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace app {

std::optional<std::string> data_folder_problem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status))
        return fmt::format("the data folder '{}' is not a folder", folder.string());
    if (!fs::exists(status) && !fs::create_directories(folder, error) && error)
        return fmt::format("the data folder '{}' cannot be made: {}", folder.string(),
                           error.message());
    // Permission bits say nothing to root, nor about a read-only disk: only a write tells.
    std::string probe = (folder / ".pottery-write-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return fmt::format("the data folder '{}' cannot be written to: {}", folder.string(),
                           std::generic_category().message(errno));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace app
