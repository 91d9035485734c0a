#pragma once

// For the fuzzers: both writers on a pot, which must refuse it (InvalidOperationError) or
// write a file whose every number is finite. Anything else aborts.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/errors.h"
#include "game/gallery/pot_export.h"

// The fuzz runner links the source beside each header; the two formats and the quick PNG
// encoder the .glb embeds its paint with live in files of their own. (A fuzzer is one
// translation unit with its sources, so each fuzzer including this has them once.)
#include "engine/render/texture_png_quick.cpp"  // NOLINT(bugprone-suspicious-include)
#include "game/gallery/export_glb.cpp"               // NOLINT(bugprone-suspicious-include)
#include "game/gallery/export_stl.cpp"               // NOLINT(bugprone-suspicious-include)

namespace export_check {

inline bool finite_floats(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        float f;
        std::memcpy(&f, data + 4 * i, 4);
        if (!std::isfinite(f)) return false;
    }
    return true;
}

// The .glb: its JSON (no "inf", no "nan") and its positions, normals and texture coordinates.
inline void check_glb(const std::vector<std::uint8_t>& glb, std::size_t vertices) {
    if (glb.size() < 28) std::abort();
    std::uint32_t json_length;
    std::memcpy(&json_length, glb.data() + 12, 4);
    const std::string json(reinterpret_cast<const char*>(glb.data()) + 20, json_length);
    if (json.find("inf") != std::string::npos || json.find("nan") != std::string::npos) std::abort();
    const std::size_t bin = 20 + json_length + 8;
    if (glb.size() < bin + vertices * 32 || !finite_floats(glb.data() + bin, vertices * 8)) std::abort();
}

inline void check_stl(const std::vector<std::uint8_t>& stl) {
    if (stl.size() < 84 || (stl.size() - 84) % 50 != 0) std::abort();
    for (std::size_t at = 84; at < stl.size(); at += 50)
        if (!finite_floats(stl.data() + at, 12)) std::abort();
}

inline void both_formats(const GameViews::PotState& pot) {
    try {
        check_glb(Gallery::ExportGlb(pot, "fuzzed"), pot.vertices.size());
    } catch (const engine::InvalidOperationError&) {
    }
    try {
        check_stl(Gallery::ExportStl(pot, "fuzzed"));
    } catch (const engine::InvalidOperationError&) {
    }
}

}  // namespace export_check
