#pragma once

// A kept pot taken out of the game: glTF 2.0 binary (.glb) to look at in any glTF viewer, and
// binary STL to print.
//
// Sizes: the pot on the wheel is 3 units tall; as a real pot it is 15 cm, so one unit is 5 cm
// in both formats (the .glb in metres, y up, facing +z; the STL in millimetres, z up, standing
// on z = 0). The game's space is left-handed and both formats' are right-handed: one axis is
// mirrored and every triangle's winding reversed, so the pot is the same pot, not its mirror
// image.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "game/gallery/kept_pot.h"

namespace Gallery {

inline constexpr double kMetresPerUnit = 0.05;

enum class ExportFormat { Glb, Stl };

// "glb" or "stl"; none for anything else.
std::optional<ExportFormat> ParseExportFormat(std::string_view text);
const char* ExtensionOf(ExportFormat format);  // ".glb", ".stl"

// The pot's mesh with its painted texture embedded and its finish as a metallic-roughness
// material (the glaze folded into the base colour).
std::vector<std::uint8_t> ExportGlb(const GameViews::PotState& pot, const std::string& name);
// The pot as a closed solid with outward normals and its walls' thickness; the foot, which
// the game draws as a floor and a base in one plane, gets the wall's thickness underneath.
// InvalidOperationError when the pot's walls are pressed to nothing somewhere.
std::vector<std::uint8_t> ExportStl(const GameViews::PotState& pot, const std::string& name);

// Writes the export of `pot` to `path`, replacing the file as a whole (IoError says why not):
// into the data folder never through a link (the default); a file the player named (--out)
// with `engine::WriteRules{}`, through one.
void WriteExport(const GameViews::PotState& pot, const std::string& name, ExportFormat format,
                 const std::filesystem::path& path, const engine::WriteRules& rules = engine::kOwnFile);

}  // namespace Gallery
