#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int error) {
    throw IoError(fmt::format("Could not write the file '{}': {}", path.string(),
                              std::generic_category().message(error)));
}

// The file a write to `path` lands in: a link is followed to what it names, so the link stays.
std::filesystem::path final_target(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

// A name beside the target that no other writer picks: the target's own name, hidden, with a
// random tail, created exclusively so that the process's umask applies as to any new file.
int create_temporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned tail = entropy() ^ (counter.fetch_add(1) * 2654435761u);
        temporary = target.parent_path() /
                    fmt::format(".{}.{:08x}.tmp", target.filename().string(), tail);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

void ignore_file_size_signal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

void replace_file_atomically(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes) {
    ignore_file_size_signal();
    const std::filesystem::path target = final_target(path);
    std::filesystem::path temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) fail(path, errno);

    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(path, error);
    };
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The new file takes the old one's place: its permissions and, where we may, its owner.
        if (::fchmod(fd, old.st_mode & 07777) != 0) abandon(errno);
        if (::geteuid() == 0) (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!write_all(fd, bytes)) abandon(errno);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(path, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(path, error);
    }
}

void replace_file_atomically(const std::filesystem::path& path, std::string_view text) {
    replace_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
