#include "framework/services/file_manager_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"
#include "engine/platform/persistent_files.h"
#include "framework/services/file_manager_disk.h"

namespace file_manager_tree {

namespace {

using file_manager_disk::ThrowIo;

std::function<void(const std::string&)>& ListedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The path of an entry, for messages and the hook only: no step of a walk resolves it.
std::string Join(const std::string& directory, const std::string& name) {
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether a failed open of the directory `name` met something else in its place (a link
// opened with O_NOFOLLOW and O_DIRECTORY fails with either).
bool NotADirectoryNow(int error) {
    return error == ELOOP || error == ENOTDIR;
}

bool IsLinkAt(int directory, const std::string& name) {
    struct stat info {};
    return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

std::vector<std::string> ListNames(int directory, const std::string& shown) {
    // A descriptor of its own: the listing moves its position and closes it.
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowIo("list the directory", shown, errno);
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno;
        ::close(fd);
        ThrowIo("list the directory", shown, error);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) ThrowIo("list the directory", shown, error);
    return names;
}

// The directory `name` of `parent`, for emptying it: never a link put in its place, and with
// the rights to list and change it. -1 with errno when it cannot be had.
int OpenToEmpty(int parent, const std::string& name) {
    int fd = ::openat(parent, name.c_str(), kDirectoryFlags);
    if (fd < 0) {
        if (errno != EACCES) return -1;
        // We may not list it. Hold the directory itself without reading it, give its owner the
        // rights back through that handle and open it again the same way, so that nothing
        // can be swapped in between.
        const engine::FileDescriptor held(
            ::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!held.open()) return -1;
        struct stat info {};
        const std::string self = fmt::format("/proc/self/fd/{}", held.get());
        if (::fstat(held.get(), &info) != 0 ||
            ::chmod(self.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(self.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU)
        (void)::fchmod(fd,
                       (info.st_mode & 07777) | S_IRWXU);  // the unlink below says if it mattered
    return fd;
}

void RemoveEntry(int parent, const std::string& name, const std::string& shown);

void Empty(int directory, const std::string& shown) {
    const std::vector<std::string> names = ListNames(directory, shown);
    if (ListedHook()) ListedHook()(shown);
    for (const std::string& name : names)
        RemoveEntry(directory, name, Join(shown, name));
}

// What is not a directory goes with one unlink: a file, or a link as a link.
void RemoveNonDirectory(int parent, const std::string& name, const std::string& shown, bool link) {
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return engine::files_changed();
    ThrowIo(link ? "delete the link" : "delete the file", shown, errno);
}

void RemoveDirectory(int parent, const std::string& name, const std::string& shown) {
    {
        const engine::FileDescriptor directory(OpenToEmpty(parent, name));
        if (!directory.open()) {
            const int error = errno;
            if (error == ENOENT) return;
            // A link or a file has taken the directory's place: it goes as what it is.
            if (NotADirectoryNow(error)) return RemoveNonDirectory(parent, name, shown, true);
            ThrowIo("delete the directory", shown, error);
        }
        Empty(directory.get(), shown);
    }
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return engine::files_changed();
    // Swapped while we emptied it, which left the directory we held wherever it was moved.
    if (errno == ENOTDIR) return RemoveNonDirectory(parent, name, shown, true);
    ThrowIo("delete the directory", shown, errno);
}

void RemoveEntry(int parent, const std::string& name, const std::string& shown) {
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        ThrowIo("delete the file", shown, errno);
    }
    if (S_ISDIR(info.st_mode))
        RemoveDirectory(parent, name, shown);
    else
        RemoveNonDirectory(parent, name, shown, S_ISLNK(info.st_mode));
}

[[noreturn]] void RefuseLinkInTarget(const std::string& shown) {
    throw engine::IoError(fmt::format(
        "Could not copy into the directory '{}': it is a symbolic link, which a copy does not "
        "go through",
        shown));
}

void CopyFileEntry(int source, const std::string& name, const std::string& from, int target,
                   const std::string& to) {
    // A read-only file in the target stays, as everywhere in the file manager.
    struct stat existing {};
    if (::fstatat(target, name.c_str(), &existing, 0) == 0 && !S_ISDIR(existing.st_mode) &&
        (existing.st_mode & S_IWUSR) == 0)
        throw engine::IoError(fmt::format(
            "Could not overwrite the file '{}': access denied, the file is read-only", to));
    // Not blocking: what was a file when listed may be a pipe by now.
    const engine::FileDescriptor file(
        ::openat(source, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.open())
        throw engine::IoError(fmt::format("Could not copy the file '{}' to '{}': {}", from, to,
                                          std::strerror(errno)));
    engine::copy_file_atomically_at(file.get(), from, target, name, to);
}

void WarnSkippedLink(const std::string& shown) {
    engine::Log::warning(
        "CopyDirectory skipped the link '{}': links to directories are not followed", shown);
}

void CopyInto(int source, const std::string& from, int target, const std::string& to) {
    std::vector<std::string> directories;
    for (const std::string& name : ListNames(source, from)) {
        const std::string from_entry = Join(from, name);
        struct stat info {};
        if (::fstatat(source, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            ThrowIo("copy the file", from_entry, errno);
        if (S_ISDIR(info.st_mode)) {
            directories.push_back(name);
            continue;
        }
        struct stat named {};
        if (S_ISLNK(info.st_mode) && ::fstatat(source, name.c_str(), &named, 0) == 0 &&
            S_ISDIR(named.st_mode)) {
            WarnSkippedLink(from_entry);
            continue;
        }
        CopyFileEntry(source, name, from_entry, target, Join(to, name));
    }
    for (const std::string& name : directories) {
        const std::string from_entry = Join(from, name);
        const std::string to_entry = Join(to, name);
        const engine::FileDescriptor source_directory(
            ::openat(source, name.c_str(), kDirectoryFlags));
        if (!source_directory.open()) {
            const int error = errno;
            if (NotADirectoryNow(error) && IsLinkAt(source, name)) {  // swapped since the listing
                WarnSkippedLink(from_entry);
                continue;
            }
            ThrowIo("copy the directory", from_entry, error);
        }
        if (::mkdirat(target, name.c_str(), 0777) != 0 && errno != EEXIST)
            ThrowIo("create the directory", to_entry, errno);
        const engine::FileDescriptor target_directory(
            ::openat(target, name.c_str(), kDirectoryFlags));
        if (!target_directory.open()) {
            const int error = errno;
            if (NotADirectoryNow(error) && IsLinkAt(target, name)) RefuseLinkInTarget(to_entry);
            ThrowIo("copy into the directory", to_entry, error);
        }
        CopyInto(source_directory.get(), from_entry, target_directory.get(), to_entry);
    }
}

}  // namespace

void RemoveTree(const std::filesystem::path& path) {
    // The top is named by the caller's path; from there on, every step goes by handle.
    RemoveDirectory(AT_FDCWD, WithoutTrailingSeparators(path.string()), path.string());
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    const engine::FileDescriptor source(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!source.open()) ThrowIo("copy the directory", from, errno);
    const engine::FileDescriptor target(::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target.open()) ThrowIo("copy into the directory", to, errno);
    CopyInto(source.get(), from.string(), target.get(), to.string());
}

void SetListedHook(std::function<void(const std::string& directory)> hook) {
    ListedHook() = std::move(hook);
}

}  // namespace file_manager_tree
