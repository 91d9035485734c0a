#pragma once

// MessageManager: the untyped message channel. Listeners register for a MessageName; a send
// of that name hands every one of them, in registration order, a MessageBody with the
// payload. The shared manager is read through Instance(), from any thread; registering,
// removing and sending belong to the main thread, and checked builds (see
// engine/core/main_thread.h) refuse them elsewhere with InvalidOperationError.
//
// A send calls the listener list as it was when the send began: listeners registered or
// removed by a listener take effect from the next send. An error raised by a listener ends
// the send and passes to the sender.

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/snapshot_list.h"
#include "framework/foundations/message_body.h"
#include "framework/foundations/message_delegate.h"
#include "framework/foundations/message_name.h"

namespace Message {

class MessageManager {
public:
    using MessageDelegate = Message::MessageDelegate;

    MessageManager() = default;
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Made on the first read and kept until the process ends. Two threads reading it at
    // once get the same manager.
    static MessageManager& Instance();

    // Appends the listener, also when it is already registered for the name. An empty
    // listener raises ArgumentAbsentError.
    void RegisterMessage(MessageName messageKey, MessageDelegate listener);
    // Removes the last registration equal to the listener, if any.
    void RemoveMessageListener(MessageName messageKey, const MessageDelegate& listener);

    // Hands on param as it is, also when null or empty.
    void SendMessage(MessageName messageKey, std::shared_ptr<std::vector<std::any>> param);
    // Sends args as the only value of a new array, where MessageBody::Args() finds it.
    void SendMessage(MessageName messageKey, engine::Ref<engine::SceneObject> sender,
                     std::shared_ptr<EventArgs> args);

    bool HasMessageListener(MessageName eventKey) const;

private:
    void RemoveMessageListener(MessageName messageKey);
    void Send(MessageName messageKey, const MessageBody& body) const;

    static std::mutex _lock;
    static MessageManager* _instance;

    // A name has an entry only while it has listeners.
    std::map<MessageName, engine::SnapshotList<MessageDelegate>> messageListeners;
};

}  // namespace Message
