#include "app/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/atomic_file.h"

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> data_folder_problem(const fs::path& folder) {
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

DataFolderLock DataFolderLock::take(const fs::path& folder, std::string& problem) {
    // Never through a link: the lock file is the game's own, like the others.
    DataFolderLock lock(::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!lock.held()) {
        problem = fmt::format("the data folder '{}' cannot be held: {} cannot be opened: {}", folder.string(),
                              kLockFile, std::strerror(errno));
        return lock;
    }
    if (::flock(lock.fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        problem = errno == EWOULDBLOCK
                      ? fmt::format("the data folder '{}' is in use by another game", folder.string())
                      : fmt::format("the data folder '{}' cannot be held: {}", folder.string(), std::strerror(errno));
        return DataFolderLock(-1);
    }
    return lock;
}

void remove_leftover_temporaries(const fs::path& folder) {
    for (const char* sub : {"", "Screenshots", "Exports", "Gallery"}) {
        const fs::path where = *sub ? folder / sub : folder;
        engine::remove_leftover_temporaries(where);
    }
    // The write check's own file, had a kill come between making it and removing it.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".pottery-write-check-") && it->is_regular_file(error) && !it->is_symlink(error))
            fs::remove(it->path(), error);
    }
}

std::optional<std::string> output_file_problem(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;  // a new file, or a link to one
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    if (!S_ISREG(info.st_mode)) return "it is not a file";
    // Root may write anything; a file nobody may write is still one the player meant to keep.
    if ((info.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) return "it is read-only";
    return std::nullopt;
}

}  // namespace app
