#pragma once

// ObjectSnapshot: renders the objects of the "Model" layer with a camera of its own, on
// white, from 2 units above and 3 behind its object, and writes the picture as a PNG under
// the data folder: "<data>/Screenshots/screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png".

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace GameViews::ViewUtils {

class ObjectSnapshot : public engine::Component {
public:
    engine::Ref<engine::Camera> localCamera;
    engine::Ref<engine::SceneObject> localGO;
    // Where the last picture was written; empty before the first.
    std::string lastPath;

    // Renders a picture of size (truncated to whole pixels), writes it, and returns it.
    // The snapshot camera is made for the call and removed again. The file is replaced as a
    // whole: a failed write (a full disk, a file size limit, a folder in the way) leaves any
    // earlier picture of that name as it was and raises InvalidOperationError "The snapshot
    // could not be written to <path>: <reason>".
    std::shared_ptr<engine::Texture> TakeSnapshot(engine::Vector2 size);
    // The same picture, rendered and returned without being written anywhere (a kept pot's
    // picture goes into its gallery entry instead).
    std::shared_ptr<engine::Texture> RenderSnapshot(engine::Vector2 size);

private:
    void CreateCameraIfNotExists();
};

}  // namespace GameViews::ViewUtils
