// Entries that cannot be read — a file missing, cut short or malformed, a format this game
// does not know — are skipped with a line in the log and a marked tile; the others read on.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/render/texture.h"
#include "game/gallery/entry_files.h"
#include "game/gallery/gallery_pages.h"
#include "kept_pot_fixture.h"

namespace {

using namespace gallery_test;
using Gallery::GalleryPages;
namespace fs = std::filesystem;

// Stream buffer iterators copy every byte as it is, whitespace included. A file that cannot be
// opened gives an empty vector.
std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before any helper or the gallery reads it again.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
}
// The overload for text. Emptying a file is spelled write(file, std::string()), which picks this
// one unambiguously.
void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
// keep has to be smaller than the file: resize would pad a shorter one with zeros, and the entry
// would be too long instead of cut.
void cut(const fs::path& file, std::size_t keep) {
    auto bytes = bytes_of(file);
    bytes.resize(keep);
    write(file, bytes);
}
// A PNG of the given size, as another program could have put in the entry.
void write_png(const fs::path& file, int width, int height) {
    // The result is a complete, valid PNG, so its dimensions are the only thing left for the
    // gallery to object to.
    engine::Texture picture(width, height);
    picture.fill(engine::Color32(200, 100, 50, 255));
    write(file, picture.encode_to_png());
}
// The record with the value after `field` (the text up to the next ',' or '}') replaced.
void set_field(const fs::path& entry, const std::string& field, const std::string& value) {
    // field is matched as raw text at its first occurrence and must run up to the colon. With
    // "glaze":{"r": the replaced part starts right after that colon and ends before the next
    // comma, so g and b keep their values. The value goes in as text, which lets 1e300 reach the
    // reader although no float can hold it.
    std::vector<std::uint8_t> bytes = bytes_of(entry / "pot.json");
    std::string json(bytes.begin(), bytes.end());
    const std::size_t at = json.find(field);
    // A failed assertion leaves only this helper, not the test that called it; the record is then
    // unchanged.
    ASSERT_NE(at, std::string::npos) << field;
    const std::size_t from = at + field.size(), to = json.find_first_of(",}", from);
    json.replace(from, to - from, value);
    write(entry / "pot.json", json);
}
// The shape with one float (counted from the first position) replaced.
void set_shape_float(const fs::path& entry, std::size_t index, float value) {
    std::vector<std::uint8_t> bytes = bytes_of(entry / "shape.bin");
    // Skips the 16-byte header. The whole file is 16 + 8192 * 20 + 46848 * 4 = 351248 bytes: five
    // floats a vertex, then the indices. Index 5 is byte 36, the third coordinate of the second
    // vertex; index 8192 * 3 + 7 passes all the positions and lands among the texture coordinates.
    // The length stays the same, so only the value is wrong.
    std::memcpy(bytes.data() + 16 + index * 4, &value, 4);
    write(entry / "shape.bin", bytes);
}
void replace_with_folder(const fs::path& file) {
    // The file has to go first, because a directory cannot be created over it.
    fs::remove(file);
    fs::create_directory(file);
}
void replace_with_pipe(const fs::path& file) {
    fs::remove(file);
    // mkfifo refuses a path that exists, hence the removal. Opening a pipe for reading normally
    // waits for a writer, and there is none here, so a gallery that opened it without looking at
    // its kind would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
}
void replace_with_link(const fs::path& file, const fs::path& to) {
    fs::remove(file);
    // create_symlink takes the target first and the new link second, the reverse of this helper's
    // parameters.
    fs::create_symlink(to, file);
}
void set_version(const fs::path& entry, int version) {
    std::vector<std::uint8_t> bytes = bytes_of(entry / "pot.json");
    std::string json(bytes.begin(), bytes.end());
    const std::string from = "\"version\":1,";
    // Relies on the record being written without spaces, with the version followed by a comma. If
    // the text is not found, replace throws out_of_range, so a changed layout cannot pass
    // unnoticed as an undamaged entry.
    json.replace(json.find(from), from.size(), "\"version\":" + std::to_string(version) + ",");
    write(entry / "pot.json", json);
}

struct DamageCase {
    const char* what;
    std::function<void(const fs::path& entry)> damage;
    // Compared word for word in up to three places: the tile, the log line and the exception from
    // Read.
    const char* problem;        // why the entry is skipped
    bool found_by_the_tile;     // the tile's cheap look finds it; else opening the pot does
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes instead of by its description.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

struct DamagedEntries : KeptPotTest, ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedEntries, AreSkippedWithWhyAndTheOthersReadOn) {
    const DamageCase& c = GetParam();
    GalleryFolder folder = GalleryFolder::OfTheDataFolder();
    // Firing a pot makes the game keep a real entry, and the two others are copies of it with
    // later times. All three are therefore good until one is damaged.
    fire_a_pot();
    const std::string older = *keeper().lastEntry;
    KeptPot pot = folder.Read(older);
    // Each copy is made one minute (60,000 ms) after the last. The pages list the newest first, so
    // the damaged entry sits in the middle, with a good one to be read on either side of it.
    pot.madeUnixMs += 60'000;
    const std::string damaged = folder.Keep(pot);
    pot.madeUnixMs += 60'000;
    const std::string newer = folder.Keep(pot);
    c.damage(folder.Root() / damaged);
    // Whatever firing and keeping logged is dropped, so the exact check of the warnings below sees
    // only what the gallery says.
    h.log().clear();

    GalleryPages pages(folder, 12);
    // The damaged entry still counts and keeps its place; it is marked, not left out.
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
        // Exactly one line: the good entries cause no warning, and the damaged one is not reported
        // twice.
        EXPECT_THAT(h.log().texts(LogLevel::Warning), ::testing::ElementsAre(line));
    } else {
        // Damage deep in the contents is not seen by the tile, which looks like a good one and
        // logs nothing. Only the full read below refuses it.
        EXPECT_TRUE(tiles[1].pot);
        EXPECT_THAT(h.log().texts(LogLevel::Warning), ::testing::IsEmpty());
    }
    try {
        // Runs for both kinds of damage, so the full read has to refuse what the tile found as
        // well, with the same words. An exception of another type is not caught here and fails the
        // test.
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
                       // The entry's folder itself stays, so it is still listed. With every file
                       // gone, the record is the one reported.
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
                       // Counts back from the end: the last byte becomes 0x7f and the three before
                       // it 0xff. Read as a little-endian number, ff ff ff 7f is 2147483647, far
                       // past the 8192 vertices. The file keeps its length, so the size check has
                       // nothing to find.
                       for (int i = 1; i <= 4; ++i) bytes[bytes.size() - i] = i == 1 ? 0x7f : 0xff;  // the last index
                       write(e / "shape.bin", bytes);
                   },
                   "shape.bin has a triangle on vertex 2147483647, past its 8192 vertices", false},
        DamageCase{"a paint PNG cut short", [](const fs::path& e) { cut(e / "paint.png", 5000); },
                   "its paint.png is cut short or not a PNG", true},
        DamageCase{"a picture PNG cut short", [](const fs::path& e) { cut(e / "picture.png", 300); },
                   "its picture.png is cut short or not a PNG", true},
        DamageCase{"an empty picture", [](const fs::path& e) { write(e / "picture.png", std::string()); },
                   "its picture.png is empty", true},
        // What someone else who can write the data folder could put there: never a wait,
        // never a read through a link, never more than a valid file of its kind holds.
        DamageCase{"a folder for the picture", [](const fs::path& e) { replace_with_folder(e / "picture.png"); },
                   "its picture.png is a folder, not a file", true},
        DamageCase{"a folder for the record", [](const fs::path& e) { replace_with_folder(e / "pot.json"); },
                   "its pot.json is a folder, not a file", true},
        DamageCase{"a pipe for the picture", [](const fs::path& e) { replace_with_pipe(e / "picture.png"); },
                   "its picture.png is a pipe, not a file", true},
        DamageCase{"a pipe for the shape", [](const fs::path& e) { replace_with_pipe(e / "shape.bin"); },
                   "its shape.bin is a pipe, not a file", true},
        DamageCase{"a link to the zero device for the paint",
                   [](const fs::path& e) { replace_with_link(e / "paint.png", "/dev/zero"); },
                   "its paint.png is a link, which the gallery does not follow", true},
        DamageCase{"a link to a good record", [](const fs::path& e) {
                       // The good record is kept beside the link that points to it, so following
                       // the link would read a valid record. The entry can be refused only for
                       // being a link.
                       fs::rename(e / "pot.json", e / "record.json");
                       replace_with_link(e / "pot.json", e / "record.json");
                   },
                   "its pot.json is a link, which the gallery does not follow", true},
        DamageCase{"a record past its size", [](const fs::path& e) { write(e / "pot.json", std::string(70000, ' ')); },
                   "its pot.json is 70000 bytes, more than such a file can be (65536)", true},
        DamageCase{"a picture of another size", [](const fs::path& e) { write_png(e / "picture.png", 512, 512); },
                   "its picture.png is 512 x 512 pixels, not the 256 x 256 the game makes", true},
        DamageCase{"a paint larger than the paint surface", [](const fs::path& e) { write_png(e / "paint.png", 2048, 512); },
                   "its paint.png is 2048 x 512 pixels, more than the pot's paint surface (1024 x 512)", true},
        // Numbers an export would write as inf or nan, or past a float's range.
        DamageCase{"a glaze of 1e300", [](const fs::path& e) { set_field(e, "\"glaze\":{\"r\":", "1e300"); },
                   "pot.json says r is 1e+300, outside 0 to 1", false},
        DamageCase{"a glaze below nothing", [](const fs::path& e) { set_field(e, "\"glaze\":{\"r\":", "-0.5"); },
                   "pot.json says r is -0.5, outside 0 to 1", false},
        DamageCase{"an empty shape", [](const fs::path& e) {
                       // Eight letters and two 4-byte counts of zero make 16 bytes, exactly the
                       // length that 0 vertices and 0 indices call for. It is not cut short, so
                       // the counts themselves have to be refused.
                       write(e / "shape.bin", std::vector<std::uint8_t>{'P', 'O', 'T', 'S', 'H', 'A', 'P', 'E', 0, 0, 0, 0, 0, 0, 0, 0});
                   },
                   "shape.bin claims 0 vertices and 0 indices, no pot's", true},
        DamageCase{"a texture coordinate that is not a number",
                   [](const fs::path& e) { set_shape_float(e, 8192 * 3 + 7, std::numeric_limits<float>::quiet_NaN()); },
                   "shape.bin holds a texture coordinate that is not a place on the paint", false},
        DamageCase{"a vertex at 1.7e38",
                   [](const fs::path& e) { set_shape_float(e, 5, -1.7e38f); },
                   "shape.bin holds a vertex farther out than 1000 units", false}));

}  // namespace
