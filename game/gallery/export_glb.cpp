// glTF 2.0 binary: the 12-byte header, the JSON chunk (padded with spaces) and the BIN chunk
// (padded with zeros): positions, normals, texture coordinates, indices, then the PNG.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_files.h"
#include "game/gallery/pot_export.h"

namespace Gallery {

namespace {

using engine::Vector3;

// Low byte first whatever the machine's own order: 0x46546C67 goes out as 67 6C 54 46, which reads
// "glTF".
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
template <class T>
void put(std::vector<std::uint8_t>& out, const T* data, std::size_t count) {
    // The bytes go out as they lie in memory, so this relies on a little-endian machine to give
    // glTF its byte order.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}
// Counts from the start of `out`, so the buffer itself must begin on a multiple of 4 in the file.
// 13 bytes get 3 more; 12 get none.
void pad(std::vector<std::uint8_t>& out, std::uint8_t with) {
    while (out.size() % 4 != 0) out.push_back(with);
}

// Every number an export writes is finite: a file with inf or nan in it is no valid file.
void require_finite(std::span<const float> numbers, const char* what) {
    for (float f : numbers)
        if (!std::isfinite(f))
            throw engine::InvalidOperationError(fmt::format("the pot's {} hold a number that is not finite", what));
}

// JSON in the order glTF readers show it, its numbers as the floats they are (the shortest
// text that reads back to the same float).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// A whole number as one ("1", not "1.0"): the same value to every reader, in the file's old form.
Json number(float f) {
    // The bound keeps the cast in range. Infinity passes the first test but fails the second, and
    // nan fails the first, so neither is cast.
    if (f == std::trunc(f) && std::fabs(f) < 1e9f) return static_cast<std::int64_t>(f);
    return f;
}

}  // namespace

// An exact match: "GLB" and ".glb" both give nullopt.
std::optional<ExportFormat> ParseExportFormat(std::string_view text) {
    if (text == "glb") return ExportFormat::Glb;
    if (text == "stl") return ExportFormat::Stl;
    return std::nullopt;
}

// Whatever is not Glb counts as STL, here and in WriteExport, so a new format needs a case in
// both.
const char* ExtensionOf(ExportFormat format) { return format == ExportFormat::Glb ? ".glb" : ".stl"; }

// Builds the whole file in memory. The geometry is turned into glTF's frame and packed into the
// BIN chunk, the offsets noted on the way go into the JSON, and the header's lengths come last,
// once both chunks are padded.
std::vector<std::uint8_t> ExportGlb(const GameViews::PotState& pot, const std::string& name) {
    if (!pot.paint) throw engine::InvalidOperationError("the pot has no painted texture");
    if (pot.vertices.empty() || pot.triangles.empty()) throw engine::InvalidOperationError("the pot has no triangles");
    const std::size_t count = pot.vertices.size();
    // Checked up front because the loops below use these indices to reach into positions and
    // normals unchecked.
    for (std::uint32_t i : pot.triangles)
        if (i >= count) throw engine::InvalidOperationError("the pot has a triangle past its vertices");
    const float k = static_cast<float>(kMetresPerUnit);

    // Metres, y up, the pot's front (the game's -z, towards its camera) facing +z.
    std::vector<float> positions(count * 3), normals(count * 3, 0.0f), uv(count * 2);
    // Starting from the infinities lets the first vertex set both bounds; glTF requires them for
    // positions.
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = pot.vertices[i];
        // The stretch by yScale goes into the positions themselves, and the normals are worked out
        // from these, so they need no correction for it.
        const float q[3] = {p.x * k, p.y * pot.yScale * k, -p.z * k};
        for (int a = 0; a < 3; ++a) {
            positions[i * 3 + static_cast<std::size_t>(a)] = q[a];
            // A nan compares false and leaves the bounds alone; require_finite stops such a pot
            // before they are written.
            low[a] = std::min(low[a], q[a]);
            high[a] = std::max(high[a], q[a]);
        }
        // A vertex with no texture coordinate takes (0, 0), written as (0, 1) after the flip.
        const engine::Vector2 t = i < pot.uv.size() ? pot.uv[i] : engine::Vector2(0, 0);
        uv[i * 2] = t.x;
        uv[i * 2 + 1] = 1.0f - t.y;  // glTF counts v from the image's top row
    }
    // Mirrored, so each triangle the other way round: counter-clockwise from outside.
    std::vector<std::uint32_t> indices(pot.triangles.size());
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        // Corners (0, 1, 2) become (0, 2, 1).
        indices[f] = pot.triangles[f];
        indices[f + 1] = pot.triangles[f + 2];
        indices[f + 2] = pot.triangles[f + 1];
        const float* a = &positions[indices[f] * 3];
        const float* b = &positions[indices[f + 1] * 3];
        const float* c = &positions[indices[f + 2] * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Left unnormalised: its length is twice the triangle's area, so a large triangle weighs
        // more than a sliver in the normal of a vertex they share.
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        for (int corner = 0; corner < 3; ++corner)
            for (int a2 = 0; a2 < 3; ++a2) normals[indices[f + static_cast<std::size_t>(corner)] * 3 + static_cast<std::size_t>(a2)] += n[a2];
    }
    for (std::size_t i = 0; i < count; ++i) {
        float* n = &normals[i * 3];
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Zero for a vertex that no triangle uses, or only triangles without area. glTF wants unit
        // normals, so it gets straight up rather than a division by zero.
        if (length > 0) {
            n[0] /= length, n[1] /= length, n[2] /= length;
        } else {
            n[0] = 0, n[1] = 1, n[2] = 0;
        }
    }
    // With 65535 vertices the highest index is 65534. The 16-bit value 65535 is not allowed as an
    // index in glTF, so one vertex more needs 32 bits.
    const bool short_indices = count <= 65535;
    const std::vector<std::uint8_t> png = pot.paint->encode_to_png_quickly();

    std::vector<std::uint8_t> bin;
    // 32 bytes a vertex are 12 for the position, 12 for the normal and 8 for the texture
    // coordinate. Four an index is the larger case, and 16 covers both paddings.
    bin.reserve(count * 32 + indices.size() * 4 + png.size() + 16);
    // Each offset is taken just before its block is added and becomes that block's byteOffset. The
    // vertex blocks are multiples of 4 bytes, so the indices start aligned without padding.
    const std::size_t positions_at = bin.size();
    put(bin, positions.data(), positions.size());
    const std::size_t normals_at = bin.size();
    put(bin, normals.data(), normals.size());
    const std::size_t uv_at = bin.size();
    put(bin, uv.data(), uv.size());
    const std::size_t indices_at = bin.size();
    if (short_indices) {
        std::vector<std::uint16_t> small(indices.begin(), indices.end());
        put(bin, small.data(), small.size());
    } else {
        put(bin, indices.data(), indices.size());
    }
    // Taken before padding, so the view covers the indices alone: 9 short ones are 18 bytes, and
    // the PNG starts 20 bytes after indices_at.
    const std::size_t indices_length = bin.size() - indices_at;
    pad(bin, 0);
    const std::size_t png_at = bin.size();
    put(bin, png.data(), png.size());
    pad(bin, 0);

    // The glaze lies over the paint at its alpha: it tints the base colour.
    float base[3] = {1, 1, 1};
    if (pot.fired) {
        const float c[3] = {pot.glaze.r, pot.glaze.g, pot.glaze.b};
        // At alpha 0.25 a red of 0.2 gives 0.75 + 0.05 = 0.8. Alpha 0 gives 1, which leaves the
        // paint as it is, like an unfired pot.
        for (int a = 0; a < 3; ++a) base[a] = (1.0f - pot.glaze.a) + pot.glaze.a * c[a];
    }
    // glTF stores roughness, the opposite of gloss: 0.8 x 0.5 is a gloss of 0.4, so a roughness of
    // 0.6.
    const float roughness = 1.0f - std::clamp(pot.glossiness * pot.glossMapScale, 0.0f, 1.0f);
    const float metallic = std::clamp(pot.metallic, 0.0f, 1.0f);
    // Before the JSON is built, because its writer would turn inf or nan into null without an
    // error.
    require_finite(positions, "positions");
    require_finite(normals, "normals");
    require_finite(uv, "texture coordinates");
    require_finite(std::span<const float>(base), "glaze");
    require_finite(std::array{roughness, metallic}, "finish");
    Json accessor_of_positions = {{"bufferView", 0}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}};
    accessor_of_positions["min"] = {number(low[0]), number(low[1]), number(low[2])};
    accessor_of_positions["max"] = {number(high[0]), number(high[1]), number(high[2])};
    // Used bare for the PNG: in glTF a target belongs to vertex and index data only.
    const auto view = [](std::size_t offset, std::size_t length) {
        return Json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
    };
    const auto vertex_view = [&](std::size_t offset, std::size_t length) {
        Json v = view(offset, length);
        v["target"] = 34962;  // ARRAY_BUFFER
        return v;
    };
    Json indices_view = view(indices_at, indices_length);
    indices_view["target"] = 34963;  // ELEMENT_ARRAY_BUFFER
    // The parts refer to each other by place in their arrays: accessors 0 to 3 use buffer views 0
    // to 3, and the image uses view 4. Reordering the views or accessors means renumbering these.
    // The one buffer names no file, which makes it the BIN chunk.
    const Json document = {
        {"asset", {{"version", "2.0"}, {"generator", "pottery"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", name}, {"mesh", 0}}}},
        {"meshes",
         {{{"name", name},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}}, {"indices", 3}, {"material", 0}}}}}}},
        {"materials",
         {{{"name", "fired clay"},
           {"pbrMetallicRoughness",
            {{"baseColorTexture", {{"index", 0}}},
             {"baseColorFactor", {number(base[0]), number(base[1]), number(base[2]), 1}},
             {"metallicFactor", number(metallic)},
             {"roughnessFactor", number(roughness)}}}}}},
        {"textures", {{{"sampler", 0}, {"source", 0}}}},
        // LINEAR filters, REPEAT wrapping.
        {"samplers", {{{"magFilter", 9729}, {"minFilter", 9729}, {"wrapS", 10497}, {"wrapT", 10497}}}},
        {"images", {{{"bufferView", 4}, {"mimeType", "image/png"}}}},
        {"accessors",
         {accessor_of_positions,
          {{"bufferView", 1}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}},
          {{"bufferView", 2}, {"componentType", 5126}, {"count", count}, {"type", "VEC2"}},
          {{"bufferView", 3}, {"componentType", short_indices ? 5123 : 5125}, {"count", indices.size()}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {vertex_view(positions_at, count * 12), vertex_view(normals_at, count * 12), vertex_view(uv_at, count * 8),
          indices_view, view(png_at, png.size())}},
        {"buffers", {{{"byteLength", bin.size()}}}},
    };
    // A name that is not UTF-8 (a folder named so by hand) is written with replacement marks.
    const std::string json = document.dump(-1, ' ', false, Json::error_handler_t::replace);

    std::vector<std::uint8_t> chunk(json.begin(), json.end());
    // The chunk's data starts at byte 20 of the file, a multiple of 4, so padding its own length
    // also aligns the BIN chunk after it.
    pad(chunk, ' ');
    std::vector<std::uint8_t> out;
    out.reserve(28 + chunk.size() + bin.size());
    put_u32(out, 0x46546C67);  // "glTF"
    put_u32(out, 2);
    // The header and two 8-byte chunk heads make 28 bytes, the same 28 as reserved above. With
    // 1000 bytes of JSON and 5000 of BIN, both padded, the total is 6028.
    put_u32(out, static_cast<std::uint32_t>(12 + 8 + chunk.size() + 8 + bin.size()));
    put_u32(out, static_cast<std::uint32_t>(chunk.size()));
    put_u32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), chunk.begin(), chunk.end());
    put_u32(out, static_cast<std::uint32_t>(bin.size()));
    put_u32(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

void WriteExport(const GameViews::PotState& pot, const std::string& name, ExportFormat format,
                 const std::filesystem::path& path, const engine::WriteRules& rules) {
    // Encoded in full before the disk is touched, so a pot that cannot be exported leaves a file
    // already at `path` as it was. `name` goes only into the contents; it has no say in where they
    // are written.
    const std::vector<std::uint8_t> bytes = format == ExportFormat::Glb ? ExportGlb(pot, name) : ExportStl(pot, name);
    engine::replace_file_atomically(path, bytes, rules);
    engine::files_changed();
}

}  // namespace Gallery
