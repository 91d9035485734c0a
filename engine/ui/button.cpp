/*
 * Turns pointer events into a hover state, a pressed state and click callbacks, and shows the
 * state as a tint. Events and set_interactable change the flags, and apply_tint derives the colour
 * from them afresh. It also runs every late frame, because a canvas group above can change the
 * outcome without telling the button.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Event<Button&>& Button::any_click() {
    static Event<Button&> clicks;
    return clicks;
}

void Button::on_create() {
    if (!target_graphic) target_graphic = get_component<Graphic>();
    apply_tint();
}

void Button::set_interactable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so that the button does not look pressed when it is enabled
    // again.
    if (!interactable) pressed_ = false;
    apply_tint();
}

bool Button::is_interactable() const {
    return interactable_ && CanvasGroup::effective_interactable(scene_object());
}

bool Button::handles(PointerEventType) const {
    return is_interactable();
}

void Button::on_pointer_event(PointerEventType type, PointerEventData&) {
    if (!is_interactable()) return;
    switch (type) {
        case PointerEventType::Enter:
            hovered_ = true;
            break;
        case PointerEventType::Exit:
            hovered_ = false;
            break;
        case PointerEventType::Down:
            pressed_ = true;
            break;
        case PointerEventType::Up:
            pressed_ = false;
            break;
        case PointerEventType::Click:
            // Tints before the listeners run and returns after them, so the shared apply_tint
            // below is skipped for a click.
            apply_tint();
            any_click().invoke(*this);
            on_click.invoke();
            return;
    }
    apply_tint();
}

// Groups above may have changed what the button can do since the last frame.
void Button::on_late_frame() {
    apply_tint();
}

// The first match wins: disabled, then pressed, then hovered. A button held down under the pointer
// is both pressed and hovered, and shows pressed_color.
void Button::apply_tint() {
    Graphic* graphic = target_graphic.get();
    if (graphic == nullptr) return;
    if (!is_interactable())
        graphic->set_tint(disabled_color);
    else if (pressed_)
        graphic->set_tint(pressed_color);
    else if (hovered_)
        graphic->set_tint(highlighted_color);
    else
        graphic->set_tint(normal_color);
}

}  // namespace engine
