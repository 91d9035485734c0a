/*
 * Ties message registrations to a component's lifetime: set-up registers one delegate per entry of
 * messageList, and destruction walks the same list to take them off. isInitDone, set last in
 * set-up, gates both update hooks.
 */
#include "framework/foundations/component_base.h"

#include "engine/core/scene_object.h"
#include "framework/foundations/message_delegate.h"
#include "framework/foundations/message_manager.h"

void ComponentBase::on_create() {
    OnComponentAwake();
}

void ComponentBase::on_first_frame() {
    // An error here leaves isInitDone false, which keeps the update hooks off for good.
    OnComponentInit();
    RegisterMessage();
    isInitDone = true;
}

void ComponentBase::on_frame() {
    if (scene_object().active_self() && isInitDone) OnComponentUpdate();
}

void ComponentBase::on_physics_step() {
    if (scene_object().active_self() && isInitDone) OnComponentFixedUpdate();
}

void ComponentBase::on_destroy() {
    // Goes first, so a send begun in OnComponentDestroy no longer reaches this component.
    RemoveMessage();
    OnComponentDestroy();
    stop_all_routines();
}

void ComponentBase::RegisterMessage() {
    AddMessage();
    auto& manager = Message::MessageManager::Instance();
    for (Message::MessageName name : messageList)
        manager.RegisterMessage(name,
                                Message::MessageDelegate(this, &ComponentBase::HandleMessage));
}

void ComponentBase::RemoveMessage() {
    auto& manager = Message::MessageManager::Instance();
    // Each pass removes one registration equal to the fresh delegate, so a name listed twice is
    // cleared by its two passes.
    for (Message::MessageName name : messageList)
        manager.RemoveMessageListener(
            name, Message::MessageDelegate(this, &ComponentBase::HandleMessage));
}
