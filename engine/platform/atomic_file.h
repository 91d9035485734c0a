#pragma once

// Whole-file writes and copies that a kill, a full disk or a file size limit can never leave
// half done.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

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
