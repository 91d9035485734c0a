// Entries that cannot be read — a file missing, cut short or malformed, a format this game
// does not know — are skipped with a line in the log and a marked tile; the others read on.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/gallery/entry_files.h"
#include "game/gallery/gallery_pages.h"
#include "kept_pot_fixture.h"

namespace {

using namespace gallery_test;
using Gallery::GalleryPages;
namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
}
void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
void cut(const fs::path& file, std::size_t keep) {
    auto bytes = bytes_of(file);
    bytes.resize(keep);
    write(file, bytes);
}
void set_version(const fs::path& entry, int version) {
    std::vector<std::uint8_t> bytes = bytes_of(entry / "pot.json");
    std::string json(bytes.begin(), bytes.end());
    const std::string from = "\"version\":1,";
    json.replace(json.find(from), from.size(), "\"version\":" + std::to_string(version) + ",");
    write(entry / "pot.json", json);
}

struct DamageCase {
    const char* what;
    std::function<void(const fs::path& entry)> damage;
    const char* problem;        // why the entry is skipped
    bool found_by_the_tile;     // the tile's cheap look finds it; else opening the pot does
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

struct DamagedEntries : KeptPotTest, ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedEntries, AreSkippedWithWhyAndTheOthersReadOn) {
    const DamageCase& c = GetParam();
    GalleryFolder folder = GalleryFolder::OfTheDataFolder();
    fire_a_pot();
    const std::string older = *keeper().lastEntry;
    KeptPot pot = folder.Read(older);
    pot.madeUnixMs += 60'000;
    const std::string damaged = folder.Keep(pot);
    pot.madeUnixMs += 60'000;
    const std::string newer = folder.Keep(pot);
    c.damage(folder.Root() / damaged);
    h.log().clear();

    GalleryPages pages(folder, 12);
    ASSERT_EQ(pages.Count(), 3u);
    const std::vector<Gallery::Tile>& tiles = pages.Page(0);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].name, newer);
    EXPECT_EQ(tiles[1].name, damaged);
    EXPECT_EQ(tiles[2].name, older);
    EXPECT_TRUE(tiles[0].pot && tiles[2].pot);
    const std::string line = std::string("Gallery entry ") + damaged + " skipped: " + c.problem;
    if (c.found_by_the_tile) {
        EXPECT_FALSE(tiles[1].pot);
        EXPECT_EQ(tiles[1].problem, c.problem);
        EXPECT_THAT(h.log().texts(LogLevel::Warning), ::testing::ElementsAre(line));
    } else {
        EXPECT_TRUE(tiles[1].pot);
        EXPECT_THAT(h.log().texts(LogLevel::Warning), ::testing::IsEmpty());
    }
    try {
        folder.Read(damaged);
        ADD_FAILURE() << "the damaged entry was read";
    } catch (const Gallery::EntryError& error) {
        EXPECT_EQ(std::string(error.what()), c.problem);
    }
    EXPECT_NO_THROW(folder.Read(newer));
    EXPECT_NO_THROW(folder.Read(older));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedEntries,
    ::testing::Values(
        DamageCase{"an empty entry",
                   [](const fs::path& e) {
                       for (const char* file : Gallery::kEntryFiles) fs::remove(e / file);
                   },
                   "its pot.json is missing", true},
        DamageCase{"an empty record", [](const fs::path& e) { write(e / "pot.json", std::string()); },
                   "pot.json is empty", true},
        DamageCase{"a record that is no record", [](const fs::path& e) { write(e / "pot.json", "{\"version\":1,"); },
                   "pot.json is not a record: The text is not a JSON object.",
                   true},
        DamageCase{"a newer format", [](const fs::path& e) { set_version(e, 2); },
                   "it is in format 2, newer than this game reads (up to 1)", true},
        DamageCase{"format 0", [](const fs::path& e) { set_version(e, 0); }, "it is in format 0, which no game wrote",
                   true},
        DamageCase{"a missing shape", [](const fs::path& e) { fs::remove(e / "shape.bin"); },
                   "its shape.bin is missing", true},
        DamageCase{"a shape cut short", [](const fs::path& e) { cut(e / "shape.bin", 4000); },
                   "shape.bin is 4000 bytes where its 8192 vertices and 46848 indices take 351248 (cut short)", true},
        DamageCase{"indices past the vertices",
                   [](const fs::path& e) {
                       auto bytes = bytes_of(e / "shape.bin");
                       for (int i = 1; i <= 4; ++i) bytes[bytes.size() - i] = i == 1 ? 0x7f : 0xff;  // the last index
                       write(e / "shape.bin", bytes);
                   },
                   "shape.bin has a triangle on vertex 2147483647, past its 8192 vertices", false},
        DamageCase{"a paint PNG cut short", [](const fs::path& e) { cut(e / "paint.png", 5000); },
                   "its paint.png is cut short or not a PNG", true},
        DamageCase{"a picture PNG cut short", [](const fs::path& e) { cut(e / "picture.png", 300); },
                   "its picture.png is cut short or not a PNG", true},
        DamageCase{"an empty picture", [](const fs::path& e) { write(e / "picture.png", std::string()); },
                   "its picture.png is empty", true}));

}  // namespace
