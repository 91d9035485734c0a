#pragma once

// ClickScale: a short press feedback on a button. Each click squeezes the object to
// (0.9, 0.9, 0) and springs it back to (1, 1, 1) in 0.1 s with an in-out-back ease. A click
// during a spring starts another beside it.

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "framework/ui/ui_image.h"

namespace GameUtils::UI {

class ClickScale : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::Button, UIImage>;

protected:
    void on_create() override;

private:
    void OnClick();
};

}  // namespace GameUtils::UI
