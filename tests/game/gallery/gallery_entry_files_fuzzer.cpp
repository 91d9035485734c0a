// A whole entry read from disk, its four files made from the input: the first six bytes give
// the lengths of pot.json, shape.bin and paint.png (16 bits each, little-endian), the rest is
// picture.png. The reader's one way to refuse is EntryError; what it reads is a pot that both
// writers either refuse (InvalidOperationError) or write with every number finite.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/gallery/entry_reader.h"
#include "tests/game/gallery/export_check.h"

namespace {

// One folder for the run, removed at its end (kept alive until then: the removal runs after
// the statics are gone).
const std::filesystem::path& entry_folder() {
    static const std::filesystem::path* const folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "gallery_entry_files_XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr) std::abort();
        auto* kept = new std::filesystem::path(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(entry_folder(), ignored);
        });
        return kept;
    }();
    return *folder;
}

void put(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size))) std::abort();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    std::size_t lengths[3];
    for (int i = 0; i < 3; ++i) lengths[i] = data[2 * i] | static_cast<std::size_t>(data[2 * i + 1]) << 8;
    std::size_t at = 6;
    const char* names[] = {"pot.json", "shape.bin", "paint.png", "picture.png"};
    const std::filesystem::path& folder = entry_folder();
    for (int i = 0; i < 4; ++i) {
        const std::size_t length = i < 3 ? std::min(lengths[i], size - at) : size - at;
        put(folder / names[i], data + at, length);
        at += length;
    }
    try {
        (void)Gallery::ReadEntrySummary(folder);
    } catch (const Gallery::EntryError&) {
    }
    try {
        const Gallery::KeptPot pot = Gallery::ReadEntry(folder);
        if (!pot.picture || pot.picture->width() != Gallery::kPictureSide || !pot.state.paint ||
            pot.state.paint->width() > Gallery::kPaintWidth || pot.state.paint->height() > Gallery::kPaintHeight)
            std::abort();
        export_check::both_formats(pot.state);
    } catch (const Gallery::EntryError&) {
    }
    return 0;
}
