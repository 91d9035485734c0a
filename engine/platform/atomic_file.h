#pragma once

// Whole-file writes and copies that a kill, a full disk or a file size limit can never leave
// half done.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// How a write treats what is at its path already.
struct WriteRules {
    // A link at the path: written through (the file it names is replaced), as for a path the
    // player named; or, when false, replaced itself by the new file, and the folder the path
    // names opened only when it is a folder and not a link. The game's own files in its data
    // folder are written so: anyone who can write there could have planted a link at one.
    bool through_a_link = true;
    // Only where nothing has the name yet: otherwise IoError with "File exists" and nothing
    // written. For names that must never replace one another (pictures, snapshots).
    bool only_a_new_name = false;
};

// The game's own files in its data folder: never through a link, whatever was planted there.
inline constexpr WriteRules kOwnFile{.through_a_link = false, .only_a_new_name = false};
// A new file of the game's own that must not replace another.
inline constexpr WriteRules kOwnNewFile{.through_a_link = false, .only_a_new_name = true};

// Replaces the file at `path` with `bytes`: they go to a new file in the same folder, which is
// flushed to the disk and then renamed over `path`, so a reader sees the old content or the
// new, never a cut file. Where the file system allows, the new file has no name until it is
// complete, so not even a kill leaves it behind. A link at `path` is written through (the file
// it names is replaced). A file that is replaced keeps its permission bits. On any failure the
// old file is as it was, no temporary file is left, and `IoError` says why: "Could not write
// the file '<path>': <reason>" with the system's reason ("No space left on device", "File too
// large", ...).
void replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void replace_file_atomically(const std::filesystem::path& path, std::string_view text);
void replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             const WriteRules& rules);
void replace_file_atomically(const std::filesystem::path& path, std::string_view text, const WriteRules& rules);

// The same replacement for a file written bit by bit (a recording): the new file is open in
// the target's folder from the start, with no name (or a hidden one) until `commit`, which
// flushes it and renames it over the path. Destroyed without a commit, it leaves nothing and
// the old file as it was. IoError as above, from the constructor or from `commit`.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& path, const WriteRules& rules = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the content goes.
    int fd() const { return fd_; }
    void commit();

private:
    std::filesystem::path path_;
    WriteRules rules_;
    int folder_ = -1;
    int fd_ = -1;
    std::string name_;
    std::string temporary_;
};

// What a leftover hidden temporary of these writes is called: ".<name>.<8 hex digits>.tmp".
// Only a kill in mid-write on a file system that cannot make unnamed files leaves one.
bool is_temporary_name(std::string_view name);
// Removes the leftover temporaries (regular files only) in `folder`; how many went.
int remove_leftover_temporaries(const std::filesystem::path& folder);

// Copies the file `from` over `to` in the same way. The copy takes the permission bits of
// `from`; a link at `to` is replaced by the copy, never written through. Failures say "Could
// not copy the file '<from>' to '<to>': <reason>".
void copy_file_atomically(const std::filesystem::path& from, const std::filesystem::path& to);

// The copy for walks that hold their folders open, so that a folder swapped for a link on the
// way cannot lead the copy elsewhere: the open file `from_fd` becomes the entry `to_name` of
// the open folder `to_folder_fd`. `from` and `to` only name the files in errors.
void copy_file_atomically_at(int from_fd, const std::filesystem::path& from, int to_folder_fd,
                             const std::string& to_name, const std::filesystem::path& to);

// A write past the process's file size limit raises SIGXFSZ, which kills the process unless it
// is ignored; with it ignored the write fails with EFBIG and the caller gets a record. The
// functions above call this themselves; a program may call it at start-up for its other writes.
void ignore_file_size_signal();

}  // namespace engine
