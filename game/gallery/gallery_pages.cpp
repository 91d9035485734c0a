/*
 * Lists the names once, at construction, and keeps a cache with one optional slot per page. Page
 * fills an empty slot through ReadTile and answers from memory afterwards; MarkDamaged edits
 * cached tiles in place, while Forget drops the name and empties the cache.
 */
#include "game/gallery/gallery_pages.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace Gallery {

// names_ is listed through folder_, which is declared before it; the parameter has been moved from
// by then. A page size of 0 becomes 1, since PageCount divides by it.
GalleryPages::GalleryPages(GalleryFolder folder, std::size_t pageSize)
    : folder_(std::move(folder)), pageSize_(std::max<std::size_t>(pageSize, 1)), names_(folder_.Names()) {
    pages_.resize(PageCount());
}

// Rounds up: 13 names at 6 a page give (13 + 5) / 6 = 3; no names give 0.
std::size_t GalleryPages::PageCount() const { return (names_.size() + pageSize_ - 1) / pageSize_; }

Tile GalleryPages::ReadTile(const GalleryFolder& folder, const std::string& name) {
    Tile tile{name, std::nullopt, {}};
    try {
        tile.pot = folder.ReadSummary(name);
    } catch (const std::exception& error) {
        // Whatever it is (running out of memory included), one entry never stops the others.
        tile.problem = error.what();
        engine::Log::warning("Gallery entry {} skipped: {}", name, tile.problem);
    }
    return tile;
}

// The reference points into the cache and holds until Forget empties it.
const std::vector<Tile>& GalleryPages::Page(std::size_t page) {
    static const std::vector<Tile> kNone;
    if (page >= pages_.size()) return kNone;
    if (!pages_[page]) {
        std::vector<Tile> tiles;
        const std::size_t from = page * pageSize_, to = std::min(names_.size(), from + pageSize_);
        for (std::size_t i = from; i < to; ++i) tiles.push_back(ReadTile(folder_, names_[i]));
        pages_[page] = std::move(tiles);
    }
    return *pages_[page];
}

void GalleryPages::MarkDamaged(const std::string& name, const std::string& problem) {
    engine::Log::warning("Gallery entry {} skipped: {}", name, problem);
    for (auto& page : pages_) {
        if (!page) continue;
        for (Tile& tile : *page)
            if (tile.name == name) {
                tile.pot.reset();
                tile.problem = problem;
            }
    }
}

void GalleryPages::Forget(const std::string& name) {
    names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
    // Every later page shifts by one: read them again when asked.
    pages_.assign(PageCount(), std::nullopt);
}

}  // namespace Gallery
