// An entry's shape and record on any bytes (the first byte chooses which). EntryError is
// their one way to refuse; a shape that reads has every triangle on its vertices and every
// vertex a point, and a record that reads has its values in their ranges and is written back
// to a record that reads the same.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/gallery/entry_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            GameViews::PotState state;
            Gallery::DecodeShape(rest, state);
            if (state.triangles.size() % 3 != 0 || state.uv.size() != state.vertices.size()) std::abort();
            for (std::uint32_t i : state.triangles)
                if (i >= state.vertices.size()) std::abort();
            for (const auto& v : state.vertices)
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
            if (Gallery::EncodeShape(state) != std::vector<std::uint8_t>(rest.begin(), rest.end())) std::abort();
        } else {
            Gallery::KeptPot pot;
            Gallery::DecodeRecord(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), pot);
            const GameViews::PotState& s = pot.state;
            if (!(s.yScale >= 0.01f && s.yScale <= 100.0f) || !(s.metallic >= 0.0f && s.metallic <= 1.0f)) std::abort();
            Gallery::KeptPot again;
            Gallery::DecodeRecord(Gallery::EncodeRecord(pot), again);
            if (again.madeUnixMs != pot.madeUnixMs || again.state.yScale != s.yScale || again.state.fired != s.fired)
                std::abort();
        }
    } catch (const Gallery::EntryError&) {
    }
    return 0;
}
