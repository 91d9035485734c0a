#pragma once

// The payload of a named message, and the event-argument records it may carry.

#include <any>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "framework/foundations/message_name.h"

namespace Message {

// The base of every event-argument record. It carries nothing itself; Empty() is the one
// shared instance handed out wherever a message has no record.
class EventArgs {
public:
    EventArgs() = default;
    virtual ~EventArgs() = default;

    static const std::shared_ptr<EventArgs>& Empty();
};

// A record that carries loose values.
class MessageArgs : public EventArgs {
public:
    const std::vector<std::any>& ParamArray() const { return paramArray; }
    void SetParamArray(std::vector<std::any> value) { paramArray = std::move(value); }

private:
    std::vector<std::any> paramArray;
};

class MessageBody {
public:
    MessageBody() = default;
    MessageBody(engine::Ref<engine::SceneObject> sender,
                std::shared_ptr<std::vector<std::any>> param, MessageName name);

    // The record in param[0], or EventArgs::Empty() when the first value is missing, empty or
    // not a record. A std::any cannot be searched by base class, so a record is recognised
    // when it is held as std::shared_ptr<EventArgs> or std::shared_ptr<MessageArgs>.
    const std::shared_ptr<EventArgs>& Args() const;

    engine::Ref<engine::SceneObject> sender;
    // Shared with the sender: listeners see the very array it gave. Null means none.
    std::shared_ptr<std::vector<std::any>> param;
    MessageName name = MessageName::OnWindowShow;

private:
    // A MessageArgs held in param[0] seen as its base, so Args() can return a reference.
    mutable std::shared_ptr<EventArgs> argsAsBase;
};

}  // namespace Message
