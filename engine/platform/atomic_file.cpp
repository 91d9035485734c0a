#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/platform/persistent_files.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void fail_write(const fs::path& path, int error) {
    throw IoError(fmt::format("Could not write the file '{}': {}", path.string(), reason(error)));
}

[[noreturn]] void fail_copy(const fs::path& from, const fs::path& to, int error) {
    throw IoError(fmt::format("Could not copy the file '{}' to '{}': {}", from.string(),
                              to.string(), reason(error)));
}

// A path that ends in a separator names a directory, which a file cannot replace: the errno
// the system gives such a path when asked to open it as a file, or 0 for any other path.
int trailing_separator_error(const fs::path& path) {
    const std::string& text = path.native();
    if (text.size() < 2 || text.back() != '/') return 0;
    struct stat info {};
    // A file named so is "not a directory" to the system already.
    return ::stat(text.c_str(), &info) != 0 && errno == ENOTDIR ? ENOTDIR : EISDIR;
}

// The file a write to `path` lands in: a link is followed to what it names, so the link stays.
fs::path final_target(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

// The folder that holds `path`, open; -1 with errno when it cannot be opened. A folder we may
// write in but not list is still a place for the new file.
int open_folder_of(const fs::path& path) {
    const fs::path parent = path.parent_path();
    const char* folder = parent.empty() ? "." : parent.c_str();
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A hidden name beside the target that no other writer picks: the start of the target's own
// name (short enough that the whole stays within the longest name the system takes) with a
// random tail.
std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    const unsigned tail = entropy() ^ (counter.fetch_add(1) * 2654435761u);
    return fmt::format(".{}.{:08x}.tmp", target.substr(0, 64), tail);
}

// A file made without a name is named through its entry in /proc, which some sandboxes lack.
bool can_name_unnamed_files() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the unnamed file `fd` a hidden name in `folder`; 0 or the errno.
int name_unnamed(int fd, int folder, const std::string& target, std::string& temporary) {
    const std::string self = fmt::format("/proc/self/fd/{}", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(target);
        if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temporary.clear();
    return error;
}

// A new file under a hidden name in `folder`, created exclusively so that the process's umask
// applies as to any new file; -1 with errno when it cannot be made.
int create_named(int folder, const std::string& target, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(target);
        const int fd =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    temporary.clear();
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

// Writes the new content to the descriptor it is given: 0 or an errno.
using Fill = std::function<int(int fd)>;

// The permission bits (and owner) the new file takes.
struct Rights {
    // Those of the file being replaced, where there is one.
    bool of_the_old_file = false;
    // Otherwise these, when given.
    std::optional<mode_t> mode;
};

// A new file for the entry `name` of `folder`, made with no name where the file system allows
// or under a hidden one (in `temporary`), with the rights it will have: its descriptor, or -1
// with errno, after which nothing new is left in the folder.
int begin_entry(int folder, const std::string& name, const Rights& rights, std::string& temporary) {
    temporary.clear();
    int fd = can_name_unnamed_files()
                 ? ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                 : (errno = EOPNOTSUPP, -1);
    if (fd < 0) {
        // Some file systems cannot make a file without a name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
        fd = create_named(folder, name, temporary);
        if (fd < 0) return -1;
    }
    std::optional<mode_t> mode = rights.mode;
    struct stat old {};
    if (rights.of_the_old_file && ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode)) {
        // The owner first: changing it clears the set-id bits the mode may carry.
        if (::geteuid() == 0) (void)::fchown(fd, old.st_uid, old.st_gid);
        mode = old.st_mode & 07777;
    }
    if (mode && ::fchmod(fd, *mode) != 0) {
        const int error = errno;
        ::close(fd);
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        errno = error;
        return -1;
    }
    return fd;
}

// Flushes the new file `fd` (closing it) and gives it the name `name`: over what had it, or,
// with `only_a_new_name`, only where nothing had (EEXIST otherwise). 0 or the errno of the
// step that failed, after which nothing new is left in the folder.
int finish_entry(int folder, const std::string& name, int fd, std::string& temporary, bool only_a_new_name) {
    auto abandon = [&](int error) {
        ::close(fd);
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        return error;
    };
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return abandon(errno);
    if (temporary.empty()) {
        if (const int error = name_unnamed(fd, folder, name, temporary)) return abandon(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return error;
    }
    // A second name for the file takes only a name nothing has; the hidden one goes after.
    int named = only_a_new_name ? ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0)
                                : ::renameat(folder, temporary.c_str(), folder, name.c_str());
    if (named != 0 && only_a_new_name && errno != EEXIST) {
        // A file system without hard links (the browser's): the name is looked at, then taken.
        struct stat taken {};
        if (::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
        } else {
            named = ::renameat(folder, temporary.c_str(), folder, name.c_str());
            if (named == 0) temporary.clear();
        }
    }
    if (named != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return error;
    }
    if (only_a_new_name && !temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
    (void)::fsync(folder);  // so that the rename, too, outlives a power cut
    files_changed();
    return 0;
}

// The new content of the entry `name` of `folder`: written through `fill` to a file that has
// no name (where the file system allows) or a hidden one, flushed, and renamed over `name`.
// 0 or the errno of the step that failed, after which nothing new is left in the folder.
int replace_entry(int folder, const std::string& name, const Fill& fill, const Rights& rights,
                  bool only_a_new_name = false) {
    std::string temporary;
    const int fd = begin_entry(folder, name, rights, temporary);
    if (fd < 0) return errno;
    if (const int error = fill(fd)) {
        ::close(fd);
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
        return error;
    }
    return finish_entry(folder, name, fd, temporary, only_a_new_name);
}

// Where a write of `path` lands under `rules`: the folder, open, and the name in it; the
// folder's descriptor is -1 with errno when it cannot be opened.
int open_target(const fs::path& path, const WriteRules& rules, std::string& name) {
    if (const int error = trailing_separator_error(path)) {
        errno = error;
        return -1;
    }
    const fs::path target = rules.through_a_link ? final_target(path) : path;
    name = target.filename().string();
    if (rules.through_a_link) return open_folder_of(target);
    // The folder itself must not be a link either: the game's folders in its data folder
    // (Screenshots, Exports) are as open to a planted link as its files.
    const fs::path parent = target.parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) errno = ENOTDIR;  // "Not a directory": a link where a folder should be
    return fd;
}

int copy_content(int from, int to) {
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (!write_all(to, std::span(chunk, static_cast<std::size_t>(got)))) return errno;
    }
}

}  // namespace

void ignore_file_size_signal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

void replace_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    replace_file_atomically(path, bytes, WriteRules{});
}

void replace_file_atomically(const fs::path& path, std::string_view text) {
    replace_file_atomically(path, text, WriteRules{});
}

void replace_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes, const WriteRules& rules) {
    ignore_file_size_signal();
    std::string name;
    const FileDescriptor folder(open_target(path, rules, name));
    if (folder.get() < 0) fail_write(path, errno);
    const int error = replace_entry(
        folder.get(), name, [&](int fd) { return write_all(fd, bytes) ? 0 : errno; },
        Rights{.of_the_old_file = true, .mode = std::nullopt}, rules.only_a_new_name);
    if (error != 0) fail_write(path, error);
}

void replace_file_atomically(const fs::path& path, std::string_view text, const WriteRules& rules) {
    replace_file_atomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                            rules);
}

FileReplacement::FileReplacement(const fs::path& path, const WriteRules& rules) : path_(path), rules_(rules) {
    ignore_file_size_signal();
    folder_ = open_target(path, rules, name_);
    if (folder_ < 0) fail_write(path, errno);
    fd_ = begin_entry(folder_, name_, Rights{.of_the_old_file = true, .mode = std::nullopt}, temporary_);
    if (fd_ < 0) {
        const int error = errno;
        ::close(folder_);
        fail_write(path, error);
    }
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) {
        ::close(fd_);
        if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    }
    if (folder_ >= 0) ::close(folder_);
}

void FileReplacement::commit() {
    if (fd_ < 0) throw InvalidOperationError("The file " + path_.string() + " was committed already.");
    const int fd = fd_;
    fd_ = -1;  // closed by the commit, whatever happens
    const int error = finish_entry(folder_, name_, fd, temporary_, rules_.only_a_new_name);
    ::close(folder_);
    folder_ = -1;
    if (error != 0) fail_write(path_, error);
}

bool is_temporary_name(std::string_view name) {
    // ".<name>.<8 hex>.tmp"
    if (name.size() < 15 || name.front() != '.' || !name.ends_with(".tmp")) return false;
    const std::string_view tail = name.substr(name.size() - 13, 9);
    if (tail.front() != '.') return false;
    for (char c : tail.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

int remove_leftover_temporaries(const fs::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.open()) return 0;
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        struct stat info {};
        if (!is_temporary_name(name) || ::fstatat(fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(fd.get(), name.c_str(), 0) == 0) ++removed;
    }
    if (removed > 0) files_changed();
    return removed;
}

void copy_file_atomically(const fs::path& from, const fs::path& to) {
    const FileDescriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0) fail_copy(from, to, errno);
    if (const int error = trailing_separator_error(to)) fail_copy(from, to, error);
    const FileDescriptor folder(open_folder_of(to));
    if (folder.get() < 0) fail_copy(from, to, errno);
    copy_file_atomically_at(source.get(), from, folder.get(), to.filename().string(), to);
}

void copy_file_atomically_at(int from_fd, const fs::path& from, int to_folder_fd,
                             const std::string& to_name, const fs::path& to) {
    ignore_file_size_signal();
    struct stat source {};
    if (::fstat(from_fd, &source) != 0) fail_copy(from, to, errno);
    if (S_ISDIR(source.st_mode)) fail_copy(from, to, EISDIR);
    // A pipe or a device has no end to copy up to.
    if (!S_ISREG(source.st_mode)) fail_copy(from, to, EOPNOTSUPP);
    const int error = replace_entry(
        to_folder_fd, to_name, [&](int fd) { return copy_content(from_fd, fd); },
        Rights{.of_the_old_file = false, .mode = source.st_mode & 07777});
    if (error != 0) fail_copy(from, to, error);
}

}  // namespace engine
