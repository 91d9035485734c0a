#pragma once

// Pictures of the screen: render it now and read it back (the engine's capture_screen), and
// write a picture as a PNG.

#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace app {

using engine::capture_screen;
// Writes the picture as a whole (engine::replace_file_atomically): a failure leaves any
// earlier file at `path` as it was and raises engine::IoError with the system's reason.
void write_png(const engine::Texture& picture, const std::string& path);

}  // namespace app
