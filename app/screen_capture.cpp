#include "app/screen_capture.h"

#include "engine/platform/atomic_file.h"

namespace app {

void write_png(const engine::Texture& picture, const std::string& path) {
    // Into the data folder: a link planted at the name is replaced, never written through.
    engine::replace_file_atomically(path, picture.encode_to_png(), engine::kOwnFile);
}

}  // namespace app
