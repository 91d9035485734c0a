/*
 * Finds the event record a message carries, falling back to one shared empty record so that
 * callers get a non-null pointer.
 */
#include "framework/foundations/message_body.h"

#include <utility>

namespace Message {

const std::shared_ptr<EventArgs>& EventArgs::Empty() {
    static const std::shared_ptr<EventArgs> empty = std::make_shared<EventArgs>();
    return empty;
}

MessageBody::MessageBody(engine::Ref<engine::SceneObject> sender,
                         std::shared_ptr<std::vector<std::any>> param, MessageName name)
    : sender(std::move(sender)), param(std::move(param)), name(name) {}

const std::shared_ptr<EventArgs>& MessageBody::Args() const {
    if (!param || param->empty()) return EventArgs::Empty();
    const std::any& first = param->front();
    // A null pointer is no record, whatever its type.
    if (const auto* record = std::any_cast<std::shared_ptr<EventArgs>>(&first)) {
        if (*record) return *record;
    } else if (const auto* args = std::any_cast<std::shared_ptr<MessageArgs>>(&first)) {
        if (*args) {
            // Converting to the base pointer type makes a new shared_ptr; kept in the member, it
            // outlives the call, so the returned reference stays valid.
            argsAsBase = *args;
            return argsAsBase;
        }
    }
    return EventArgs::Empty();
}

}  // namespace Message
