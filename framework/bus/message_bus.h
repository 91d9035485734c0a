#pragma once

// MessageBus: the typed publish-and-subscribe bus that joins parts of a game without
// references between them.
//
// A receiver (any object, compared by the address of the whole object) has at most one
// handler per message type. Publish<T> calls, at once and in subscription order, the
// handlers subscribed for exactly T (the type named at the call), on a snapshot of the
// receivers taken before the first handler runs. A component receiver is watched through a handle: once it is destroyed it
// is never called again and its entry is dropped, so a reloaded scene's new components
// can subscribe even where the old ones never left.
//
// Publishing allocates nothing: the snapshot is the table's size when delivery begins.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/core/ref.h"
#include "framework/bus/bus_message.h"
#include "framework/foundations/singleton.h"

namespace MessageBus {

template <Messages::BusMessage T>
using IBusMessageHandler =
    std::function<void(const T& msg, const std::optional<std::string>& sender)>;

class MessageBus : public Patterns::Singleton<MessageBus> {
public:
    // Refuses a null receiver (ArgumentAbsentError) and a receiver that already has a
    // handler for T (DuplicateKeyError; the first handler stays).
    //
    // A receiver is known by the address of the whole object, whatever pointer type names
    // it: a polymorphic receiver is found through dynamic_cast<const void*>, so a component
    // whose engine::Component base is not its first base is the same receiver through any
    // of its bases. A plain `const void*` is taken as the address it gives.
    template <Messages::BusMessage T, class R>
    void Subscribe(const R* receiver, IBusMessageHandler<T> handler) {
        check_thread();
        add<T>(identity_of(receiver), component_of(receiver), std::move(handler));
    }
    template <Messages::BusMessage T>
    void Subscribe(std::nullptr_t, IBusMessageHandler<T>) {
        check_thread();
        add<T>(nullptr, {}, {});
    }

    // Delivers msg to T's receivers before it returns. An error raised by a handler
    // passes to the publisher; the receivers after it miss this message only.
    template <Messages::BusMessage T>
    void Publish(const T& msg, const std::optional<std::string>& sender) {
        check_thread();
        ReceiverTable* table = find_table<T>();
        if (table == nullptr || table->live == 0) return;
        Delivery delivery(*table);
        // The snapshot: entries keep their places while a delivery runs (a receiver that
        // leaves becomes a hole) and newcomers are appended, so the receivers of this
        // message are the live entries below the size at the start.
        const std::size_t count = table->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = table->entries[i];
            if (entry.receiver == nullptr) continue;
            if (entry.watched && !entry.owner) {  // a destroyed component
                table->remove(entry);
                continue;
            }
            if (entry.callable) static_cast<TypedHandler<T>&>(*entry.handler).handler(msg, sender);
        }
    }

    // Removes the receiver's handler for T; a receiver without one is ignored. The
    // receiver is known as Subscribe knows it.
    template <Messages::BusMessage T, class R>
    void Unsubscribe(const R* receiver) {
        check_thread();
        const void* identity = identity_of(receiver);
        if (ReceiverTable* table = find_table<T>(); table != nullptr && identity != nullptr) {
            for (Entry& entry : table->entries)
                if (entry.receiver == identity) table->remove(entry);
            table->tidy();
        }
    }
    template <Messages::BusMessage T>
    void Unsubscribe(std::nullptr_t) {
        check_thread();
    }

    // Empties T's receiver table; other message types keep theirs.
    template <Messages::BusMessage T>
    void UnsubscribeAll() {
        check_thread();
        if (ReceiverTable* table = find_table<T>()) {
            for (Entry& entry : table->entries)
                table->remove(entry);
            table->tidy();
        }
    }

    // Receivers currently entered for T (destroyed components included until dropped).
    template <Messages::BusMessage T>
    std::size_t ReceiverCount() {
        check_thread();
        ReceiverTable* table = find_table<T>();
        return table == nullptr ? 0 : table->live;
    }

private:
    friend class Patterns::Singleton<MessageBus>;
    MessageBus() = default;

    // The tables take no lock: checked builds refuse another thread before it reaches them.
    static void check_thread() { engine::check_main_thread("The message bus"); }

    template <class R>
    static const void* identity_of(const R* receiver) {
        if constexpr (std::is_polymorphic_v<R>) {
            return receiver == nullptr ? nullptr : dynamic_cast<const void*>(receiver);
        } else {
            return receiver;
        }
    }
    // A component receiver is watched through a handle; anything else is not.
    template <class R>
    static engine::Ref<engine::Component> component_of(const R* receiver) {
        if constexpr (std::is_polymorphic_v<R>) {
            if (auto* component = dynamic_cast<const engine::Component*>(receiver))
                return engine::Ref<engine::Component>(const_cast<engine::Component*>(component));
        }
        return {};
    }

    struct HandlerBase {
        virtual ~HandlerBase() = default;
    };
    template <class T>
    struct TypedHandler final : HandlerBase {
        explicit TypedHandler(IBusMessageHandler<T> h) : handler(std::move(h)) {}
        IBusMessageHandler<T> handler;
    };

    struct Entry {
        const void* receiver;  // null once removed
        engine::Ref<engine::Component> owner;
        bool watched;   // the receiver is a component, watched through owner
        bool callable;  // false for an empty handler, which is skipped
        // Kept until no delivery of the type runs, so a running handler is never freed.
        std::unique_ptr<HandlerBase> handler;
    };

    struct ReceiverTable {
        std::vector<Entry> entries;  // subscription order; removed entries are holes
        std::size_t live = 0;
        int delivering = 0;  // deliveries of this type in progress
        void remove(Entry& entry) {
            if (entry.receiver == nullptr) return;
            entry.receiver = nullptr;
            --live;
        }
        // Closes the holes, unless a delivery still reads the entries by position.
        void tidy() {
            if (delivering == 0 && live != entries.size())
                std::erase_if(entries, [](const Entry& e) { return e.receiver == nullptr; });
        }
    };

    // One delivery in progress; the table is tidied when the last one ends, also when a
    // handler raises an error.
    class Delivery {
    public:
        explicit Delivery(ReceiverTable& table) : table_(table) { ++table_.delivering; }
        ~Delivery() {
            --table_.delivering;
            table_.tidy();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        ReceiverTable& table_;
    };

    template <class T>
    void add(const void* receiver, engine::Ref<engine::Component> owner,
             IBusMessageHandler<T> handler) {
        if (receiver == nullptr)
            throw engine::ArgumentAbsentError("The receiver must not be null.", "receiver");
        ReceiverTable& table = table_for<T>();
        for (Entry& entry : table.entries) {
            if (entry.receiver != receiver) continue;
            if (entry.watched && !entry.owner) {
                table.remove(entry);  // a destroyed component that lived at this address
                continue;
            }
            throw engine::DuplicateKeyError(
                "The receiver is already subscribed to this message type.", "receiver");
        }
        bool watched = static_cast<bool>(owner);
        bool callable = static_cast<bool>(handler);
        table.entries.push_back({receiver, std::move(owner), watched, callable,
                                 std::make_unique<TypedHandler<T>>(std::move(handler))});
        ++table.live;
        table.tidy();
    }

    // The table of T, looked up once per type: the bus is the only instance, and tables
    // are never removed, so the address can be kept.
    template <class T>
    ReceiverTable* find_table() {
        static ReceiverTable* cached = nullptr;
        if (cached == nullptr) {
            auto it = messageDict.find(std::type_index(typeid(T)));
            if (it != messageDict.end()) cached = it->second.get();
        }
        return cached;
    }
    template <class T>
    ReceiverTable& table_for() {
        if (ReceiverTable* found = find_table<T>()) return *found;
        auto& slot = messageDict[std::type_index(typeid(T))];
        slot = std::make_unique<ReceiverTable>();
        return *slot;
    }

    // One receiver table per message type that has ever had a subscriber.
    std::unordered_map<std::type_index, std::unique_ptr<ReceiverTable>> messageDict;
};

}  // namespace MessageBus
