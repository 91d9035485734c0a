#pragma once

// GalleryPages: the gallery a page at a time. Opening it lists the entries' names only;
// each page's tiles (time and picture) are read when that page is first asked for, so a
// gallery of thousands opens as fast as one of a page. An entry that cannot be read is
// skipped with a line in the log and kept as a marked tile: it never hides the others.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/gallery/gallery_folder.h"
#include "game/gallery/kept_pot.h"

namespace Gallery {

struct Tile {
    std::string name;
    std::optional<KeptPotSummary> pot;  // absent: the entry cannot be read
    std::string problem;                // why, when it cannot
};

class GalleryPages {
public:
    GalleryPages(GalleryFolder folder, std::size_t pageSize);

    std::size_t Count() const { return names_.size(); }
    std::size_t PageCount() const;
    std::size_t PageSize() const { return pageSize_; }
    const std::vector<std::string>& Names() const { return names_; }

    // The tiles of page `page` (from 0), newest first; read on the first ask, kept after.
    const std::vector<Tile>& Page(std::size_t page);
    // Marks an entry found damaged later (when opened whole), logging why.
    void MarkDamaged(const std::string& name, const std::string& problem);
    // Forgets an entry (deleted).
    void Forget(const std::string& name);

    const GalleryFolder& Folder() const { return folder_; }

    // Reads one tile, logging "Gallery entry <name> skipped: <why>" when it cannot be read.
    static Tile ReadTile(const GalleryFolder& folder, const std::string& name);

private:
    GalleryFolder folder_;
    std::size_t pageSize_;
    std::vector<std::string> names_;
    std::vector<std::optional<std::vector<Tile>>> pages_;
};

}  // namespace Gallery
