// Texture::read_pixels, apart from the rest of the texture so that an image and its PNG form
// need no graphics device.

#include <cstring>

#include "engine/core/errors.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

void Texture::read_pixels(int x, int y, int w, int h, int dest_x, int dest_y) {
    // The far edge may touch the border: with width_ 4 and w 3, dest_x 1 fits (1 + 3 = 4) and
    // dest_x 2 throws.
    if (w < 1 || h < 1 || dest_x < 0 || dest_y < 0 || dest_x + w > width_ || dest_y + h > height_)
        throw IndexError("The rectangle to read does not fit the texture.");
    RenderTarget* source = RenderTarget::active();
    GraphicsDevice& device = RenderSystem::get().device();
    int source_width = source != nullptr ? source->width() : device.screen_width();
    int source_height = source != nullptr ? source->height() : device.screen_height();
    if (x < 0 || y < 0 || x + w > source_width || y + h > source_height)
        throw IndexError("The rectangle to read lies outside the render target.");
    // The device fills a tightly packed block of w x h pixels, so a failed check above leaves the
    // texture untouched.
    std::vector<Color32> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    device.read_pixels(source, x, y, w, h, block.data());
    // Rows are w apart in the block but width_ apart here: w 2 into width_ 8 at (3, 1) copies
    // block[0] to pixel 11, then block[2] to pixel 19. index also throws, before the first copy,
    // if the pixels were released.
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels_[index(dest_x, dest_y + row)],
                    &block[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)],
                    static_cast<std::size_t>(w) * sizeof(Color32));
    }
    ++version_;
}

}  // namespace engine
