// Texture::decode_png on any bytes, with every chunk's checksum made right first so that
// what the fuzzer changes reaches the decoder instead of failing the checksum test.
// FormatError is its one way to refuse. A texture that decodes is within the side limit,
// has a pixel for each place, and (when small) encodes to a PNG that decodes to the very
// same pixels. Whatever a PNG claims, it costs about what its bytes hold: the run's memory
// limit fails an input that makes the decoder allocate for pixels the file does not have.

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/errors.h"
#include "engine/render/texture.h"
#include "tests/fuzz/png_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    png_files::fix_checksums(bytes);
    std::shared_ptr<engine::Texture> texture;
    try {
        texture = engine::Texture::decode_png(bytes);
    } catch (const engine::FormatError&) {
        return 0;
    }
    const auto width = static_cast<std::size_t>(texture->width());
    const auto height = static_cast<std::size_t>(texture->height());
    if (width > 16384 || height > 16384 || texture->pixels().size() != width * height) std::abort();
    if (width * height <= 4096 &&
        engine::Texture::decode_png(texture->encode_to_png())->pixels() != texture->pixels())
        std::abort();
    return 0;
}
