#pragma once

// WindowBase: the controller of one window, on the window's root object. It takes (or adds)
// the window's canvas group when created, registers for the named messages its AddMessage
// lists on its first frame, hands them to HandleMessage, and removes the registrations when
// it is destroyed. Showing plays the open animation when showAnima is set.
//
//   class ShopWindow : public GameUtils::UI::WindowBase {
//   protected:
//       std::vector<Message::MessageName>& AddMessage() override {
//           messageList.push_back(Message::MessageName::CashChangedAction);
//           return messageList;
//       }
//       void HandleMessage(const Message::MessageBody& message) override { ... }
//   };

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "framework/foundations/message_body.h"
#include "framework/foundations/message_name.h"
#include "framework/ui/editor_meta.h"
#include "framework/ui/window_data.h"
#include "framework/ui/window_id.h"

namespace GameUtils::UI {

class WindowBase : public engine::Component {
public:
    std::shared_ptr<BaseWindowContextData> contextData;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The window object's own canvas; empty when it has none.
    engine::Ref<engine::Canvas> canvas;

    // Set in the editor, like the switches below.
    WindowID _WindowID = WindowID::Invaild;

    bool showAnima = false;
    // Read by the game's window manager; the base never looks at it.
    bool closeAnima = false;

    static constexpr EditorField kEditorFields[] = {
        {.field = "canvasGroup", .hidden = true},
        {.field = "canvas", .hidden = true},
        {.field = "showAnima", .heading = "界面显示动画开关"},
        {.field = "closeAnima", .heading = "界面关闭动画开关"},
    };

    // Plays the WindowAnimation's open animation when showAnima is set. A window without a
    // WindowAnimation shows without one.
    virtual void OnWindowShow();
    virtual void OnWindowClose() {}

protected:
    // Appends the names the window listens to into messageList. Its result is not used:
    // what is registered is messageList afterwards, and a name listed twice arrives twice.
    virtual std::vector<Message::MessageName>& AddMessage() { return messageList; }
    virtual void HandleMessage(const Message::MessageBody& /*message*/) {}
    // Once, when the window's object is created, after canvasGroup and canvas are taken.
    virtual void OnWindowCreate() {}
    virtual void OnWindowUpdate() {}

    // Final, so that no window skips the set-up or the registrations; windows use the
    // OnWindow* hooks instead.
    void on_create() final;
    void on_first_frame() final;
    void on_frame() final;
    void on_destroy() final;

    std::vector<Message::MessageName> messageList;

private:
    void RegisterMessage();
    void RemoveMessage();
};

}  // namespace GameUtils::UI
