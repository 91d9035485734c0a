#pragma once

// FileManager: the game's toolbox for the local file system. Every operation is static and
// keeps no state.
//
// The operations that return a FileCatchData never raise: a failure is `state` false, with
// the caught error's message (or an empty message when a precondition failed, such as a
// missing source file). Those that return an empty optional instead did nothing, because an
// argument was absent or empty. The listings, GetLength, CheckFileAndCreateDirWhenNeeded and
// the conversions raise the engine's errors (IoError, ArgumentError) to the caller.
//
// Paths are passed to the system as given; only ReadAllText turns backslashes into slashes.
// A path the system refuses (too long, in a folder we may not enter) is a failure with the
// system's reason, never taken for a missing file. Texts are UTF-8.
//
// Writes and copies replace the whole file at once: the new content goes to a new file in the
// same folder, flushed, then renamed over the old, so a full disk, a file size limit or a kill
// leaves the old content and no stray file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/file_catch_data.h"
#include "framework/services/file_manager_text_encoding.h"

class FileManager {
public:
    using Text = std::optional<std::string>;
    using Bytes = std::vector<std::uint8_t>;

    // Put in front of the paths FullPathToAssetPath returns.
    static constexpr std::string_view AssetsFolderName = "Assets";

    FileManager() = default;

    // The text, decoded by the byte-order mark it starts with (UTF-8 without one). A missing
    // file fails with an empty message, a file of more than 2147483647 bytes (2 GiB - 1) with
    // one that says so, before it is read; on failure `data` is empty text.
    static std::optional<FileCatchData> ReadAllText(const Text& path);
    // The bytes; on failure `data` is absent.
    static std::optional<FileCatchData> ReadAllBytes(const Text& path);

    // The UTF-8 bytes of data.
    static std::optional<FileCatchData> WriteAllBytes(const Text& filePath, const Text& data);
    // Absent bytes or an absent or empty path fail with an empty message and touch nothing.
    static FileCatchData WriteAllBytes(const Text& filePath, const std::optional<Bytes>& bytes);
    // `length` bytes from index `from`. A range outside `bytes` fails before the file is
    // touched.
    static FileCatchData WriteAllBytes(const Text& filePath, const std::optional<Bytes>& bytes,
                                       int from, int length);

    // Replaces the file's content with info in the encoding, its byte-order mark first.
    static std::optional<FileCatchData> WriteAllText(const Text& path, const Text& info,
                                                     TextEncoding encoding);
    // UTF-8 without a byte-order mark.
    static std::optional<FileCatchData> WriteAllText(const Text& path, const Text& info);

    // Creates the directory and its missing parents; succeeds when it exists already.
    static FileCatchData CreateDirectory(const Text& path);
    // Succeeds when there is no file to delete. A read-only file is not deleted.
    static FileCatchData DeleteFile(const Text& path);
    // Creates the target's directory and replaces the target (a link there is replaced, not
    // written through); the copy takes the source's permission bits. A target that is the
    // source itself, by whatever path, is left as it is.
    static std::optional<FileCatchData> CopyFile(const Text& from, const Text& to);
    // Copies the files and, depth first, the directories inside `from` into `to` (created
    // when missing); existing files in `to` are replaced. Inside `from`, a link to a
    // directory is skipped with a warning in the log (a link to a file is copied as the
    // file); inside `to`, a link where a directory goes is refused. Stops at the first
    // failure, also one inside a subdirectory. Copying a directory into itself or into a
    // directory inside it is refused, touching nothing.
    static std::optional<FileCatchData> CopyDirectory(const Text& from, const Text& to);
    // Deletes the directory and everything in it, read-only files and directories included.
    // A link is deleted, never followed, also one swapped in while the deletion runs. Stops
    // at the first failure, also one inside a subdirectory.
    static std::optional<FileCatchData> DeleteDirectory(const Text& path);

    // Leaves an existing, empty directory. False, with the error line "SafeClearDir failed!
    // path = <folderPath> with err = <message>", when anything failed, including content
    // that could not be deleted. True for an absent or empty path.
    static bool ClearDirectory(const Text& folderPath);
    // Creates the directory that is to hold the file.
    static void CheckFileAndCreateDirWhenNeeded(const Text& filePath);
    // The file's size in bytes; 0 for an absent or empty path.
    static std::int64_t GetLength(const Text& path);

    // The files at any depth under path whose names match pattern ('*' any run of
    // characters, '?' one character, all else literal), each path starting with `path`,
    // sorted. Absent for an absent or empty path. Links to directories are not followed.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(const Text& path,
                                                                           const Text& pattern);
    // The directories at any depth under path, each starting with `path`, sorted. Absent for
    // an absent path; an empty one raises ArgumentError.
    static std::optional<std::vector<std::string>> GetAllDirsInFolder(const Text& path);

    // Absent for an absent or empty info.
    static std::optional<Bytes> GetBytesByString(const Text& info);
    static Text GetStringByBytes(const std::optional<Bytes>& bytes);
    // Backslashes to slashes; empty text stays empty.
    static Text FormatToVelorPath(const Text& path);
    // A path under the application's data folder as "Assets/..."; absent for any other.
    static Text FullPathToAssetPath(const Text& full_path);
    // The extension with its dot, in lower case by the current culture; empty when none.
    static Text GetFileExtension(const Text& path);
    // path cut before its last '.', which may sit in a directory name.
    static Text RemoveFileExtension(const Text& path);
};
