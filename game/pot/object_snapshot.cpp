#include "game/pot/object_snapshot.h"

#include <fmt/format.h>

#include <filesystem>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/layers.h"
#include "engine/render/render_target.h"

namespace GameViews::ViewUtils {

using namespace engine;

namespace {

// The system's reason ("File too large") from a failed write, without the path it repeats.
std::string reason_of(const IoError& error, const std::string& path) {
    const std::string prefix = "Could not write the file '" + path + "': ";
    const std::string_view message = error.what();
    return std::string(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
}

}  // namespace

void ObjectSnapshot::CreateCameraIfNotExists() {
    if (localGO) return;
    SceneObject& holder = SceneObject::create("SnapshotCamera");
    localGO = holder;
    int model = Layers::name_to_layer("Model");
    holder.set_layer(model);
    holder.transform().set_parent(&transform(), true);
    // 2 up and 3 back from the object (in its scale), 10 degrees down, looking along the
    // world's forward whatever way the object is turned: a pot spinning on the wheel would
    // otherwise carry the camera round to its side, looking past it (half a pot, or none).
    const Vector3 scale = transform().lossy_scale();
    holder.transform().set_position(transform().position() + Vector3{0, 2 * scale.y, -3 * scale.z});
    holder.transform().set_rotation(Quaternion::identity());
    holder.transform().rotate({1, 0, 0}, 10, Space::Self);

    Camera& camera = holder.add_component<Camera>();
    localCamera = camera;
    camera.culling_mask = 1u << (static_cast<unsigned>(model) % 32u);
    camera.depth = 5;
    camera.clear_flags = CameraClear::SolidColor;
    camera.background_color = Color::white();
    camera.field_of_view = 80;
}

std::shared_ptr<Texture> ObjectSnapshot::RenderSnapshot(Vector2 size) {
    CreateCameraIfNotExists();
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);

    auto target = std::make_shared<RenderTarget>(w, h, 24);
    localCamera->target_texture = target;
    auto texture = std::make_shared<Texture>(w, h, false);
    localCamera->render();
    RenderTarget::set_active(target.get());
    texture->read_pixels(0, 0, w, h, 0, 0);
    localCamera->target_texture = nullptr;
    RenderTarget::set_active(nullptr);
    target.reset();
    // At once, so the camera does not go on to render this frame's screen.
    destroy_immediate(*localGO);
    return texture;
}

std::shared_ptr<Texture> ObjectSnapshot::TakeSnapshot(Vector2 size) {
    std::shared_ptr<Texture> texture = RenderSnapshot(size);
    const int w = texture->width();
    const int h = texture->height();
    std::vector<std::uint8_t> png = texture->encode_to_png();
    const std::string base = fmt::format("{}/Screenshots/screen_{}x{}_{}", Application::data_path(), w, h,
                                         WallClock::stamp(WallClock::now()));
    // A player's first snapshot should not be lost to a missing folder; a folder that cannot
    // be made shows in the write's reason.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(base).parent_path(), ignored);
    // Stamps go to the second: a second snapshot of the same second is "_2", and so on. Each
    // takes only a name nothing has, so no snapshot ever replaces another (nor goes through a
    // link planted at a name).
    std::string path;
    for (int n = 1;; ++n) {
        path = n == 1 ? base + ".png" : fmt::format("{}_{}.png", base, n);
        if (n > 10000) throw InvalidOperationError("The snapshot could not be written to " + path + ": every name of this second is taken");
        std::error_code error;
        if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) continue;
        try {
            replace_file_atomically(path, png, kOwnNewFile);
            break;
        } catch (const IoError& error) {
            std::error_code again;
            // Taken a moment ago by someone else: the next name.
            if (n < 1000 && std::filesystem::symlink_status(path, again).type() != std::filesystem::file_type::not_found)
                continue;
            throw InvalidOperationError("The snapshot could not be written to " + path + ": " + reason_of(error, path));
        }
    }
    lastPath = path;
    Log::info("Took screenshot to: {}", path);
    return texture;
}

}  // namespace GameViews::ViewUtils
