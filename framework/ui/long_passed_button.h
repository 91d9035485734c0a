#pragma once

// LongPassedButton: raises OnLongPress once when a press is held longer than
// DurationThreshold seconds of game time, and OnClick for an ordinary click. The click the
// release of a long press makes is swallowed. Pointer events come through trigger entries it
// adds to its own object.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "framework/ui/editor_meta.h"

namespace GameUtils::UI {

class LongPassedButton : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::Image>;

    float DurationThreshold = 1.0f;  // seconds
    engine::Event<> OnLongPress;
    engine::Event<> OnClick;

    static constexpr EditorField kEditorFields[] = {
        {.field = "DurationThreshold", .heading = "长按时间"},
        {.field = "OnLongPress", .heading = "长按事件"},
        {.field = "OnClick", .heading = "点击"},
    };

    void OnPointerClick(engine::PointerEventData& eventData);
    void OnPointerDown(engine::PointerEventData& eventData);
    void OnPointerExit(engine::PointerEventData& eventData);
    void OnPointerUp(engine::PointerEventData& eventData);

protected:
    void on_create() override;
    void on_frame() override;

private:
    bool _isPointerDown = false;
    bool _longPressTriggered = false;
    float _timePressStarted = 0.0f;  // game time
};

}  // namespace GameUtils::UI
