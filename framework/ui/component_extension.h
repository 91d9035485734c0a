#pragma once

// Extension operations on scene objects, components, transforms, buttons and UIImage: free
// functions whose first argument is the object they extend, so that a call reads like a
// member of that object's type. They keep no state.
//
//   auto& group = GetOrAddComponentEx<engine::CanvasGroup>(window);
//   AddChildEx(panel, icon);  // icon lands on the panel's origin, its world scale kept
//   AddEventTriggerListenerEX(icon, engine::PointerEventType::Down, [](auto&) { ... });

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer.h"
#include "framework/ui/ui_image.h"

// The greyscale image shader SetGray and SetClickState build their materials from.
inline constexpr const char* kImageGreyShaderName = "UI/ImageGrey";

// The component of type T on go, added first when go has none.
template <class T>
T& GetOrAddComponentEx(engine::SceneObject& go) {
    if (T* found = go.get_component<T>()) return *found;
    return go.add_component<T>();
}

void OnShowEx(engine::SceneObject& go);
void OnShowEx(engine::Component& com);
void OnHideEx(engine::SceneObject& go);
void OnHideEx(engine::Component& com);

// One coordinate of the world position; the other two stay.
void SetPositionXEx(engine::Transform& t, float newX);
void SetPositionYEx(engine::Transform& t, float newY);
void SetPositionZEx(engine::Transform& t, float newZ);
// One coordinate of the position relative to the parent.
void SetLocalPositionXEx(engine::Transform& t, float newX);
void SetLocalPositionYEx(engine::Transform& t, float newY);
void SetLocalPositionZEx(engine::Transform& t, float newZ);

// Immediately: destroyed now, delay ignored. Otherwise the engine destroys it after `delay`
// seconds of game time (at the end of this frame for 0). The component form destroys the
// component's whole object.
void DestroyEx(engine::SceneObject& go, bool immediately = false, float delay = 0.0f);
void DestroyEx(engine::Component& com, bool immediately = false, float delay = 0.0f);

// Puts chid under the parent at its local origin with no local rotation. Its world scale is
// kept, so its local scale compensates the parent's. An absent or destroyed child does
// nothing.
void AddChildEx(engine::SceneObject& go, engine::Ref<engine::SceneObject> chid);
void AddChildEx(engine::Component& com, engine::Ref<engine::SceneObject> chid);

// Adds a new trigger entry of eventType holding `action`, also when an entry of that type is
// there already: listeners of one type run in the order they were added. An empty action
// raises ArgumentAbsentError and adds nothing.
void AddEventTriggerListenerEX(engine::SceneObject& go, engine::PointerEventType eventType,
                               std::function<void(engine::PointerEventData&)> action);

// need: a new greyscale material of its own; otherwise the image's default material again.
void SetGray(UIImage& image, bool need = true);
// Greys the button's UIImage and locks the button, or restores both. A button whose object
// carries no UIImage raises ArgumentError and is left as it was.
void SetClickState(engine::Button& btn, bool canClick);
