// FileManager's operations that report through a FileCatchData record.

#include "framework/services/file_manager.h"

#include <exception>
#include <span>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "framework/services/file_manager_disk.h"
#include "framework/services/file_manager_tree.h"
#include "framework/services/file_utils.h"
#include "framework/services/string_extension.h"

namespace disk = file_manager_disk;
namespace tree = file_manager_tree;
namespace fs = std::filesystem;
using disk::Kind;
using GameUtils::Extension::IsNullOrEmpty;

namespace {

FileCatchData FailedPrecondition() {
    FileCatchData record;
    record.state = false;
    return record;
}

void Fail(FileCatchData& record, const std::exception& error) {
    record.state = false;
    record.message = error.what();
}

// Whether `inner` is `outer` or lies inside it, once links and ".." are resolved.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
    // The outer path must exist for canonical to succeed, while weakly_canonical accepts an inner
    // path whose last parts do not exist yet, as with a copy target still to be created. If either
    // path cannot be resolved, the answer is false.
    std::error_code error;
    const fs::path resolved_outer = fs::canonical(outer, error);
    if (error) return false;
    const fs::path resolved_inner = fs::weakly_canonical(inner, error);
    if (error) return false;
    auto in = resolved_inner.begin();
    for (const fs::path& part : resolved_outer) {
        if (part.empty()) continue;  // the trailing separator of "dir/"
        // Comparing whole components keeps similar names apart: with outer /a/b, the path /a/b/c
        // matches every part and gives true, while /a/bc fails at "bc" against "b". An inner path
        // that runs out first is a parent of the outer one and gives false.
        if (in == resolved_inner.end() || *in != part) return false;
        ++in;
    }
    return true;
}

// Throws ArgumentError unless the range lies within size bytes. An empty range right at the end
// passes: size 10, from 10, length 0.
void CheckRange(std::size_t size, int from, int length) {
    if (from < 0) throw engine::ArgumentError("The start index is negative.", "from");
    if (length < 0) throw engine::ArgumentError("The length is negative.", "length");
    // The negative checks above make these casts value-preserving, and testing from against size
    // first keeps the subtraction from wrapping round. With size 10, from 8 and length 3, only 2
    // bytes remain, so the range is refused.
    if (static_cast<std::size_t>(from) > size ||
        static_cast<std::size_t>(length) > size - static_cast<std::size_t>(from))
        throw engine::ArgumentError(
            fmt::format("{} bytes from index {} lie outside the {} bytes given.", length, from,
                        size),
            "length");
}

// Turns an exception from the write into a failed record, so callers can return the result
// directly without a try block of their own.
FileCatchData WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileCatchData record;
    try {
        disk::WriteFile(disk::NativePath(path), bytes);
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

}  // namespace

std::optional<FileCatchData> FileManager::ReadAllText(const Text& path) {
    if (IsNullOrEmpty(path)) return std::nullopt;
    // The path was checked just above, so the optional is dereferenced without another test. Both
    // the lookup and the read use this normalised form.
    const std::string normalised = *FileUtils::Replace(path);
    FileCatchData record;
    try {
        if (disk::Look(normalised, "read the file") == Kind::File) {
            record.data =
                TextEncoding::DecodeFile(disk::ReadTextFile(disk::NativePath(normalised)));
            return record;
        }
        // Something other than a file at the path is a failure without a message, which sets it
        // apart from a caught error.
        record.state = false;
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    // Each failure ends here, so the payload of a failed text read is an empty string rather than
    // absent. ReadAllBytes differs: its payload stays absent on failure.
    record.data = std::string();
    return record;
}

std::optional<FileCatchData> FileManager::ReadAllBytes(const Text& path) {
    if (IsNullOrEmpty(path)) return std::nullopt;
    FileCatchData record;
    try {
        if (disk::Look(*path, "read the file") == Kind::File)
            record.data = disk::ReadFile(disk::NativePath(*path));
        else
            record.state = false;
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

std::optional<FileCatchData> FileManager::WriteAllBytes(const Text& filePath, const Text& data) {
    if (IsNullOrEmpty(filePath) || IsNullOrEmpty(data)) return std::nullopt;
    FileCatchData record;
    try {
        // The conversion runs inside this try block because WriteBytes only catches what the write
        // itself throws.
        return WriteBytes(*filePath, *GetBytesByString(data));
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

FileCatchData FileManager::WriteAllBytes(const Text& filePath, const std::optional<Bytes>& bytes) {
    // Only absent bytes are refused. A present but empty vector goes on to WriteBytes, unlike the
    // text overload, which returns nullopt for empty data.
    if (!bytes.has_value() || IsNullOrEmpty(filePath)) return FailedPrecondition();
    return WriteBytes(*filePath, *bytes);
}

FileCatchData FileManager::WriteAllBytes(const Text& filePath, const std::optional<Bytes>& bytes,
                                         int from, int length) {
    if (!bytes.has_value() || IsNullOrEmpty(filePath)) return FailedPrecondition();
    FileCatchData record;
    try {
        CheckRange(bytes->size(), from, length);
    } catch (const std::exception& error) {
        Fail(record, error);
        return record;
    }
    // subspan has undefined behaviour outside the vector, so CheckRange has to come first. The
    // span only views the caller's bytes, and they are not copied here.
    return WriteBytes(*filePath, std::span(*bytes).subspan(static_cast<std::size_t>(from),
                                                           static_cast<std::size_t>(length)));
}

std::optional<FileCatchData> FileManager::WriteAllText(const Text& path, const Text& info,
                                                       TextEncoding encoding) {
    if (IsNullOrEmpty(path) || IsNullOrEmpty(info)) return std::nullopt;
    FileCatchData record;
    try {
        // The mark has to precede the encoded text in the file. Both are joined in memory before
        // the write begins, so an encoding error is recorded without the file being opened by
        // WriteBytes.
        Bytes bytes = encoding.ByteOrderMark();
        const Bytes text = encoding.Encode(*info);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return WriteBytes(*path, bytes);
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

std::optional<FileCatchData> FileManager::WriteAllText(const Text& path, const Text& info) {
    return WriteAllText(path, info, TextEncoding::Utf8);
}

FileCatchData FileManager::CreateDirectory(const Text& path) {
    if (IsNullOrEmpty(path)) return FailedPrecondition();
    FileCatchData record;
    try {
        // A directory that is already there counts as success and is left as it is.
        if (disk::Look(*path, "create the directory") != Kind::Directory)
            disk::CreateDirectories(disk::NativePath(*path));
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

FileCatchData FileManager::DeleteFile(const Text& path) {
    if (IsNullOrEmpty(path)) return FailedPrecondition();
    FileCatchData record;
    try {
        // When the lookup finds no file, nothing is removed and the record still reports success,
        // so deleting twice is not an error.
        if (disk::Look(*path, "delete the file") == Kind::File)
            disk::RemoveFile(disk::NativePath(*path));
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

std::optional<FileCatchData> FileManager::CopyFile(const Text& from, const Text& to) {
    if (IsNullOrEmpty(from) || IsNullOrEmpty(to)) return std::nullopt;
    FileCatchData record;
    try {
        if (disk::Look(*from, "copy the file") != Kind::File) {
            record.state = false;
            return record;
        }
        const fs::path source = disk::NativePath(*from);
        const fs::path target = disk::NativePath(*to);
        // The copy replaces the target by its name, which would only put the source back.
        std::error_code unknown;
        // With the error code overload, equivalent returns false instead of throwing when the
        // target does not exist yet, and the copy goes on.
        if (fs::equivalent(source, target, unknown)) return record;
        // The returned record is dropped on purpose of flow: for a bare file name such as "b.txt"
        // the parent path is empty, CreateDirectory answers with a failed precondition, and the
        // copy still proceeds in the current directory.
        CreateDirectory(target.parent_path().string());
        disk::CopyFile(source, target);
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

// A source that is not a directory is no failure: the target is still created, nothing is copied,
// and the record reports success. The check for a target inside the source comes before anything
// is created, so a refused copy leaves no new directory behind in the source.
std::optional<FileCatchData> FileManager::CopyDirectory(const Text& from, const Text& to) {
    if (IsNullOrEmpty(from) || IsNullOrEmpty(to)) return std::nullopt;
    FileCatchData record;
    try {
        const fs::path target = disk::NativePath(*to);
        const bool has_source = disk::Look(*from, "copy the directory") == Kind::Directory;
        const fs::path source = has_source ? fs::path(*from) : fs::path();
        // The walk below follows no link inside the source, so only the top can lead into it.
        if (has_source && IsSameOrInside(target, source))
            throw engine::InvalidOperationError(fmt::format(
                "Cannot copy the directory '{}' into itself: '{}' lies inside it.", *from, *to));
        if (disk::Look(*to, "copy into the directory") != Kind::Directory)
            disk::CreateDirectories(target);
        if (has_source) tree::CopyTree(source, target);
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

std::optional<FileCatchData> FileManager::DeleteDirectory(const Text& path) {
    if (IsNullOrEmpty(path)) return std::nullopt;
    FileCatchData record;
    try {
        // No directory at the path means there is nothing to delete, which is reported as success.
        if (disk::Look(*path, "delete the directory") != Kind::Directory) return record;
        const fs::path directory = disk::NativePath(*path);
        // Going through a link would delete what lies outside the tree.
        if (disk::IsLink(directory))
            disk::RemoveLink(directory);
        else
            tree::RemoveTree(directory);
    } catch (const std::exception& error) {
        Fail(record, error);
    }
    return record;
}

// Empties a directory by deleting it and creating it again, so a missing one ends up created. An
// absent or empty path returns true with nothing done.
bool FileManager::ClearDirectory(const Text& folderPath) {
    if (IsNullOrEmpty(folderPath)) return true;
    std::string failure;
    try {
        std::optional<FileCatchData> deleted;
        if (disk::Look(*folderPath, "clear the directory") == Kind::Directory)
            deleted = DeleteDirectory(folderPath);
        // This runs even when the deletion failed, so that the directory exists afterwards. The
        // deletion's outcome is looked at only then: with no deletion attempted, or a successful
        // one, the result is true.
        disk::CreateDirectories(disk::NativePath(*folderPath));
        if (!deleted || deleted->state) return true;
        failure = deleted->message;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Reached both by a failed deletion, with the message from its record, and by an exception
    // caught here. The caller gets only false, so the reason is found in the log.
    engine::Log::error("SafeClearDir failed! path = {0} with err = {1}", *folderPath, failure);
    return false;
}
