#pragma once

// The file-system steps FileManager is built from, each raising an engine error
// (engine::IoError, or engine::ArgumentError for a path the system cannot take) with a
// message that names the file. Internal to FileManager.
//
// Rules of this platform that the operating system alone would not give:
// - A path holding a NUL character names no file: the system would cut it there and act on
//   another file. Existence tests say no; every other step refuses it.
// - A read-only file (its owner's write bit clear) is neither overwritten nor deleted, also
//   for a user whom the system would let through.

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

// Raises ArgumentError for a path with a NUL character.
fs::path NativePath(const std::string& text);

// Existence tests never raise: a path that cannot be looked at names nothing. A file is
// anything that exists and is not a directory; links are followed.
bool FileExists(const std::string& text);
bool DirectoryExists(const std::string& text);
// Whether the path itself (a trailing separator aside) is a symbolic link.
bool IsLink(const fs::path& path);

bool IsReadOnly(const fs::path& path);
// Gives the owner the rights to change the file, or to empty the directory.
void MakeWritable(const fs::path& path);

std::vector<std::uint8_t> ReadFile(const fs::path& path);
// Replaces the file's content, creating it when missing.
void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes);
void CreateDirectories(const fs::path& path);
void RemoveFile(const fs::path& path);
// Removes a symbolic link, whatever it points to.
void RemoveLink(const fs::path& path);
// Removes a directory and everything inside it, read-only files included.
void RemoveTree(const fs::path& path);
void CopyFile(const fs::path& from, const fs::path& to, bool overwrite);
// The entries directly inside a directory, in the order the system lists them.
std::vector<fs::directory_entry> ListDirectory(const fs::path& path);

}  // namespace file_manager_disk
