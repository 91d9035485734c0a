#include "framework/foundations/message_manager.h"

#include <utility>

#include "engine/core/errors.h"
#include "engine/core/main_thread.h"

namespace Message {

namespace {

// The lists take no lock: checked builds refuse another thread before it touches them.
void check_thread() {
    engine::check_main_thread("The named-message manager");
}

}  // namespace

std::mutex MessageManager::_lock;
MessageManager* MessageManager::_instance = nullptr;

MessageManager& MessageManager::Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    if (_instance == nullptr) _instance = new MessageManager();  // lives with the process
    return *_instance;
}

void MessageManager::RegisterMessage(MessageName messageKey, MessageDelegate listener) {
    check_thread();
    if (!listener)
        throw engine::ArgumentAbsentError("A message listener must not be empty.", "listener");
    messageListeners[messageKey].edit().push_back(std::move(listener));
}

void MessageManager::RemoveMessageListener(MessageName messageKey,
                                           const MessageDelegate& listener) {
    check_thread();
    auto entry = messageListeners.find(messageKey);
    if (entry == messageListeners.end()) return;
    // Search the current items first: edit() would copy a list that a send is calling.
    const auto& items = entry->second.items();
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i] == listener) {
            auto& list = entry->second.edit();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (list.empty()) RemoveMessageListener(messageKey);
            return;
        }
    }
}

void MessageManager::RemoveMessageListener(MessageName messageKey) {
    messageListeners.erase(messageKey);
}

void MessageManager::SendMessage(MessageName messageKey,
                                 std::shared_ptr<std::vector<std::any>> param) {
    check_thread();
    if (!HasMessageListener(messageKey)) return;
    Send(messageKey, MessageBody(nullptr, std::move(param), messageKey));
}

void MessageManager::SendMessage(MessageName messageKey, engine::Ref<engine::SceneObject> sender,
                                 std::shared_ptr<EventArgs> args) {
    check_thread();
    if (!HasMessageListener(messageKey)) return;
    auto param = std::make_shared<std::vector<std::any>>();
    param->emplace_back(std::move(args));
    Send(messageKey, MessageBody(std::move(sender), std::move(param), messageKey));
}

bool MessageManager::HasMessageListener(MessageName eventKey) const {
    check_thread();
    return messageListeners.contains(eventKey);
}

void MessageManager::Send(MessageName messageKey, const MessageBody& body) const {
    // Held for the whole send, so the listeners' own registrations and removals change a
    // copy, or a list that outlives its entry.
    auto listeners = messageListeners.at(messageKey).snapshot();
    if (!listeners) return;
    for (const MessageDelegate& listener : *listeners)
        listener(body);
}

}  // namespace Message
