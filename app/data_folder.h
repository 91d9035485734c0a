#pragma once

// The data folder the game writes its pictures and files to: checked before any play, held
// by one game at a time, and cleared of what a killed write left.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/file_descriptor.h"

namespace app {

// Makes the folder if it is missing and tries a write in it. Nothing when the game can use
// it; otherwise why not, e.g. "the data folder '/x' is not a folder".
std::optional<std::string> data_folder_problem(const std::filesystem::path& folder);

// The data folder held for the whole run (an `flock` on its `.pottery-lock`), so that two
// games never write into one folder at once: a second one is told why and goes.
class DataFolderLock {
public:
    // The lock, or why it cannot be had: "the data folder '<dir>' is in use by another game".
    static DataFolderLock take(const std::filesystem::path& folder, std::string& problem);
    bool held() const { return fd_.open(); }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    engine::FileDescriptor fd_;
};

inline constexpr const char* kLockFile = ".pottery-lock";

// The folders the game writes (the data folder, Screenshots, Exports, Gallery) cleared of the
// hidden temporary files a kill in mid-write can leave; only with the lock held.
void remove_leftover_temporaries(const std::filesystem::path& folder);

// What stands in the way of writing a file the player named (--out, --record-audio): nothing
// for a regular file that may be written or a name nothing has; otherwise why not, e.g. "it is
// a pipe, not a file" or "it is read-only". A link is followed to what it names.
std::optional<std::string> output_file_problem(const std::filesystem::path& file);

}  // namespace app
