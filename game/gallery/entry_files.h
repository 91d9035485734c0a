#pragma once

// The files of one gallery entry, as bytes: the record "pot.json" (the format's version,
// when the pot was made, its height and finish) and the shape "shape.bin" (the mesh as it
// was shaped). The painted texture "paint.png" and the picture "picture.png" are plain PNG.
//
// shape.bin, little-endian: the 8 bytes "POTSHAPE", the vertex count V and the index count
// I (32-bit unsigned), then V positions (3 floats), V texture coordinates (2 floats) and I
// vertex indices (32-bit unsigned), three a triangle.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/gallery/kept_pot.h"

namespace Gallery {

inline constexpr std::int32_t kFormatVersion = 1;  // written now; every version up to it is read
inline constexpr const char* kRecordFile = "pot.json";
inline constexpr const char* kShapeFile = "shape.bin";
inline constexpr const char* kPaintFile = "paint.png";
inline constexpr const char* kPictureFile = "picture.png";
inline constexpr const char* kEntryFiles[] = {kRecordFile, kShapeFile, kPaintFile, kPictureFile};

std::string EncodeRecord(const KeptPot& pot);
// Fills the record's part of `pot` (time, height, finish). EntryError says what is wrong.
void DecodeRecord(std::string_view json, KeptPot& pot);
// The time alone, for a tile.
std::int64_t DecodeMadeTime(std::string_view json);

std::vector<std::uint8_t> EncodeShape(const GameViews::PotState& state);
// The mesh into `state`; EntryError for a file cut short, of another kind, or with indices
// past its vertices.
void DecodeShape(std::span<const std::uint8_t> bytes, GameViews::PotState& state);

// The shape's header (its first 16 bytes) against the file's size: EntryError for another
// kind of file, counts no pot has, or a file cut short. Needs only the header.
void CheckShapeHeader(std::span<const std::uint8_t> header, std::uint64_t fileSize);

// A PNG's bytes end with its IEND chunk: false for one cut short, found without decoding it.
bool EndsLikeAPng(std::span<const std::uint8_t> bytes);

}  // namespace Gallery
