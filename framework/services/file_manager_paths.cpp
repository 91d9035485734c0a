// FileManager's listings, sizes and conversions of paths and texts. These raise the engine's
// errors to the caller.

#include <fnmatch.h>

#include <algorithm>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/numeric/culture.h"
#include "framework/services/file_manager.h"
#include "framework/services/file_manager_disk.h"
#include "framework/services/string_extension.h"

namespace disk = file_manager_disk;
namespace fs = std::filesystem;
using GameUtils::Extension::IsNullOrEmpty;

namespace {

// Walks the tree under path without following links to directories, which could lead in
// circles; a link is listed for what it points to.
template <class Keep>
std::vector<std::string> ListTree(const std::string& path, Keep keep) {
    const fs::path root = disk::NativePath(path);
    std::vector<std::string> found;
    std::error_code error;
    // increment(error) is used because ++ would raise the standard library's exception instead of
    // the engine's. One folder that cannot be read ends the walk, and the names found so far are
    // dropped for the error.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (keep(*it)) found.push_back(it->path().string());
    }
    if (error) disk::ThrowIo("list the directory", root, error);
    // Directory order is unspecified, so sorting makes the result repeatable. It compares bytes:
    // "B" comes before "a", and "a.txt" before "a/b.txt", as '.' is one below '/'.
    std::sort(found.begin(), found.end());
    return found;
}

// fnmatch knows brackets and backslash escapes too; here only '*' and '?' are wildcards.
std::string WildcardsOnly(const std::string& pattern) {
    // Each '[' becomes a bracket set holding just itself: "a[1]*.txt" turns into "a[[]1]*.txt",
    // where the later ']' is literal. Backslashes are left alone here because the caller passes
    // FNM_NOESCAPE.
    std::string escaped;
    for (char c : pattern) {
        if (c == '[')
            escaped += "[[]";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

void FileManager::CheckFileAndCreateDirWhenNeeded(const Text& filePath) {
    if (IsNullOrEmpty(filePath)) return;
    std::error_code error;
    // Made absolute first so that a bare "save.dat" has the current directory as its parent, not
    // an empty path. With a trailing slash, "saves/slot/" has "saves/slot" as parent, so slot
    // itself is created.
    const fs::path full = fs::absolute(disk::NativePath(*filePath), error);
    if (error) disk::ThrowIo("find the directory of", *filePath, error);
    const fs::path directory = full.parent_path();
    if (!disk::DirectoryExists(directory.string())) disk::CreateDirectories(directory);
}

std::int64_t FileManager::GetLength(const Text& path) {
    if (IsNullOrEmpty(path)) return 0;
    const fs::path file = disk::NativePath(*path);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // A missing file raises here instead of counting as 0 bytes. Without the check, the error
    // value of file_size would be returned as -1.
    if (error) disk::ThrowIo("get the size of", file, error);
    return static_cast<std::int64_t>(size);
}

std::optional<std::vector<std::string>> FileManager::GetSpecifyFilesInFolder(const Text& path,
                                                                             const Text& pattern) {
    if (IsNullOrEmpty(path)) return std::nullopt;
    if (!pattern.has_value())
        throw engine::ArgumentAbsentError("The pattern is absent.", "pattern");
    // fnmatch takes a C string and would stop at the NUL, matching by a shortened pattern.
    if (pattern->find('\0') != std::string::npos)
        throw engine::ArgumentError("Illegal characters in pattern: a NUL character.", "pattern");
    const std::string wildcards = WildcardsOnly(*pattern);
    return ListTree(*path, [&](const fs::directory_entry& entry) {
        std::error_code unknown;
        // Tests the entry's own name, not its path. is_directory follows links, so a link to a
        // directory is left out, while a dangling link counts as a file. Without FNM_PERIOD, '*'
        // also matches names that start with a dot.
        return !entry.is_directory(unknown) &&
               ::fnmatch(wildcards.c_str(), entry.path().filename().c_str(), FNM_NOESCAPE) == 0;
    });
}

std::optional<std::vector<std::string>> FileManager::GetAllDirsInFolder(const Text& path) {
    if (!path.has_value()) return std::nullopt;
    if (path->empty()) throw engine::ArgumentError("The path is empty.", "path");
    return ListTree(*path, [](const fs::directory_entry& entry) {
        std::error_code unknown;
        // A link to a directory is listed here, though the walk does not enter it.
        return entry.is_directory(unknown);
    });
}

std::optional<FileManager::Bytes> FileManager::GetBytesByString(const Text& info) {
    if (IsNullOrEmpty(info)) return std::nullopt;
    return TextEncoding(TextEncoding::Utf8).Encode(*info);
}

FileManager::Text FileManager::GetStringByBytes(const std::optional<Bytes>& bytes) {
    if (!bytes.has_value()) return std::nullopt;
    // Decode, unlike DecodeFile, does not look for a mark: a leading byte-order mark stays in the
    // text as U+FEFF. Empty bytes give empty text, not an absent one.
    return TextEncoding(TextEncoding::Utf8).Decode(*bytes);
}

FileManager::Text FileManager::FormatToVelorPath(const Text& path) {
    if (!path.has_value()) return std::nullopt;
    std::string formatted = *path;
    std::replace(formatted.begin(), formatted.end(), '\\', '/');
    return formatted;
}

FileManager::Text FileManager::FullPathToAssetPath(const Text& full_path) {
    if (!full_path.has_value()) return std::nullopt;
    std::string path = *FormatToVelorPath(full_path);
    const std::string data_path = engine::Application::data_path();
    // The empty test also protects the loop below: every path starts with empty text, and find
    // would keep finding it without end.
    if (data_path.empty() || !path.starts_with(data_path)) return std::nullopt;
    for (std::size_t at = path.find(data_path); at != std::string::npos;
         at = path.find(data_path, at))
        path.erase(at, data_path.size());
    // The slash comes from what is left of the path: with data folder "/game/Data",
    // "/game/Data/ui/a.png" leaves "/ui/a.png" and gives "Assets/ui/a.png". The data folder itself
    // gives "Assets".
    return std::string(AssetsFolderName) + path;
}

FileManager::Text FileManager::GetFileExtension(const Text& path) {
    if (!path.has_value()) return std::nullopt;
    // Just the last extension of the file name counts: "a/b.tar.GZ" gives ".gz", and ".profile"
    // gives empty text, as a leading dot starts no extension.
    return engine::Culture::current().to_lower(fs::path(*path).extension().string());
}

FileManager::Text FileManager::RemoveFileExtension(const Text& path) {
    if (!path.has_value()) return std::nullopt;
    // "photo.tar.gz" has its last dot at index 9 and becomes "photo.tar"; "dir.v2/readme" has it
    // at 3 and becomes "dir".
    const std::size_t dot = path->rfind('.');
    if (dot == std::string::npos) return path;
    return path->substr(0, dot);
}
