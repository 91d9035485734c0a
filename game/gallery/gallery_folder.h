#pragma once

// GalleryFolder: the data folder's "Gallery/", one folder per kept pot, named after the
// moment it was fired ("pot-20270102-143005-123", UTC), so that names sort by age.
//
// An entry is written whole or not at all: its files go into a hidden folder, each through
// engine::replace_file_atomically, and the folder is renamed to the entry's name once all are
// there. A reader never sees half an entry, and a failed write leaves none.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gallery/kept_pot.h"

namespace Gallery {

class GalleryFolder {
public:
    explicit GalleryFolder(std::filesystem::path root);
    // "<data folder>/Gallery".
    static GalleryFolder OfTheDataFolder();

    const std::filesystem::path& Root() const { return root_; }

    // Writes the pot as a new entry and returns its name. IoError says why it could not be
    // written (nothing of it is left then).
    std::string Keep(const KeptPot& pot);

    // The entries' names, newest first; reads none of them.
    std::vector<std::string> Names() const;
    // What a tile shows, with a cheap look at the other files (there, and not cut short).
    // EntryError says what is wrong with the entry.
    KeptPotSummary ReadSummary(const std::string& name) const;
    // The whole pot; EntryError says what is wrong with the entry.
    KeptPot Read(const std::string& name) const;
    // Removes the entry; IoError when it could not be.
    void Delete(const std::string& name);

    // The entry's folder. EntryError unless `name` is an entry's name (not a path, nothing
    // outside the gallery) and the entry is there.
    std::filesystem::path EntryPath(const std::string& name) const;

    static bool IsEntryName(const std::string& name);
    static std::string NameFor(std::int64_t madeUnixMs);

private:
    std::filesystem::path root_;
};

}  // namespace Gallery
