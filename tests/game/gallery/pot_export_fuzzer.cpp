// Both writers on any pot, not only one a reading let through: the vertices, texture
// coordinates, triangles and finish come straight from the input's bytes (floats as they
// are, infinities and NaN included). Each writer refuses (InvalidOperationError) or writes a
// file whose every number is finite.

#include <cstdlib>
#include <cstring>

#include "tests/game/gallery/export_check.h"

namespace {

float f32(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The finish (8 floats: height, metallic, glossiness, gloss scale, glaze r g b a), one
    // byte of the vertex count, then 5 floats a vertex and 1 byte an index.
    if (size < 33) return 0;
    GameViews::PotState pot;
    pot.yScale = f32(data);
    pot.metallic = f32(data + 4);
    pot.glossiness = f32(data + 8);
    pot.glossMapScale = f32(data + 12);
    pot.glaze = {f32(data + 16), f32(data + 20), f32(data + 24), f32(data + 28)};
    pot.fired = (data[32] & 1) != 0;
    const std::size_t wanted = data[32] >> 1;
    std::size_t at = 33;
    for (std::size_t i = 0; i < wanted && at + 20 <= size; ++i, at += 20) {
        pot.vertices.push_back({f32(data + at), f32(data + at + 4), f32(data + at + 8)});
        pot.uv.push_back({f32(data + at + 12), f32(data + at + 16)});
    }
    if (pot.vertices.empty()) return 0;
    for (; at + 3 <= size; at += 3)
        for (int corner = 0; corner < 3; ++corner) pot.triangles.push_back(data[at + corner] % pot.vertices.size());
    pot.paint = std::make_shared<engine::Texture>(4, 2);
    export_check::both_formats(pot);
    return 0;
}
