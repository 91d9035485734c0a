#pragma once

// Whole-file writes that a kill, a full disk or a file size limit can never leave half done.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `bytes`: they go to a new file beside it, which is flushed
// to the disk and then renamed over `path`, so a reader sees the old content or the new, never
// a cut file. A link at `path` is written through (the file it names is replaced). A file that
// is replaced keeps its permission bits. On any failure the old file is as it was, no
// temporary file is left, and `IoError` says why: "Could not write the file '<path>': <reason>"
// with the system's reason ("No space left on device", "File too large", ...).
void replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void replace_file_atomically(const std::filesystem::path& path, std::string_view text);

// A write past the process's file size limit raises SIGXFSZ, which kills the process unless it
// is ignored; with it ignored the write fails with EFBIG and the caller gets a record. The
// replace above calls this itself; a program may call it at start-up for its other writes.
void ignore_file_size_signal();

}  // namespace engine
