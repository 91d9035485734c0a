#pragma once

// The file-system steps FileManager is built from, each raising an engine error
// (engine::IoError, or engine::ArgumentError for a path the system cannot take) with a
// message that names the file. Internal to FileManager.
//
// Rules of this platform that the operating system alone would not give:
// - A path holding a NUL character names no file: the system would cut it there and act on
//   another file. Existence tests say no; every other step refuses it.
// - A path the system refuses to look at (longer than it takes, in a folder we may not
//   enter, a loop of links) is not taken for an absent file: Look raises the system's error.
// - A read-only file (its owner's write bit clear) is neither overwritten nor deleted, also
//   for a user whom the system would let through.
// - Writes and copies replace the whole file at once (engine::replace_file_atomically).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace file_manager_disk {

namespace fs = std::filesystem;

[[noreturn]] void ThrowIo(std::string_view action, const fs::path& path, std::error_code error);
[[noreturn]] void ThrowIo(std::string_view action, const fs::path& path, int error);

// Raises ArgumentError for a path with a NUL character.
fs::path NativePath(const std::string& text);

enum class Kind { Nothing, File, Directory };

// What the path names, links followed; a file is anything that is not a directory. Nothing
// for a missing entry and for a path with a NUL character. A path the system will not look
// at raises IoError: "Could not <action> '<path>': <reason>".
Kind Look(const std::string& text, std::string_view action);

// An existence test that never raises, for the steps where a path that cannot be looked at
// may count as absent (the step that follows reports it).
bool DirectoryExists(const std::string& text);
// Whether the path itself (a trailing separator aside) is a symbolic link.
bool IsLink(const fs::path& path);

// Raises "Could not <action> '<path>': access denied, the file is read-only" for a read-only
// file at the path.
void RefuseReadOnly(std::string_view action, const fs::path& path);

// The most bytes ReadTextFile takes: 2 GiB - 1. The file and its text are both held whole,
// so a larger text is refused before anything is read rather than risk the memory.
inline constexpr std::uint64_t kMostTextBytes = 2147483647;

std::vector<std::uint8_t> ReadFile(const fs::path& path);
// The bytes of a file that is to become one text: "Could not read the file '<path>' as text:
// its <n> bytes are more than the 2147483647 a text may hold" past kMostTextBytes.
std::vector<std::uint8_t> ReadTextFile(const fs::path& path);
// Replaces the file's content, creating it when missing.
void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes);
// Replaces `to` with a copy of `from`.
void CopyFile(const fs::path& from, const fs::path& to);
void CreateDirectories(const fs::path& path);
void RemoveFile(const fs::path& path);
// Removes a symbolic link, whatever it points to.
void RemoveLink(const fs::path& path);

}  // namespace file_manager_disk
