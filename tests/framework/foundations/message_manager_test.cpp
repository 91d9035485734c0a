// The named-message manager: delegate identity, registration order and removal, what a send
// hands its listeners, and the list a send calls while its listeners change it. Most tests
// use a manager of their own; the shared one is only read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"
#include "framework/foundations/message_manager.h"

namespace {

using Message::EventArgs;
using Message::MessageArgs;
using Message::MessageBody;
using Message::MessageDelegate;
using Message::MessageManager;
using Message::MessageName;
using ::testing::ElementsAre;
using Values = std::vector<std::any>;

// A listener that writes its label into a shared journal and keeps the bodies it gets.
struct Listener {
    explicit Listener(std::string label = {}, std::vector<std::string>* journal = nullptr)
        : label(std::move(label)), journal(journal) {}

    std::string label;
    std::vector<std::string>* journal;
    // Copies, so a test can look at a message after its send has ended.
    std::vector<MessageBody> bodies;
    std::function<void()> then;  // runs after noting, inside the send

    // The body and label are stored before then runs, so the journal shows the call even when then
    // throws, and then can judge from the journal's length which call it is in.
    void Receive(const MessageBody& messagebody) {
        bodies.push_back(messagebody);
        if (journal != nullptr) journal->push_back(label);
        if (then) then();
    }
    // A second member function of the same signature, for delegates that share an object but must
    // not be equal.
    void Ignore(const MessageBody&) {}
    // Makes a new delegate on each call, which is enough for removal because delegates are
    // compared by what they are bound to. It is bound to this listener's address, so the listener
    // must stay in place while registered.
    MessageDelegate receive() { return MessageDelegate(this, &Listener::Receive); }
};

// Records which override ran, so a test can tell a virtual call from one fixed to Base.
struct Base {
    virtual ~Base() = default;
    virtual void Handle(const MessageBody&) { handled = "base"; }
    std::string handled;
};
struct Derived : Base {
    void Handle(const MessageBody&) override { handled = "derived"; }
};
// Not empty, so that as the first base of Twice it pushes Base away from the object's start.
struct Padding {
    virtual ~Padding() = default;
    int filler = 0;
};
// Base sits after Padding, so a Base* differs from the Twice* it came from.
struct Twice : Padding, Derived {};

TEST(MessageDelegate, EqualWhenBoundToTheSameObjectAndTheSameMemberFunction) {
    Listener a, b;
    Twice twice;
    struct Case {
        const char* what;
        MessageDelegate left, right;
        bool equal;
    };
    // In the base pointer case the two pointers differ in type and address, so the delegates are
    // equal only if the object is converted to Base* before its address is kept. In the last case
    // a null object makes an empty delegate even though a function is given.
    const Case cases[] = {
        {"made twice", MessageDelegate(&a, &Listener::Receive), a.receive(), true},
        {"other object", a.receive(), b.receive(), false},
        {"other function", a.receive(), MessageDelegate(&a, &Listener::Ignore), false},
        {"through a base pointer", MessageDelegate(&twice, &Base::Handle),
         MessageDelegate(static_cast<Base*>(&twice), &Base::Handle), true},
        {"empty and bound", MessageDelegate(), a.receive(), false},
        {"two empties", MessageDelegate(),
         MessageDelegate(static_cast<Listener*>(nullptr), &Listener::Receive), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        EXPECT_EQ(c.right == c.left, c.equal) << c.what;
    }
}

TEST(MessageDelegate, CallsTheOverrideOfTheObjectsDynamicTypeAtTheRightAddress) {
    Twice twice;
    // The delegate gets a Twice* but a member of Base. Without the pointer adjustment the call
    // would run on the Padding part; without virtual dispatch it would leave "base".
    MessageDelegate(&twice, &Base::Handle)(MessageBody());
    EXPECT_EQ(twice.handled, "derived");
}

TEST(MessageManager, AnEmptyListenerIsRefusedAndNothingIsRegistered) {
    MessageManager manager;
    EXPECT_FALSE(MessageDelegate());
    EXPECT_THROW(manager.RegisterMessage(MessageName::OnWindowShow, MessageDelegate()),
                 engine::ArgumentAbsentError);
    // A refused listener must not leave an entry for the name behind.
    EXPECT_FALSE(manager.HasMessageListener(MessageName::OnWindowShow));
}

TEST(MessageManager, ListenersAreCalledInOrderAndRemovalTakesTheLastEqualOne) {
    MessageManager manager;
    std::vector<std::string> journal;
    Listener a{"a", &journal}, b{"b", &journal};
    manager.RegisterMessage(MessageName::CashChangedAction, a.receive());
    manager.RegisterMessage(MessageName::CashChangedAction, b.receive());
    manager.RegisterMessage(MessageName::CashChangedAction, a.receive());

    manager.SendMessage(MessageName::CashChangedAction, nullptr);
    EXPECT_THAT(journal, ElementsAre("a", "b", "a")) << "a second registration is a second call";

    journal.clear();
    // Taking the last equal entry from a, b, a leaves a, b; taking the first would leave b, a. The
    // three removals after it match nothing: an empty delegate, another function, and a name with
    // no listeners.
    manager.RemoveMessageListener(MessageName::CashChangedAction, a.receive());
    manager.RemoveMessageListener(MessageName::CashChangedAction, MessageDelegate());
    manager.RemoveMessageListener(MessageName::CashChangedAction,
                                  MessageDelegate(&b, &Listener::Ignore));
    manager.RemoveMessageListener(MessageName::ShowSaleData, a.receive());
    manager.SendMessage(MessageName::CashChangedAction, nullptr);
    EXPECT_THAT(journal, ElementsAre("a", "b")) << "the last a went; nothing else changed";

    manager.RemoveMessageListener(MessageName::CashChangedAction, a.receive());
    EXPECT_TRUE(manager.HasMessageListener(MessageName::CashChangedAction));
    manager.RemoveMessageListener(MessageName::CashChangedAction, b.receive());
    EXPECT_FALSE(manager.HasMessageListener(MessageName::CashChangedAction));
    EXPECT_FALSE(manager.HasMessageListener(MessageName::ShowSaleData));
}

TEST(MessageManager, ASendReachesOnlyTheListenersOfItsName) {
    MessageManager manager;
    Listener show, close;
    manager.RegisterMessage(MessageName::OnWindowShow, show.receive());
    manager.RegisterMessage(MessageName::OnWindowClose, close.receive());
    manager.SendMessage(MessageName::OnWindowClose, nullptr);
    manager.SendMessage(MessageName::HireEmployees, nullptr);  // no listeners: no effect
    EXPECT_TRUE(show.bodies.empty());
    ASSERT_EQ(close.bodies.size(), 1u);
    EXPECT_EQ(close.bodies[0].name, MessageName::OnWindowClose);
}

TEST(MessageManager, ASendOfValuesHandsOnTheVeryArrayGivenWithNoSender) {
    MessageManager manager;
    Listener listener;
    manager.RegisterMessage(MessageName::PhoneDesignChange, listener.receive());
    // Two values, no values and no array at all. The body's pointer is compared with the one sent,
    // so an equal copy would fail.
    const std::shared_ptr<Values> payloads[] = {
        std::make_shared<Values>(Values{3, std::string("x")}), std::make_shared<Values>(), nullptr};
    for (const auto& param : payloads)
        manager.SendMessage(MessageName::PhoneDesignChange, param);

    ASSERT_EQ(listener.bodies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const MessageBody& body = listener.bodies[i];
        EXPECT_EQ(body.param, payloads[i]) << i;
        EXPECT_FALSE(body.sender) << i;
        EXPECT_EQ(body.name, MessageName::PhoneDesignChange) << i;
        // None of the payloads starts with an event record, so Args falls back to the one shared
        // empty record.
        EXPECT_EQ(body.Args(), EventArgs::Empty()) << i;
    }
}

TEST(MessageManager, ASendWithASenderHandsOnTheSenderAndTheRecordAsArgs) {
    engine::testing::Harness h;
    auto& sender = engine::SceneObject::create("Shop");
    MessageManager manager;
    Listener listener;
    manager.RegisterMessage(MessageName::ShowSaleData, listener.receive());

    auto args = std::make_shared<MessageArgs>();
    args->SetParamArray({7});
    manager.SendMessage(MessageName::ShowSaleData, sender, args);

    ASSERT_EQ(listener.bodies.size(), 1u);
    const MessageBody& body = listener.bodies[0];
    EXPECT_EQ(body.sender.get(), &sender);
    // The args record travels as the single value in the array: Args reads it back from the first
    // place, and its own parameter 7 stays inside it.
    EXPECT_EQ(body.Args(), args);
    ASSERT_NE(body.param, nullptr);
    EXPECT_EQ(body.param->size(), 1u);
}

TEST(MessageBody, ArgsIsTheFirstValueOnlyWhenThatIsARecord) {
    auto record = std::make_shared<EventArgs>();
    auto messageArgs = std::make_shared<MessageArgs>();
    struct Case {
        const char* what;
        std::shared_ptr<Values> param;
        std::shared_ptr<EventArgs> args;
    };
    // Only the first place counts: with 1 before it the record is not found, with 1 after it it
    // is. A null record is treated as none. The derived record is stored as a shared_ptr of its
    // own type, which std::any keeps distinct from shared_ptr<EventArgs>, so Args must recognise
    // both.
    const Case cases[] = {
        {"no array", nullptr, EventArgs::Empty()},
        {"empty array", std::make_shared<Values>(), EventArgs::Empty()},
        {"not a record", std::make_shared<Values>(Values{1, record}), EventArgs::Empty()},
        {"a null record", std::make_shared<Values>(Values{std::shared_ptr<EventArgs>()}),
         EventArgs::Empty()},
        {"a record", std::make_shared<Values>(Values{record, 1}), record},
        {"a derived record", std::make_shared<Values>(Values{messageArgs}), messageArgs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBody(nullptr, c.param, MessageName::OnWindowClose).Args(), c.args)
            << c.what;

    // OnWindowShow has the number 0, so a body made without a name looks as if it carried that
    // one.
    MessageBody blank;
    EXPECT_FALSE(blank.sender);
    EXPECT_EQ(blank.param, nullptr);
    EXPECT_EQ(blank.name, MessageName::OnWindowShow);
    EXPECT_EQ(blank.Args(), EventArgs::Empty());
}

TEST(MessageManager, ASendCallsTheListAsItWasWhenItBegan) {
    MessageManager manager;
    std::vector<std::string> journal;
    Listener first{"first", &journal}, second{"second", &journal}, late{"late", &journal};
    const MessageName name = MessageName::OfficeUpgradeAction;
    // first adds late and removes second and itself; the running send still calls second.
    first.then = [&] {
        // The label is already in the journal when this runs, so its length is 1 in the first send
        // and the changes go ahead; with more entries than that the call does nothing.
        if (journal.size() > 1) return;
        manager.RegisterMessage(name, late.receive());
        manager.RemoveMessageListener(name, second.receive());
        manager.RemoveMessageListener(name, first.receive());
    };
    manager.RegisterMessage(name, first.receive());
    manager.RegisterMessage(name, second.receive());

    // The changes leave only late on the list, but this send works on the list it began with:
    // second is still called and late has to wait for the next send.
    manager.SendMessage(name, nullptr);
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    journal.clear();
    manager.SendMessage(name, nullptr);
    EXPECT_THAT(journal, ElementsAre("late"));

    // Emptying the list removes the name's entry while the send still calls the list.
    journal.clear();
    // Adds second behind late, so late runs first and can remove both while second is still to be
    // called.
    manager.RegisterMessage(name, second.receive());
    late.then = [&] {
        manager.RemoveMessageListener(name, late.receive());
        manager.RemoveMessageListener(name, second.receive());
    };
    manager.SendMessage(name, nullptr);
    EXPECT_THAT(journal, ElementsAre("late", "second"));
    EXPECT_FALSE(manager.HasMessageListener(name));
}

TEST(MessageManager, AListenerErrorEndsTheSendAndReachesTheSender) {
    MessageManager manager;
    std::vector<std::string> journal;
    Listener faulty{"faulty", &journal}, after{"after", &journal};
    faulty.then = [] { throw engine::InvalidOperationError("no cash"); };
    manager.RegisterMessage(MessageName::CashChangedAction, faulty.receive());
    manager.RegisterMessage(MessageName::CashChangedAction, after.receive());

    EXPECT_THROW(manager.SendMessage(MessageName::CashChangedAction, nullptr),
                 engine::InvalidOperationError);
    EXPECT_THAT(journal, ElementsAre("faulty"));
    // An empty then is skipped by Receive, so the same registration now succeeds and the send goes
    // on to after.
    faulty.then = nullptr;
    manager.SendMessage(MessageName::CashChangedAction, nullptr);
    EXPECT_THAT(journal, ElementsAre("faulty", "faulty", "after")) << "registrations unchanged";
}

TEST(MessageManager, EveryReaderOfTheSharedManagerGetsTheSameOne) {
    MessageManager* seen[2] = {};
    // Each thread writes a slot of its own, and the join comes before the comparison, so the array
    // needs no lock.
    std::thread other([&] { seen[0] = &MessageManager::Instance(); });
    seen[1] = &MessageManager::Instance();
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(&MessageManager::Instance(), seen[1]);
}

TEST(MessageManager, TheListsRefuseOtherThreadsAndStayAsTheyWere) {
    if (!engine::kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    MessageManager manager;
    std::vector<std::string> journal;
    Listener kept{"kept", &journal}, stranger{"stranger", &journal};
    const MessageName name = MessageName::DiamondChangedAction;
    manager.RegisterMessage(name, kept.receive());

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The first four calls would leave a mark if they ran: stranger added, kept removed, or an
    // entry in the journal. The last one changes nothing and is checked by its refusal alone.
    const Case cases[] = {
        {"register", [&] { manager.RegisterMessage(name, stranger.receive()); }},
        {"remove", [&] { manager.RemoveMessageListener(name, kept.receive()); }},
        {"send values", [&] { manager.SendMessage(name, nullptr); }},
        {"send args", [&] { manager.SendMessage(name, nullptr, EventArgs::Empty()); }},
        {"ask", [&] { (void)manager.HasMessageListener(name); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::testing::refusals_on_other_threads(16, c.call), 16) << c.what;
    EXPECT_THAT(journal, ::testing::IsEmpty()) << "no send ran on another thread";
    // A send on the main thread reads the list back: kept alone shows that nothing was added or
    // removed.
    manager.SendMessage(name, nullptr);
    EXPECT_THAT(journal, ElementsAre("kept")) << "the registrations are as they were";
}

}  // namespace
