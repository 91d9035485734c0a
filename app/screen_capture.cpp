#include "app/screen_capture.h"

#include "engine/platform/atomic_file.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace app {

std::shared_ptr<engine::Texture> capture_screen() {
    engine::RenderSystem::get().render_screen();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    auto picture = std::make_shared<engine::Texture>(w, h);
    engine::RenderTarget::set_active(nullptr);
    picture->read_pixels(0, 0, w, h, 0, 0);
    return picture;
}

void write_png(const engine::Texture& picture, const std::string& path) {
    // Into the data folder: a link planted at the name is replaced, never written through.
    engine::replace_file_atomically(path, picture.encode_to_png(), engine::kOwnFile);
}

}  // namespace app
