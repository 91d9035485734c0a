/*
 * Turns single file-system steps into calls that either finish or raise an engine error naming the
 * path. Both readers go through ReadUpTo and differ in their byte limit. Overwriting and deleting
 * a file first pass RefuseReadOnly; the write or copy itself is then left to the engine's atomic
 * functions, while creation and removal go through std::filesystem and report success with
 * engine::files_changed(). The tests (Look, DirectoryExists, IsLink) change nothing, and no state
 * is kept between calls.
 */
#include "framework/services/file_manager_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"
#include "engine/platform/persistent_files.h"

namespace file_manager_disk {

namespace {

// Call it straight after the failed system call, since a later call may overwrite errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// "link/" names what the link points to; "link" the link itself.
fs::path WithoutTrailingSeparators(const fs::path& path) {
    std::string text = path.string();
    // The size test keeps the root: "link//" becomes "link", but "//" stops at "/" and never
    // becomes an empty path.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

[[noreturn]] void ThrowTooLargeForText(const fs::path& path, std::uint64_t size) {
    throw engine::IoError(fmt::format(
        "Could not read the file '{}' as text: its {} bytes are more than the {} a text may hold",
        path.string(), size, kMostTextBytes));
}

// The whole file, refused past `most` bytes.
std::vector<std::uint8_t> ReadUpTo(const fs::path& path, std::uint64_t most) {
    engine::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) ThrowIo("read the file", path, LastError());
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // The size serves just for an early refusal and the reservation. When fstat fails or reports
    // 0, as for files under /proc, the loop below still reads everything and applies the limit.
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size > most) ThrowTooLargeForText(path, size);
        bytes.reserve(static_cast<std::size_t>(size));
    }
    // Read until the end rather than trusting the size: some files only know it then.
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any byte arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            ThrowIo("read the file", path, LastError());
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Catches a file that grew or reported no size. The size in the message is then what was
        // read so far, at most one 65536-byte chunk past the limit; exactly `most` bytes still
        // pass.
        if (bytes.size() > most) ThrowTooLargeForText(path, bytes.size());
    }
    return bytes;
}

// Links are followed. A dangling link or a path that cannot be examined counts as no file, so
// RefuseReadOnly lets it through to the step that follows.
bool FileExists(const std::string& text) {
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    std::error_code error;
    const fs::file_status status = fs::status(text, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

// Read-only means the owner's write bit is clear.
bool IsReadOnly(const fs::path& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    // Mode 0466 counts as read-only although group and others may write; 0644 does not.
    return !error && (perms & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

void ThrowIo(std::string_view action, const fs::path& path, std::error_code error) {
    throw engine::IoError(
        fmt::format("Could not {} '{}': {}", action, path.string(), error.message()));
}

void ThrowIo(std::string_view action, const fs::path& path, int error) {
    ThrowIo(action, path, std::error_code(error, std::generic_category()));
}

fs::path NativePath(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        throw engine::ArgumentError("Illegal characters in path: a NUL character.", "path");
    return fs::path(text);
}

Kind Look(const std::string& text, std::string_view action) {
    if (text.empty() || text.find('\0') != std::string::npos) return Kind::Nothing;
    struct stat info {};
    // As stat follows links, a dangling link gives ENOENT and so Nothing. ENOTDIR arises for
    // "a.txt/b" when a.txt is a plain file.
    if (::stat(text.c_str(), &info) != 0) {
        // Only these say that nothing is there; any other reason means we could not see.
        if (errno == ENOENT || errno == ENOTDIR) return Kind::Nothing;
        ThrowIo(action, text, LastError());
    }
    return S_ISDIR(info.st_mode) ? Kind::Directory : Kind::File;
}

bool DirectoryExists(const std::string& text) {
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    std::error_code error;
    return fs::is_directory(text, error) && !error;
}

bool IsLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(WithoutTrailingSeparators(path), error)) && !error;
}

void RefuseReadOnly(std::string_view action, const fs::path& path) {
    if (FileExists(path.string()) && IsReadOnly(path))
        throw engine::IoError(fmt::format("Could not {} '{}': access denied, the file is read-only",
                                          action, path.string()));
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    // No size can exceed UINT64_MAX, so this limit never refuses a file.
    return ReadUpTo(path, UINT64_MAX);
}

std::vector<std::uint8_t> ReadTextFile(const fs::path& path) {
    return ReadUpTo(path, kMostTextBytes);
}

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // Must come first: a rename over the old file needs write permission on the folder, not on the
    // file, so the system would not object to its mode.
    RefuseReadOnly("write the file", path);
    engine::replace_file_atomically(path, bytes);
}

void CopyFile(const fs::path& from, const fs::path& to) {
    RefuseReadOnly("overwrite the file", to);
    engine::copy_file_atomically(from, to);
}

void CreateDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) ThrowIo("create the directory", path, error);
    engine::files_changed();
}

void RemoveFile(const fs::path& path) {
    RefuseReadOnly("delete the file", path);
    std::error_code error;
    // A missing file sets no error, so removing it succeeds.
    fs::remove(path, error);
    if (error) ThrowIo("delete the file", path, error);
    engine::files_changed();
}

// Has no read-only check, unlike RemoveFile: that check follows links and would judge the target's
// mode instead of the link.
void RemoveLink(const fs::path& path) {
    std::error_code error;
    fs::remove(WithoutTrailingSeparators(path), error);
    if (error) ThrowIo("delete the link", path, error);
    engine::files_changed();
}

}  // namespace file_manager_disk
