#pragma once

// ScreenLayout: lays out again what the UI places from the camera's picture (the cup's
// dotted outline, the reward card under the pot) whenever the screen changes its size or its
// safe area: a phone turned, a window resized. Its function runs on its first frame too.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace scenes::pottery {

class ScreenLayout : public engine::Component {
public:
    std::function<void()> lay_out;

protected:
    void on_late_frame() override;

private:
    engine::Rect seen_{-1, -1, -1, -1};
    int width_ = -1, height_ = -1;
};

}  // namespace scenes::pottery
