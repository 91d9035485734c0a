/*
 * Carries out single file-system steps, using POSIX calls to read and write content and
 * std::filesystem for the rest. The tests answer with a plain bool and swallow errors, while the
 * steps that act raise an IoError naming the action and the path. Text is meant to pass through
 * NativePath before it reaches a step that takes a path. Writing, deleting and overwriting first
 * check for a read-only file, so a caller that wants to delete one has to call MakeWritable before
 * RemoveFile. Nothing is shared between calls; an open descriptor lives only as long as one read
 * or write.
 */
#include "services/file_manager_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace file_manager_disk {

namespace {

// Has to be called straight after the failing system call, since a later call may change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

[[noreturn]] void ThrowReadOnly(std::string_view action, const fs::path& path) {
    throw engine::IoError(fmt::format("Could not {} '{}': access denied, the file is read-only",
                                      action, path.string()));
}

void RefuseReadOnly(std::string_view action, const fs::path& path) {
    // A missing file passes, so new files can be created. Links are followed, so a link to a
    // read-only file is refused as well.
    if (FileExists(path.string()) && IsReadOnly(path)) ThrowReadOnly(action, path);
}

// "link/" names what the link points to; "link" the link itself.
fs::path WithoutTrailingSeparators(const fs::path& path) {
    std::string text = path.string();
    // The size test keeps the root: "link//" becomes "link", but "/" stays "/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Closes the descriptor on every path out of a read or write.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // Negative after a failed open and after Close, when there is nothing left to close.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closing reports the write errors the system held back.
    std::error_code Close() {
        // The member is cleared before closing, so the destructor does not close the number again,
        // even when close reports an error. By then the system may have given that number to
        // another file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

private:
    int fd_;
};

}  // namespace

void ThrowIo(std::string_view action, const fs::path& path, std::error_code error) {
    throw engine::IoError(
        fmt::format("Could not {} '{}': {}", action, path.string(), error.message()));
}

fs::path NativePath(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        throw engine::ArgumentError("Illegal characters in path: a NUL character.", "path");
    return fs::path(text);
}

bool FileExists(const std::string& text) {
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    std::error_code error;
    const fs::file_status status = fs::status(text, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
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

bool IsReadOnly(const fs::path& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    // Only the owner's bit counts: mode 0464 is read-only here although the group may write. A
    // path that cannot be examined is not called read-only, which leaves the error to the step
    // that follows.
    return !error && (perms & fs::perms::owner_write) == fs::perms::none;
}

void MakeWritable(const fs::path& path) {
    std::error_code error;
    // A directory also needs the execute bit, without which its entries cannot be reached. The
    // bits are added to those present: a file with 0444 becomes 0644, a directory with 0555
    // becomes 0755.
    const fs::perms wanted = fs::is_directory(path, error)
                                 ? fs::perms::owner_all
                                 : fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, wanted, fs::perm_options::add, error);
    if (error) ThrowIo("change the attributes of", path, error);
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) ThrowIo("read the file", path, LastError());
    std::vector<std::uint8_t> bytes;
    // The size only serves to reserve memory, so a failing fstat is ignored.
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read until the end rather than trusting the size: some files only know it then.
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the call before any data arrived; the read is simply repeated.
            if (errno == EINTR) continue;
            ThrowIo("read the file", path, LastError());
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // Has to precede the open, because O_TRUNC empties the file at that moment.
    RefuseReadOnly("write the file", path);
    // The mode applies only to a newly created file and is reduced by the process's umask: with
    // 022 it becomes 0644.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) ThrowIo("write the file", path, LastError());
    std::size_t done = 0;
    // One write may take fewer bytes than offered. If 4 of 10 are taken, the next call starts at
    // byte 4 with 6 left. With no bytes the loop is skipped and the file stays empty.
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowIo("write the file", path, LastError());
        }
        done += static_cast<std::size_t>(put);
    }
    // Closed explicitly because the destructor would discard the error.
    if (std::error_code error = file.Close()) ThrowIo("write the file", path, error);
}

void CreateDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) ThrowIo("create the directory", path, error);
}

void RemoveFile(const fs::path& path) {
    RefuseReadOnly("delete the file", path);
    std::error_code error;
    // Removing a file that is already gone is no error and returns quietly.
    fs::remove(path, error);
    if (error) ThrowIo("delete the file", path, error);
}

void RemoveLink(const fs::path& path) {
    std::error_code error;
    fs::remove(WithoutTrailingSeparators(path), error);
    if (error) ThrowIo("delete the link", path, error);
}

void RemoveTree(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) ThrowIo("delete the directory", path, error);
}

void CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
    // Without overwrite no check is needed, since an existing target makes copy_file fail anyway.
    if (overwrite) RefuseReadOnly("overwrite the file", to);
    std::error_code error;
    fs::copy_file(from, to,
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
    if (error)
        throw engine::IoError(fmt::format("Could not copy the file '{}' to '{}': {}", from.string(),
                                          to.string(), error.message()));
}

std::vector<fs::directory_entry> ListDirectory(const fs::path& path) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // An error while opening or advancing ends the loop and is raised after it, so a partial list
    // is never returned.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error) ThrowIo("list the directory", path, error);
    return entries;
}

}  // namespace file_manager_disk
