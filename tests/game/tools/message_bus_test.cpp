// The typed bus: delivery order, snapshots, refusals, leaving, errors, and receivers that
// are destroyed components. The bus lives for the whole process, so most tests use
// message types of their own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/main_thread.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"

namespace {

using MessageBus::IBusMessageHandler;
using MessageBus::Messages::BaseBusMessage;
using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::BMUpdateProgress;
using MessageBus::Messages::IBusMessage;
using MessageBus::Messages::PaintColor;
using ::testing::ElementsAre;
using Sender = std::optional<std::string>;

// Subscriptions outlive the test that made them, because this one instance serves the whole
// process. A message type declared inside a test body has a table that no other test reaches.
// Types at namespace scope are shared, so the tests using them must leave their tables empty or
// clear them first.
MessageBus::MessageBus& bus() {
    return MessageBus::MessageBus::Instance();
}

// The receiver's address is its key on the bus, and its handler captures that address too. It must
// therefore stay in place while it is subscribed and messages are published. It does not own
// `calls`: several receivers write to one vector, so the order between them can be checked.
struct Receiver {
    std::string name;
    std::vector<std::string>* calls;
    template <class T>
    IBusMessageHandler<T> handler() {
        return [this](const T&, const Sender&) { calls->push_back(name); };
    }
};

struct Ping : IBusMessage {
    int value = 0;
};
struct Pong : IBusMessage {};

// Covers two ways of having no receivers: a type nobody ever subscribed to, and one whose only
// receiver was removed by UnsubscribeAll.
TEST(MessageBus, PublishingToNobodyDoesNothing) {
    struct Unheard : IBusMessage {};
    EXPECT_NO_THROW(bus().Publish(Unheard{}, std::nullopt));
    int called = 0;
    int receiver = 0;
    bus().Subscribe<Unheard>(&receiver, [&](const Unheard&, const Sender&) { ++called; });
    bus().UnsubscribeAll<Unheard>();
    bus().Publish(Unheard{}, std::nullopt);
    EXPECT_EQ(called, 0);
}

// Comparing addresses rather than contents shows that Publish hands over the caller's own object,
// not a copy.
TEST(MessageBus, AHandlerGetsTheVeryMessageAndTheSender) {
    struct Note : IBusMessage {};
    int receiver = 0;
    const Note* seen = nullptr;
    // Starts with a value that neither publish sends, so the checks below can pass only if the
    // handler has written to it.
    Sender seen_sender = "unset";
    bus().Subscribe<Note>(&receiver, [&](const Note& msg, const Sender& sender) {
        seen = &msg;
        seen_sender = sender;
    });
    Note note;
    bus().Publish(note, std::string("42"));
    EXPECT_EQ(seen, &note);
    EXPECT_EQ(seen_sender, "42");
    bus().Publish(note, std::nullopt);
    EXPECT_EQ(seen_sender, std::nullopt);
}

// `b` joins before `a`, so the expected order matches neither the names nor the order of
// declaration. `a` also joins a second type, which is no duplicate because each type has its own
// receivers.
TEST(MessageBus, ReceiversAreCalledInSubscriptionOrderForTheirOwnTypeOnly) {
    struct First : IBusMessage {};
    struct Second : IBusMessage {};
    std::vector<std::string> calls;
    Receiver a{"a", &calls}, b{"b", &calls};
    bus().Subscribe<First>(&b, b.handler<First>());
    bus().Subscribe<First>(&a, a.handler<First>());
    bus().Subscribe<Second>(&a, [&](const Second&, const Sender&) { calls.push_back("a2"); });
    bus().Publish(First{}, std::nullopt);
    bus().Publish(Second{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("b", "a", "a2"));
}

// The message is a BMChangeColor, but it is published as its base type. The template argument
// picks the table, not the object's real type, so only "base" is recorded and the colour receiver
// hears nothing.
TEST(MessageBus, TheTypeNamedAtTheCallChoosesTheReceivers) {
    bus().UnsubscribeAll<BaseBusMessage>();
    bus().UnsubscribeAll<BMChangeColor>();
    std::vector<std::string> calls;
    Receiver base{"base", &calls}, colour{"colour", &calls};
    bus().Subscribe<BaseBusMessage>(&base, base.handler<BaseBusMessage>());
    bus().Subscribe<BMChangeColor>(&colour, colour.handler<BMChangeColor>());
    BMChangeColor msg(PaintColor::Indiego);
    bus().Publish<BaseBusMessage>(msg, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("base"));
    bus().UnsubscribeAll<BaseBusMessage>();
    bus().UnsubscribeAll<BMChangeColor>();
}

// A duplicate is judged by the receiver alone: the second handler is a different lambda, yet it is
// refused because `&a` is already in Ping's table.
TEST(MessageBus, DuplicateAndNullReceiversAreRefused) {
    std::vector<std::string> calls;
    Receiver a{"a", &calls};
    bus().Subscribe<Ping>(&a, a.handler<Ping>());
    EXPECT_THROW(
        bus().Subscribe<Ping>(&a, [&](const Ping&, const Sender&) { calls.push_back("x"); }),
        engine::DuplicateKeyError);
    // Publishing after the refusal shows that the failed call neither replaced the stored handler
    // nor added a second entry.
    bus().Publish(Ping{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("a")) << "the first handler stays, once";

    // A null held in a typed pointer and the bare nullptr literal are different argument types at
    // the call, so both are tried.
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
    // Unsubscribing a receiver that never joined is quietly ignored, and `b` keeps its place.
    bus().Unsubscribe<Pong>(&stranger);
    bus().Publish(Pong{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("b"));

    calls.clear();
    bus().UnsubscribeAll<Pong>();
    bus().Publish(Pong{}, std::nullopt);
    bus().Publish(Ping{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("a")) << "only Ping's table kept its receiver";

    // `b` can join again without a duplicate error because UnsubscribeAll removed its earlier
    // entry. `calls` was not cleared since Ping's delivery, which is why "a" still comes first
    // below.
    bus().Subscribe<Pong>(&b, b.handler<Pong>());
    bus().Publish(Pong{}, std::nullopt);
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
        // The count is 1 only during the first delivery. In the second it is 2, so `late` is not
        // subscribed again, which would throw a duplicate error. The first message reaches only
        // "first", the second reaches "first" and then "late".
        if (bus().ReceiverCount<Grow>() == 1) bus().Subscribe<Grow>(&late, late.handler<Grow>());
    });
    bus().Publish(Grow{}, std::nullopt);
    bus().Publish(Grow{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

// The faulty receiver sits between two others, so one run shows both sides: those before it have
// already been called, those behind it miss the message. The exception travels out of Publish to
// the publisher, and the subscriptions stay for the next message.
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
    EXPECT_THROW(bus().Publish(bad, std::nullopt), engine::IndexError);
    EXPECT_THAT(calls, ElementsAre("before"));
    bus().Publish(Risky{}, std::nullopt);
    // `calls` still holds the "before" from the failed message, and the good message adds "before"
    // and "after".
    EXPECT_THAT(calls, ElementsAre("before", "before", "after"));
}

TEST(MessageBus, AnEmptyHandlerIsSkipped) {
    struct Quiet : IBusMessage {};
    std::vector<std::string> calls;
    Receiver silent{"silent", &calls}, loud{"loud", &calls};
    // Subscribe accepts a handler with nothing in it. Delivery has to pass over it and go on to
    // the next receiver.
    bus().Subscribe<Quiet>(&silent, IBusMessageHandler<Quiet>{});
    bus().Subscribe<Quiet>(&loud, loud.handler<Quiet>());
    EXPECT_NO_THROW(bus().Publish(Quiet{}, std::nullopt));
    EXPECT_THAT(calls, ElementsAre("loud"));
}

// Leaving works differently from joining: a receiver added during a delivery waits for the next
// message, while one removed loses its turn in the current one. The cutter must subscribe first so
// that it runs before the victim's turn comes.
TEST(MessageBus, AReceiverRemovedDuringDeliveryIsSkippedAtItsTurn) {
    struct Cut : IBusMessage {};
    std::vector<std::string> calls;
    Receiver victim{"victim", &calls};
    int cutter = 0;
    bus().Subscribe<Cut>(&cutter, [&](const Cut&, const Sender&) {
        calls.push_back("cutter");
        bus().Unsubscribe<Cut>(&victim);
    });
    bus().Subscribe<Cut>(&victim, victim.handler<Cut>());
    bus().Publish(Cut{}, std::nullopt);
    EXPECT_THAT(calls, ElementsAre("cutter"));
}

// Each nested Publish runs inside the handler of the one before, so the bus must cope with a
// delivery of a type starting while others of that type are unfinished. Depths 0, 1 and 2 publish
// again; at 3 the condition fails and the calls unwind.
TEST(MessageBus, AHandlerMayPublishTheSameTypeAgain) {
    std::vector<int> seen;
    int receiver = 0;
    struct Echo : IBusMessage {
        int depth = 0;
    };
    bus().Subscribe<Echo>(&receiver, [&](const Echo& msg, const Sender&) {
        seen.push_back(msg.depth);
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
    // Static, so it can still be read after a listener is destroyed. It also carries over between
    // tests and has to be cleared before use.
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
    // The first frame is what subscribes the component. Without this step the old one would be
    // destroyed before it had joined, and the test would prove nothing.
    h.step();
    engine::destroy_immediate(old_one.scene_object());
    auto& new_one = engine::SceneObject::create("new").add_component<Listener>();
    new_one.id = 2;
    h.step();
    bus().Publish(BMChangeColor(PaintColor::Red), std::nullopt);
    EXPECT_THAT(Listener::heard, ElementsAre(2));
    // The count is read after Publish, when one entry is left of the two that had joined.
    EXPECT_EQ(bus().ReceiverCount<BMChangeColor>(), 1u) << "the dead entry was dropped";
    bus().UnsubscribeAll<BMChangeColor>();
}

// A component whose engine::Component base is not its first base, so that a pointer to it,
// to its first base and to its component base are three different addresses.
struct Labelled {
    // A virtual member makes this base polymorphic, so a dynamic_cast from a Labelled pointer can
    // reach the whole object or its Component base.
    virtual ~Labelled() = default;
    int label = 0;
};
struct Panel : Labelled, engine::Component {
    // Counted on the class rather than the object, so it can be read after the panel is gone.
    static inline int heard = 0;
};
struct Knock : IBusMessage {};

// Ways of naming one Panel to the bus.
struct Naming {
    const char* what;
    std::function<void(Panel&)> subscribe;
    std::function<void(Panel&)> unsubscribe;
};

// `as` turns a panel into the pointer type under test. Both lambdas copy that function pointer, so
// they stay valid after this function returns, and joining and leaving go through the same type.
template <class P>
Naming naming(const char* what, P (*as)(Panel&)) {
    return {what,
            [as](Panel& panel) {
                bus().Subscribe<Knock>(as(panel), [](const Knock&, const Sender&) { ++Panel::heard; });
            },
            [as](Panel& panel) { bus().Unsubscribe<Knock>(as(panel)); }};
}

// The order matters: a later test picks the first-base entry by its index, 2.
std::vector<Naming> namings() {
    return {
        naming<Panel*>("itself", [](Panel& p) { return &p; }),
        naming<const engine::Component*>(
            "its component base", [](Panel& p) { return static_cast<const engine::Component*>(&p); }),
        naming<Labelled*>("its first base", [](Panel& p) { return static_cast<Labelled*>(&p); }),
        naming<const void*>("the whole object's address",
                            [](Panel& p) { return dynamic_cast<const void*>(&p); }),
    };
}

TEST(MessageBus, AReceiverIsTheSameWhateverPointerTypeNamesIt) {
    bus().UnsubscribeAll<Knock>();
    engine::testing::Harness h;
    auto& panel = engine::SceneObject::create("panel").add_component<Panel>();
    // If the two addresses were equal, the pairs below would pass even on a bus that merely
    // compared raw pointers.
    ASSERT_NE(static_cast<const void*>(static_cast<engine::Component*>(&panel)),
              static_cast<const void*>(&panel))
        << "the fixture needs the component base away from the start of the object";

    // Tries all 16 pairs of four namings, including each with itself. Every round must end with
    // the panel off the bus, or the next round's first subscribe would throw as a duplicate.
    for (const Naming& joined : namings()) {
        for (const Naming& other : namings()) {
            SCOPED_TRACE(std::string("subscribed as ") + joined.what + ", named as " + other.what);
            Panel::heard = 0;
            joined.subscribe(panel);
            EXPECT_THROW(other.subscribe(panel), engine::DuplicateKeyError);
            bus().Publish(Knock{}, std::nullopt);
            EXPECT_EQ(Panel::heard, 1) << "the first handler stays, once";
            other.unsubscribe(panel);
            EXPECT_EQ(bus().ReceiverCount<Knock>(), 0u) << "it left";
            bus().Publish(Knock{}, std::nullopt);
            EXPECT_EQ(Panel::heard, 1);
        }
    }
}

TEST(MessageBus, AComponentNamedThroughAnotherBaseIsStillWatched) {
    bus().UnsubscribeAll<Knock>();
    engine::testing::Harness h;
    auto& panel = engine::SceneObject::create("panel").add_component<Panel>();
    Panel::heard = 0;
    // The pointer handed over has type Labelled, which says nothing about components, yet the bus
    // still has to notice when this one is destroyed.
    namings()[2].subscribe(panel);  // through its first base
    engine::destroy_immediate(panel);
    bus().Publish(Knock{}, std::nullopt);
    EXPECT_EQ(Panel::heard, 0) << "a destroyed component is never called";
    EXPECT_EQ(bus().ReceiverCount<Knock>(), 0u) << "and its entry is dropped";
}

TEST(MessageBus, OtherThreadsAreRefused) {
    // With the checks compiled out nothing would be refused, so the counts of 16 could not be met.
    if (!engine::kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    struct Far : IBusMessage {};
    int receiver = 0, stranger = 0, heard = 0;
    bus().Subscribe<Far>(&receiver, [&](const Far&, const Sender&) { ++heard; });
    using engine::testing::refusals_on_other_threads;
    EXPECT_EQ(refusals_on_other_threads(16, [&] { bus().Publish(Far{}, std::nullopt); }), 16);
    EXPECT_EQ(refusals_on_other_threads(16, [&] {
                  bus().Subscribe<Far>(&stranger, [](const Far&, const Sender&) {});
              }),
              16);
    EXPECT_EQ(refusals_on_other_threads(16, [&] { bus().Unsubscribe<Far>(&receiver); }), 16);
    EXPECT_EQ(heard, 0);
    // Back on the main thread, one delivery and a count of 1 show that the refused calls changed
    // nothing: the stranger was not added and the receiver was not removed.
    bus().Publish(Far{}, std::nullopt);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bus().ReceiverCount<Far>(), 1u);
    bus().UnsubscribeAll<Far>();
}

}  // namespace
