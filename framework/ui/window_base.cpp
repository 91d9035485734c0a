/*
 * Ties a window's life to its message registrations. Creation gathers the canvas parts, the first
 * frame registers HandleMessage for the listed names, and destruction walks the same messageList
 * to undo it, so the list must not change in between.
 */
#include "framework/ui/window_base.h"

#include "framework/foundations/message_delegate.h"
#include "framework/foundations/message_manager.h"
#include "framework/ui/component_extension.h"
#include "framework/ui/window_animation.h"

namespace GameUtils::UI {

void WindowBase::OnWindowShow() {
    if (!showAnima) return;
    if (auto* animation = get_component<WindowAnimation>()) animation->PlayOpenWindowAnimation();
}

void WindowBase::on_create() {
    // Both references are filled before OnWindowCreate, so that the hook can use them.
    canvasGroup = GetOrAddComponentEx<engine::CanvasGroup>(scene_object());
    canvas = get_component<engine::Canvas>();
    OnWindowCreate();
}

void WindowBase::on_first_frame() {
    RegisterMessage();
}

void WindowBase::on_frame() {
    OnWindowUpdate();
}

void WindowBase::on_destroy() {
    stop_all_routines();
    RemoveMessage();
}

void WindowBase::RegisterMessage() {
    // Must run before the loop, since it fills the list being walked.
    AddMessage();
    auto& manager = Message::MessageManager::Instance();
    for (Message::MessageName name : messageList)
        manager.RegisterMessage(name, Message::MessageDelegate(this, &WindowBase::HandleMessage));
}

// For a window destroyed before its first frame AddMessage has not run, so its names are not in
// the list.
void WindowBase::RemoveMessage() {
    // A delegate made afresh equals the registered one: same window, same member.
    auto& manager = Message::MessageManager::Instance();
    for (Message::MessageName name : messageList)
        manager.RemoveMessageListener(name,
                                      Message::MessageDelegate(this, &WindowBase::HandleMessage));
}

}  // namespace GameUtils::UI
