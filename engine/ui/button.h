#pragma once

// Button: clicked by a press and a release on it. It tints its target graphic by its state
// (normal, highlighted under the pointer, pressed, disabled). A button that is not
// interactable (itself, or through an uninteractable canvas group) takes no pointer: the
// pointer goes through to what lies below.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    Event<> on_click;
    // Every button's clicks, heard before each button's own listeners (a click's sound).
    static Event<Button&>& any_click();

    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable);
    // Itself and every canvas group above it.
    bool is_interactable() const;

    // The graphic it tints; the graphic on its own object when not set.
    Ref<Graphic> target_graphic;
    Color normal_color = Color::white();
    Color highlighted_color{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    bool handles(PointerEventType type) const override;
    void on_pointer_event(PointerEventType type, PointerEventData& data) override;

protected:
    void on_create() override;
    void on_late_frame() override;

private:
    void apply_tint();

    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
