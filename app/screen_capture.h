#pragma once

// Pictures of the screen: render it now and read it back, and write a picture as a PNG.

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace app {

std::shared_ptr<engine::Texture> capture_screen();
// Writes the picture; std::runtime_error when the file cannot be written.
void write_png(const engine::Texture& picture, const std::string& path);

}  // namespace app
