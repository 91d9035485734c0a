#pragma once

// Reading one gallery entry from disk, safe against whoever else can write the data folder:
// the entry's folder and files are opened only when they are a folder and regular files (never
// through a link, never waiting on a pipe or a device), and no file is read past the most a
// valid file of its kind can hold. Every way a reading fails is an EntryError saying why.

#include <cstdint>
#include <filesystem>

#include "game/gallery/kept_pot.h"

namespace Gallery {

// The most each file can hold (its bytes), and the pictures' sizes; gallery/README.md says why.
inline constexpr std::uint64_t kMostRecordBytes = 64 * 1024;
inline constexpr std::uint64_t kMostPaintBytes = 4 * 1024 * 1024;
inline constexpr std::uint64_t kMostPictureBytes = 1024 * 1024;
inline constexpr int kPictureSide = 256;  // the picture the keeper takes
inline constexpr int kPaintWidth = 1024;  // the pot's paint surface (engine::Paintable's size)
inline constexpr int kPaintHeight = 512;

// What a tile shows (the record's time and the picture), with a cheap look at the other
// files: the shape's header against its size, the painted PNG's size and ends.
KeptPotSummary ReadEntrySummary(const std::filesystem::path& folder);
// The whole pot, every file read and checked.
KeptPot ReadEntry(const std::filesystem::path& folder);

}  // namespace Gallery
