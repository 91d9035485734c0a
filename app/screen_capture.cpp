#include "app/screen_capture.h"

#include "engine/platform/atomic_file.h"

namespace app {

void write_png(const engine::Texture& picture, const std::string& path) {
    engine::replace_file_atomically(path, picture.encode_to_png());
}

}  // namespace app
