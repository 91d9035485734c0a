// The typed bus: delivery order, snapshots, refusals, leaving, errors, and receivers that
// are destroyed components. The bus lives for the whole process, so most tests use
// message types of their own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "tools/message_bus.h"

namespace {

using MessageBus::IBusMessageHandler;
using MessageBus::Messages::BaseBusMessage;
using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::BMUpdateProgress;
using MessageBus::Messages::IBusMessage;
using MessageBus::Messages::PaintColor;
using ::testing::ElementsAre;
using Sender = std::optional<std::string>;

// Publishes messages on one shared bus and checks which handlers run, in what order and with what
// arguments. Subscribe files a handler under a message type and a receiver's address, and Publish
// runs the handlers of that type before it returns, so results can be checked on the next line.
// Subscriptions outlast the test that made them. Tests therefore declare message structs locally,
// which gives each its own receivers, or clear the shared types with UnsubscribeAll. Many handlers
// capture locals by reference, so such a type must not be published once its test has ended.
MessageBus::MessageBus& bus() {
    return MessageBus::MessageBus::Instance();
}

struct Receiver {
    std::string name;
    std::vector<std::string>* calls;
    template <class T>
    IBusMessageHandler<T> handler() {
        // The handler captures this, not a copy of the name, so the Receiver must stay alive and
        // in place while messages of this type are published. Receivers of one test share a calls
        // vector, which thus records the order across all of them.
        return [this](const T&, const Sender&) { calls->push_back(name); };
    }
};

struct Ping : IBusMessage {
    int value = 0;
};
struct Pong : IBusMessage {};

TEST(MessageBus, PublishingToNobodyDoesNothing) {
    struct Unheard : IBusMessage {};
    EXPECT_NO_THROW(bus().Publish(Unheard{}, std::nullopt));
    int called = 0;
    // Only the address of this int matters: it identifies the subscription.
    int receiver = 0;
    bus().Subscribe<Unheard>(&receiver, [&](const Unheard&, const Sender&) { ++called; });
    bus().UnsubscribeAll<Unheard>();
    bus().Publish(Unheard{}, std::nullopt);
    EXPECT_EQ(called, 0);
}

TEST(MessageBus, AHandlerGetsTheVeryMessageAndTheSender) {
    struct Note : IBusMessage {};
    int receiver = 0;
    const Note* seen = nullptr;
    // Starts with a value that neither check expects, so a handler that never ran cannot pass for
    // one that got the right sender.
    Sender seen_sender = "unset";
    bus().Subscribe<Note>(&receiver, [&](const Note& msg, const Sender& sender) {
        seen = &msg;
        seen_sender = sender;
    });
    Note note;
    bus().Publish(note, std::string("42"));
    // Equal addresses show that the message reaches the handler by reference, without a copy.
    EXPECT_EQ(seen, &note);
    EXPECT_EQ(seen_sender, "42");
    bus().Publish(note, std::nullopt);
    EXPECT_EQ(seen_sender, std::nullopt);
}

TEST(MessageBus, ReceiversAreCalledInSubscriptionOrderForTheirOwnTypeOnly) {
    struct First : IBusMessage {};
    struct Second : IBusMessage {};
    std::vector<std::string> calls;
    Receiver a{"a", &calls}, b{"b", &calls};
    // b joins before a, so the expected order cannot come from sorting the names.
    bus().Subscribe<First>(&b, b.handler<First>());
    bus().Subscribe<First>(&a, a.handler<First>());
    bus().Subscribe<Second>(&a, [&](const Second&, const Sender&) { calls.push_back("a2"); });
    bus().Publish(First{}, std::nullopt);
    bus().Publish(Second{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("b", "a", "a2"));
}

TEST(MessageBus, TheTypeNamedAtTheCallChoosesTheReceivers) {
    // Other tests may have left receivers on these two shared types, and they would be called here
    // too.
    bus().UnsubscribeAll<BaseBusMessage>();
    bus().UnsubscribeAll<BMChangeColor>();
    std::vector<std::string> calls;
    Receiver base{"base", &calls}, colour{"colour", &calls};
    bus().Subscribe<BaseBusMessage>(&base, base.handler<BaseBusMessage>());
    bus().Subscribe<BMChangeColor>(&colour, colour.handler<BMChangeColor>());
    BMChangeColor msg(PaintColor::Indiego);
    // The explicit type argument selects the receivers of BaseBusMessage although msg is a
    // BMChangeColor. Left to deduction, the call would reach "colour" instead of "base".
    bus().Publish<BaseBusMessage>(msg, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("base"));
    bus().UnsubscribeAll<BaseBusMessage>();
    bus().UnsubscribeAll<BMChangeColor>();
}

TEST(MessageBus, DuplicateAndNullReceiversAreRefused) {
    std::vector<std::string> calls;
    Receiver a{"a", &calls};
    bus().Subscribe<Ping>(&a, a.handler<Ping>());
    // The refused handler would record "x", so the single "a" below shows that it was neither
    // added nor put in place of the first.
    EXPECT_THROW(
        bus().Subscribe<Ping>(&a, [&](const Ping&, const Sender&) { calls.push_back("x"); }),
        engine::DuplicateKeyError);
    bus().Publish(Ping{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("a")) << "the first handler stays, once";

    // A null const void* and a literal nullptr have different types and could pick different
    // overloads, so both are tried.
    const void* nobody = nullptr;
    EXPECT_THROW(bus().Subscribe<Ping>(nobody, a.handler<Ping>()), engine::ArgumentAbsentError);
    EXPECT_THROW(bus().Subscribe<Ping>(nullptr, a.handler<Ping>()), engine::ArgumentAbsentError);
    bus().UnsubscribeAll<Ping>();
}

TEST(MessageBus, LeavingOneOrAllAndComingBack) {
    std::vector<std::string> calls;
    Receiver a{"a", &calls}, b{"b", &calls}, stranger{"s", &calls};
    bus().Subscribe<Pong>(&a, a.handler<Pong>());
    bus().Subscribe<Pong>(&b, b.handler<Pong>());
    bus().Subscribe<Ping>(&a, a.handler<Ping>());
    bus().Unsubscribe<Pong>(&a);
    // Removing a receiver that never joined is no error and leaves b subscribed.
    bus().Unsubscribe<Pong>(&stranger);
    bus().Publish(Pong{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("b"));

    calls.clear();
    bus().UnsubscribeAll<Pong>();
    bus().Publish(Pong{}, std::nullopt);
    bus().Publish(Ping{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("a")) << "only Ping's table kept its receiver";

    bus().Subscribe<Pong>(&b, b.handler<Pong>());
    bus().Publish(Pong{}, std::nullopt);
    // calls was not cleared after the previous check: "a" is left from there, and "b" comes from
    // the new subscription.
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    bus().UnsubscribeAll<Pong>();
    bus().UnsubscribeAll<Ping>();
}

TEST(MessageBus, AReceiverSubscribedDuringDeliveryGetsOnlyLaterMessages) {
    struct Grow : IBusMessage {};
    std::vector<std::string> calls;
    Receiver late{"late", &calls};
    int first = 0;
    bus().Subscribe<Grow>(&first, [&](const Grow&, const Sender&) {
        calls.push_back("first");
        // The count is 1 at the first message and 2 at the second. Without this test the second
        // delivery would subscribe late again and raise DuplicateKeyError.
        if (bus().ReceiverCount<Grow>() == 1) bus().Subscribe<Grow>(&late, late.handler<Grow>());
    });
    bus().Publish(Grow{}, std::nullopt);
    bus().Publish(Grow{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(MessageBus, AFailingHandlerStopsThatMessageOnly) {
    struct Risky : IBusMessage {
        bool fail = false;
    };
    std::vector<std::string> calls;
    Receiver before{"before", &calls}, after{"after", &calls};
    int faulty = 0;
    bus().Subscribe<Risky>(&before, before.handler<Risky>());
    bus().Subscribe<Risky>(&faulty, [&](const Risky& msg, const Sender&) {
        if (msg.fail) throw engine::IndexError("no such material");
    });
    bus().Subscribe<Risky>(&after, after.handler<Risky>());
    Risky bad;
    bad.fail = true;
    // The error leaves Publish and reaches its caller. The faulty handler stands between the other
    // two, so "before" has already run and "after" is never reached.
    EXPECT_THROW(bus().Publish(bad, std::nullopt), engine::IndexError);
    EXPECT_THAT(calls, ElementsAre("before"));
    // No subscription was lost to the error: with fail false all three handlers run, which adds
    // "before" and "after" to the earlier "before".
    bus().Publish(Risky{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("before", "before", "after"));
}

TEST(MessageBus, AnEmptyHandlerIsSkipped) {
    struct Quiet : IBusMessage {};
    std::vector<std::string> calls;
    Receiver silent{"silent", &calls}, loud{"loud", &calls};
    bus().Subscribe<Quiet>(&silent, IBusMessageHandler<Quiet>{});
    bus().Subscribe<Quiet>(&loud, loud.handler<Quiet>());
    EXPECT_NO_THROW(bus().Publish(Quiet{}, std::nullopt));
    EXPECT_THAT(calls, ElementsAre("loud"));
}

TEST(MessageBus, AReceiverRemovedDuringDeliveryIsSkippedAtItsTurn) {
    struct Cut : IBusMessage {};
    std::vector<std::string> calls;
    Receiver victim{"victim", &calls};
    int cutter = 0;
    bus().Subscribe<Cut>(&cutter, [&](const Cut&, const Sender&) {
        calls.push_back("cutter");
        // victim joined after the cutter, so its turn is still to come in this same delivery. A
        // removal takes effect at once, whereas a receiver added during delivery waits for the
        // next message.
        bus().Unsubscribe<Cut>(&victim);
    });
    bus().Subscribe<Cut>(&victim, victim.handler<Cut>());
    bus().Publish(Cut{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("cutter"));
}

TEST(MessageBus, AHandlerMayPublishTheSameTypeAgain) {
    std::vector<int> seen;
    int receiver = 0;
    struct Echo : IBusMessage {
        int depth = 0;
    };
    bus().Subscribe<Echo>(&receiver, [&](const Echo& msg, const Sender&) {
        seen.push_back(msg.depth);
        // Each nested Publish finishes inside the handler that made it. Depth 3 publishes nothing
        // more, which ends the recursion after four calls.
        if (msg.depth < 3) {
            Echo deeper;
            deeper.depth = msg.depth + 1;
            bus().Publish(deeper, std::nullopt);
        }
    });
    bus().Publish(Echo{}, std::nullopt);
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3));
}

// A component that joins the bus on its first frame and never leaves, as the palette does.
struct Listener : engine::Component {
    // Static, so that the record survives the destroyed component. It also survives the test, so
    // it has to be cleared before use.
    static inline std::vector<int> heard;
    int id = 0;
    void on_first_frame() override {
        bus().Subscribe<BMChangeColor>(
            this, [this](const BMChangeColor&, const Sender&) { heard.push_back(id); });
    }
};

TEST(MessageBus, ADestroyedComponentIsNeverCalledWhileNewOnesAre) {
    bus().UnsubscribeAll<BMChangeColor>();
    Listener::heard.clear();
    engine::testing::Harness h;
    auto& old_one = engine::SceneObject::create("old").add_component<Listener>();
    old_one.id = 1;
    // The subscription is made on the first frame, so without this step the old listener would be
    // destroyed before it ever joined.
    h.step();
    // Listener does not unsubscribe, so its entry still holds a handler whose this points to a
    // destroyed component. The bus itself has to notice that and pass it over.
    engine::destroy_immediate(old_one.scene_object());
    auto& new_one = engine::SceneObject::create("new").add_component<Listener>();
    new_one.id = 2;
    h.step();
    bus().Publish(BMChangeColor(PaintColor::Red), std::nullopt);
    EXPECT_THAT(Listener::heard, ElementsAre(2));
    EXPECT_EQ(bus().ReceiverCount<BMChangeColor>(), 1u) << "the dead entry was dropped";
    bus().UnsubscribeAll<BMChangeColor>();
}

}  // namespace
