#pragma once

// IrregulaButton: lets an image take the pointer only where its sprite is at least
// alpahThreshold opaque, so that a button of irregular shape reacts inside its outline only.
// The threshold is applied once, when the component is created.

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/ui/editor_meta.h"

namespace GameUtils::UI {

class IrregulaButton : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::UiRect, engine::Image>;

    float alpahThreshold = 0.5f;

    static constexpr EditorField kEditorFields[] = {
        {.field = "alpahThreshold",
         .tooltip = "设定Sprite响应的Alpha阈值",
         .range = EditorRange{0.0f, 0.5f}},
    };

protected:
    void on_create() override;
};

}  // namespace GameUtils::UI
