#pragma once

// Pointer events: what the UI's input tells the objects under a finger or the mouse.
// A component takes them by also deriving from PointerHandler; an event goes to the first
// object, from the one hit up through its parents, that takes that kind of event.

#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

class SceneObject;

enum class PointerEventType { Enter, Exit, Down, Up, Click };

struct PointerEventData {
    int pointer_id = 0;  // a finger id, or -1 for the mouse
    Vector2 position;
    Vector2 press_position;
    Ref<SceneObject> pointer_enter;  // what the pointer is over
    Ref<SceneObject> pointer_press;  // what took the press
    bool used = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handles(PointerEventType type) const = 0;
    virtual void on_pointer_event(PointerEventType type, PointerEventData& data) = 0;
};

}  // namespace engine
