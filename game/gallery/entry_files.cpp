/*
 * Converts a kept pot to and from its two stored forms, a JSON record and a binary shape, and
 * checks that image bytes are a complete PNG. Each decoder checks the outer frame first, the
 * version for the record and the header for the shape, and only then reads values, each against a
 * range. Damage is reported as EntryError with a message naming the file or the format. Encoder
 * and decoder share field names and byte layout, so a change to one needs the same change in the
 * other.
 */
#include "game/gallery/entry_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "engine/data/named_values.h"

namespace Gallery {

namespace {

constexpr char kShapeMagic[8] = {'P', 'O', 'T', 'S', 'H', 'A', 'P', 'E'};
// Eight bytes of magic, then the vertex count at offset 8 and the index count at offset 12, four
// bytes each.
constexpr std::size_t kShapeHeader = 16;
// Far more than any pot the wheel makes; a count past it is damage, not a pot.
constexpr std::uint32_t kMostVertices = 1u << 22;
constexpr std::uint32_t kMostIndices = 1u << 24;
// The farthest a vertex or a texture coordinate is from the middle: the pot on the wheel is
// three units tall, so a thousand (50 m) is damage, and every export of what passes stays
// well inside a float (as millimetres, yScale times a thousand times fifty).
constexpr float kMostCoordinate = 1000.0f;

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
// get_u32 reverses this.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_f32(std::vector<std::uint8_t>& out, float f) {
    // Copies the float's bits unchanged, so a value reads back exactly; 1.0f is 0x3F800000 and is
    // stored as 00 00 80 3F.
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    put_u32(out, v);
}
std::uint32_t get_u32(const std::uint8_t* p) {
    // Each byte is widened before the shift; otherwise it would be promoted to a signed int, and a
    // top byte of 0x80 or more would not fit after shifting by 24.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
float get_f32(const std::uint8_t* p) {
    std::uint32_t v = get_u32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

engine::NamedValues colour(engine::Color c) {
    engine::NamedValues out;
    out.add("r", static_cast<double>(c.r));
    out.add("g", static_cast<double>(c.g));
    out.add("b", static_cast<double>(c.b));
    out.add("a", static_cast<double>(c.a));
    return out;
}
// A number the record holds: within [low, high], or the record is damaged.
float number(const engine::NamedValues& record, const char* name, double low, double high);

// The glaze: a colour of the game's materials, each channel from 0 to 1.
engine::Color colour(const engine::NamedValues& in) {
    auto at = [&](const char* name) { return number(in, name, 0.0, 1.0); };
    return {at("r"), at("g"), at("b"), at("a")};
}

float number(const engine::NamedValues& record, const char* name, double low, double high) {
    const double value = record.get_double(name);
    // The test is negated so that NaN, which fails both comparisons, is refused too. Both bounds
    // are allowed.
    if (!(value >= low && value <= high))
        throw EntryError(fmt::format("{} says {} is {}, outside {} to {}", kRecordFile, name, value, low, high));
    return static_cast<float>(value);
}

engine::NamedValues parse(std::string_view json) {
    // Empty text gets a message of its own instead of the parser's complaint.
    if (json.empty()) throw EntryError(fmt::format("{} is empty", kRecordFile));
    try {
        return engine::NamedValues::from_json(json);
    } catch (const engine::FormatError& error) {
        throw EntryError(fmt::format("{} is not a record: {}", kRecordFile, error.what()));
    }
}

// Called before other fields are read, so a record from a newer game is reported as newer and not
// as one with missing or odd fields. A version that is absent or cannot be read as an integer
// counts as no version.
void check_version(const engine::NamedValues& record) {
    std::int32_t version = 0;
    try {
        version = record.get_int32("version");
    } catch (const engine::Error&) {
        throw EntryError(fmt::format("{} has no format version", kRecordFile));
    }
    if (version > kFormatVersion)
        throw EntryError(fmt::format("it is in format {}, newer than this game reads (up to {})", version,
                                     kFormatVersion));
    if (version < 1) throw EntryError(fmt::format("it is in format {}, which no game wrote", version));
}

}  // namespace

std::string MadeText(std::int64_t madeUnixMs) {
    // Whole seconds are enough, as the text stops at minutes: 90061000 ms is 90061 s, one day, one
    // hour, one minute and one second, giving "1970-01-02 01:01".
    const std::time_t seconds = static_cast<std::time_t>(madeUnixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                       utc.tm_min);
}

// The first ten characters are the date, as in "1970-01-02", for years of four digits.
std::string MadeDayText(std::int64_t madeUnixMs) { return MadeText(madeUnixMs).substr(0, 10); }

std::string EncodeRecord(const KeptPot& pot) {
    const GameViews::PotState& s = pot.state;
    engine::NamedValues record;
    record.add("kind", "pottery gallery entry");
    record.add("version", kFormatVersion);
    record.add("madeUnixMs", pot.madeUnixMs);
    // For people who open the file; the decoders take the time from madeUnixMs and ignore this
    // text.
    record.add("made", MadeText(pot.madeUnixMs) + " UTC");
    record.add("yScale", static_cast<double>(s.yScale));
    engine::NamedValues clay;
    clay.add("metallic", static_cast<double>(s.metallic));
    clay.add("glossiness", static_cast<double>(s.glossiness));
    clay.add("glossMapScale", static_cast<double>(s.glossMapScale));
    record.add("clay", clay);
    record.add("fired", s.fired);
    record.add("glaze", colour(s.glaze));
    return record.to_json();
}

// Format 1 is the first; a later format reads its older ones here, field by field.
void DecodeRecord(std::string_view json, KeptPot& pot) {
    const engine::NamedValues record = parse(json);
    check_version(record);
    try {
        // Fields are written straight into pot as they are read, so after a throw it holds a mix
        // of new and earlier values. The shape is not touched here.
        GameViews::PotState& s = pot.state;
        pot.madeUnixMs = record.get_int64("madeUnixMs");
        s.yScale = number(record, "yScale", 0.01, 100.0);
        const engine::NamedValues clay = record.get_record("clay");
        s.metallic = number(clay, "metallic", 0.0, 1.0);
        s.glossiness = number(clay, "glossiness", 0.0, 1.0);
        s.glossMapScale = number(clay, "glossMapScale", 0.0, 1.0);
        s.fired = record.get_bool("fired");
        s.glaze = colour(record.get_record("glaze"));
    } catch (const EntryError&) {
        // Passed on unchanged, so the precise range message from number is not wrapped in the
        // general "malformed" one below.
        throw;
    } catch (const engine::Error& error) {
        throw EntryError(fmt::format("{} is malformed: {}", kRecordFile, error.what()));
    }
}

// Reads just the time, with the same version check as DecodeRecord, so an entry can be dated
// without its clay and glaze being valid.
std::int64_t DecodeMadeTime(std::string_view json) {
    const engine::NamedValues record = parse(json);
    check_version(record);
    try {
        return record.get_int64("madeUnixMs");
    } catch (const engine::Error& error) {
        throw EntryError(fmt::format("{} is malformed: {}", kRecordFile, error.what()));
    }
}

std::vector<std::uint8_t> EncodeShape(const GameViews::PotState& state) {
    const auto vertices = static_cast<std::uint32_t>(state.vertices.size());
    std::vector<std::uint8_t> out;
    // A vertex takes 20 bytes, 12 for its position and 8 for its texture coordinate, and an index
    // takes 4. CheckShapeHeader relies on the same sizes.
    out.reserve(kShapeHeader + state.vertices.size() * 20 + state.triangles.size() * 4);
    for (char c : kShapeMagic) out.push_back(static_cast<std::uint8_t>(c));
    put_u32(out, vertices);
    put_u32(out, static_cast<std::uint32_t>(state.triangles.size()));
    for (const engine::Vector3& v : state.vertices) {
        put_f32(out, v.x);
        put_f32(out, v.y);
        put_f32(out, v.z);
    }
    // Runs over the vertices, not over uv, so this block has one pair per vertex: missing
    // coordinates become (0, 0) and extra ones are dropped. Otherwise the indices would start at
    // the wrong offset.
    for (std::size_t i = 0; i < state.vertices.size(); ++i) {
        const engine::Vector2 uv = i < state.uv.size() ? state.uv[i] : engine::Vector2(0, 0);
        put_f32(out, uv.x);
        put_f32(out, uv.y);
    }
    for (std::uint32_t index : state.triangles) put_u32(out, index);
    return out;
}

// Takes the file's size apart from the bytes, so the first 16 bytes are enough to judge a file's
// length without loading the rest.
void CheckShapeHeader(std::span<const std::uint8_t> header, std::uint64_t fileSize) {
    if (fileSize < kShapeHeader || header.size() < kShapeHeader)
        throw EntryError(fmt::format("{} is cut short: {} bytes, not even its header", kShapeFile, fileSize));
    if (std::memcmp(header.data(), kShapeMagic, sizeof kShapeMagic) != 0)
        throw EntryError(fmt::format("{} is not a pot's shape", kShapeFile));
    const std::uint32_t vertices = get_u32(header.data() + 8);
    const std::uint32_t indices = get_u32(header.data() + 12);
    // Zero counts are no pot, and indices come in threes, one triangle each. The upper limits also
    // bound what DecodeShape will allocate.
    if (vertices == 0 || indices == 0 || vertices > kMostVertices || indices > kMostIndices || indices % 3 != 0)
        throw EntryError(fmt::format("{} claims {} vertices and {} indices, no pot's", kShapeFile, vertices, indices));
    // One triangle on three vertices takes 16 + 60 + 12 = 88 bytes. The match must be exact, so
    // trailing bytes are refused as well as missing ones.
    const std::uint64_t expected = kShapeHeader + std::uint64_t{vertices} * 20 + std::uint64_t{indices} * 4;
    if (fileSize != expected)
        throw EntryError(fmt::format("{} is {} bytes where its {} vertices and {} indices take {}{}", kShapeFile,
                                     fileSize, vertices, indices, expected, fileSize < expected ? " (cut short)" : ""));
}

void DecodeShape(std::span<const std::uint8_t> bytes, GameViews::PotState& state) {
    // Must come first: the exact size it proves is what keeps the reads through p below inside the
    // bytes.
    CheckShapeHeader(bytes, bytes.size());
    const std::uint32_t vertices = get_u32(bytes.data() + 8);
    const std::uint32_t indices = get_u32(bytes.data() + 12);
    const std::uint8_t* p = bytes.data() + kShapeHeader;
    // The vectors in state are resized and filled in place, so a throw further down leaves a
    // partly read shape.
    state.vertices.resize(vertices);
    for (auto& v : state.vertices) {
        v = {get_f32(p), get_f32(p + 4), get_f32(p + 8)};
        p += 12;
        // Tested before the distance, because a NaN makes the comparisons in std::max and the test
        // against the limit false and could slip through.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw EntryError(fmt::format("{} holds a vertex that is not a point", kShapeFile));
        if (std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}) > kMostCoordinate)
            throw EntryError(fmt::format("{} holds a vertex farther out than {} units", kShapeFile, kMostCoordinate));
    }
    state.uv.resize(vertices);
    for (auto& uv : state.uv) {
        uv = {get_f32(p), get_f32(p + 4)};
        p += 8;
        // The negated form refuses NaN and infinity along with values that are too large, so no
        // separate finite test is needed.
        if (!(std::fabs(uv.x) <= kMostCoordinate && std::fabs(uv.y) <= kMostCoordinate))
            throw EntryError(fmt::format("{} holds a texture coordinate that is not a place on the paint", kShapeFile));
    }
    state.triangles.resize(indices);
    for (auto& index : state.triangles) {
        index = get_u32(p);
        p += 4;
        // The last valid index is vertices - 1: with 3 vertices, 2 passes and 3 is refused. After
        // this loop each index can be used on vertices and uv without a further check.
        if (index >= vertices)
            throw EntryError(fmt::format("{} has a triangle on vertex {}, past its {} vertices", kShapeFile, index,
                                         vertices));
    }
}

bool EndsLikeAPng(std::span<const std::uint8_t> bytes) {
    // The last chunk: length 0, "IEND", and its fixed checksum.
    static constexpr std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Twenty bytes are the 8 of the signature plus the 12 of the end chunk, so the two comparisons
    // never overlap or leave the span. Only the two ends are looked at: a file cut short fails,
    // but damage in the middle goes unnoticed.
    return bytes.size() >= 20 && std::memcmp(bytes.data(), kSignature, 8) == 0 &&
           std::memcmp(bytes.data() + bytes.size() - 12, kEnd, 12) == 0;
}

}  // namespace Gallery
