#pragma once

// PNG encoding for the gallery's own files, faster than the engine's general one: a kept pot
// is written in the frame the reward appears, and the painted texture (with the clay's
// grain) is two megabytes of pixels. Each row is filtered by its left neighbour and the
// result only Huffman-coded: the grain leaves little for a longer search to find.

#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace Gallery::detail {

// The texture as PNG bytes, top row first, 8 bits a channel: RGB when every pixel is opaque,
// RGBA otherwise (it reads back the same either way); InvalidOperationError if libpng fails.
std::vector<std::uint8_t> EncodePngQuickly(const engine::Texture& texture);

}  // namespace Gallery::detail
