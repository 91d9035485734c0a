#pragma once

// What the typed bus carries: any type derived from IBusMessage (the game's messages are in
// its own folder).

#include <concepts>

namespace MessageBus::Messages {

// Marks a type as a bus message.
struct IBusMessage {
    virtual ~IBusMessage() = default;
};

template <class T>
concept BusMessage = std::derived_from<T, IBusMessage>;

}  // namespace MessageBus::Messages
