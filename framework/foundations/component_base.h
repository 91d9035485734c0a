#pragma once

// ComponentBase: the base of game components that take part in named messages. It turns
// the engine's hooks into the OnComponent* hooks, registers the component for the names a
// derived class lists in AddMessage, hands those messages to HandleMessage, and removes the
// registrations when the component is destroyed.
//
//   class CashLabel : public ComponentBase {
//   protected:
//       std::vector<Message::MessageName>& AddMessage() override {
//           messageList.push_back(Message::MessageName::CashChangedAction);
//           return messageList;
//       }
//       void HandleMessage(const Message::MessageBody& message) override { ... }
//   };
//
// The update hooks run only once the first frame's set-up has finished without an error,
// and while the object's own active flag is set. The engine hooks this class maps are
// final: derived classes use the OnComponent* hooks instead.

#include <vector>

#include "engine/core/component.h"
#include "framework/foundations/message_body.h"
#include "framework/foundations/message_name.h"

class ComponentBase : public engine::Component {
protected:
    ComponentBase() = default;

    // On the first frame, before the registration.
    virtual void OnComponentInit() {}
    // On destruction, after the registrations have been removed.
    virtual void OnComponentDestroy() {}
    virtual void OnComponentUpdate() {}
    virtual void OnComponentFixedUpdate() {}
    // On creation.
    virtual void OnComponentAwake() {}
    // Called once, at the start of the registration; the names registered are those in
    // messageList afterwards. A name listed twice is delivered twice.
    virtual std::vector<Message::MessageName>& AddMessage() { return messageList; }
    virtual void HandleMessage(const Message::MessageBody& /*message*/) {}

    void on_create() final;
    void on_first_frame() final;
    void on_frame() final;
    void on_physics_step() final;
    void on_destroy() final;

    bool isInitDone = false;
    // Also what destruction removes, so names added after the first frame are removed
    // (harmlessly) without having been registered.
    std::vector<Message::MessageName> messageList;

private:
    void RegisterMessage();
    void RemoveMessage();
};
