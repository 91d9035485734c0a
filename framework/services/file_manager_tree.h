#pragma once

// The walks FileManager makes through whole trees. They go by open directory handles: every
// step names an entry of a directory held open, never a path the system resolves again, and
// never goes through a link. So a directory swapped for a link while a walk runs cannot lead
// it out of its tree. Internal to FileManager; failures raise engine::IoError naming the
// entry.

#include <filesystem>
#include <functional>
#include <string>

namespace file_manager_tree {

// Deletes the directory at `path` (itself no link) and everything in it; a link inside is
// deleted as a link. A directory whose owner may not list or change it is given those rights
// first, so a user deletes a read-only tree as root would. Stops at the first failure.
void RemoveTree(const std::filesystem::path& path);

// Copies what is in the directory `from` into the directory `to` (both there; links in the
// two paths themselves are followed): the files, in the order the system lists them, then
// the directories, depth first, each created in `to` when missing. Inside `from`, a link to
// a directory is skipped with a warning in the log ("CopyDirectory skipped the link '<path>':
// links to directories are not followed"); a link to a file is copied as the file. Inside
// `to`, a link where a directory goes is refused. Files in `to` are replaced, read-only ones
// refused. Stops at the first failure.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// For tests: called with the path of each directory a deletion has listed, before it
// deletes what is in it, so that a test can change the tree under a running walk.
void SetListedHook(std::function<void(const std::string& directory)> hook);

}  // namespace file_manager_tree
