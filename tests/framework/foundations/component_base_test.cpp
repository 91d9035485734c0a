// The component base on the real engine: the order of its hooks, when the update hooks may
// run, and the named-message registrations it makes on the first frame and removes on
// destruction. The shared manager is used, so every test listens on names of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/testing/harness.h"
#include "framework/foundations/component_base.h"
#include "framework/foundations/message_manager.h"

namespace {

using engine::testing::Harness;
using Message::MessageManager;
using Message::MessageName;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes every hook it gets, and every message with its name's number, into a journal. The
// journal is declared before the harness, whose clean-up destroys the probe.
class Probe : public ComponentBase {
public:
    // Borrowed, and null until make_probe sets it; note() skips a null journal, so a hook that ran
    // earlier would go unrecorded.
    std::vector<std::string>* journal = nullptr;
    std::vector<MessageName> listen;  // what AddMessage adds
    bool failInit = false;
    bool sendOnDestroy = false;  // sends its names again from OnComponentDestroy

    // Only adds to the list that the base registers on the first frame; a name added after that
    // frame is listed but has no registration.
    void ListenLater(MessageName name) { messageList.push_back(name); }
    bool InitDone() const { return isInitDone; }

protected:
    void OnComponentAwake() override { note("awake"); }
    void OnComponentInit() override {
        // Noted before the throw, so a failed set-up still shows as "init" in the journal.
        note("init");
        if (failInit) throw engine::InvalidOperationError("no set-up");
    }
    void OnComponentUpdate() override { note("update"); }
    void OnComponentFixedUpdate() override { note("fixed"); }
    void OnComponentDestroy() override {
        note("destroy");
        // These sends follow the "destroy" entry, so a registration still in place at this point
        // would add a message entry after it.
        if (sendOnDestroy)
            for (MessageName name : messageList)
                MessageManager::Instance().SendMessage(name, nullptr);
    }
    // Returns the base's own list, not a copy, with the names of listen after any that ListenLater
    // put there earlier. A name given twice stays twice.
    std::vector<MessageName>& AddMessage() override {
        note("add");
        messageList.insert(messageList.end(), listen.begin(), listen.end());
        return messageList;
    }
    void HandleMessage(const Message::MessageBody& message) override {
        note("message " + std::to_string(static_cast<int>(message.name)));
    }

private:
    void note(const std::string& what) {
        if (journal != nullptr) journal->push_back(what);
    }
};

void send(MessageName name) {
    MessageManager::Instance().SendMessage(name, nullptr);
}

Probe& make_probe(engine::Scene& scene, std::vector<std::string>& journal,
                  std::vector<MessageName> listen) {
    // The journal and names are set after add_component returns. The tests call this inside load,
    // and "awake" still reaches the journal, so the awake hook runs after the load callback has
    // set them.
    auto& probe = scene.create_object("Probe").add_component<Probe>();
    probe.journal = &journal;
    probe.listen = std::move(listen);
    return probe;
}

TEST(ComponentBase, HooksComeInLifeOrderAndMessagesArriveOnlyBetweenFirstFrameAndDestruction) {
    std::vector<std::string> journal;
    Harness h;
    Probe* probe = nullptr;
    h.load([&](engine::Scene& scene) {
        probe = &make_probe(scene, journal, {MessageName::OnWindowShow});
        probe->sendOnDestroy = true;
    });
    // Before the first frame the probe is awake but not registered, so this message must leave no
    // trace.
    send(MessageName::OnWindowShow);
    EXPECT_THAT(journal, ElementsAre("awake"));

    h.step(1, 0.02);  // exactly one physics step
    send(MessageName::OnWindowShow);
    // The probe does not list this name, so three sends leave two message entries.
    send(MessageName::OnWindowClose);
    send(MessageName::OnWindowShow);
    EXPECT_THAT(journal,
                ElementsAre("awake", "init", "add", "fixed", "update", "message 0", "message 0"));
    EXPECT_TRUE(probe->InitDone());

    journal.clear();
    engine::destroy_immediate(probe->scene_object());
    send(MessageName::OnWindowShow);
    // Two further frames show that no update hook comes after the destruction.
    h.step(2);
    EXPECT_THAT(journal, ElementsAre("destroy")) << "its own send from the hook must not reach it";
    EXPECT_FALSE(MessageManager::Instance().HasMessageListener(MessageName::OnWindowShow));
    EXPECT_TRUE(h.errors().empty());
}

TEST(ComponentBase, ANameListedTwiceIsDeliveredTwiceAndBothRegistrationsGo) {
    std::vector<std::string> journal;
    Harness h;
    Probe* probe = nullptr;
    h.load([&](engine::Scene& scene) {
        probe = &make_probe(scene, journal,
                            {MessageName::CashChangedAction, MessageName::CashChangedAction});
    });
    // Registration happens on the first frame, so a send needs one step before it.
    h.step();
    journal.clear();
    send(MessageName::CashChangedAction);
    EXPECT_THAT(journal, ElementsAre("message 4", "message 4"));

    engine::destroy_immediate(*probe);
    EXPECT_FALSE(MessageManager::Instance().HasMessageListener(MessageName::CashChangedAction));
}

TEST(ComponentBase, RemovingNamesItNeverRegisteredLeavesOtherListenersAlone) {
    std::vector<std::string> journal, keeperJournal;
    Harness h;
    Probe *late = nullptr, *early = nullptr;
    h.load([&](engine::Scene& scene) {
        // The keeper has a journal of its own, so its messages cannot be confused with those of
        // the two probes that share the other.
        make_probe(scene, keeperJournal, {MessageName::DiamondChangedAction});
        late = &make_probe(scene, journal, {});
        early = &make_probe(scene, journal, {});
        early->ListenLater(MessageName::DiamondChangedAction);
    });
    engine::destroy_immediate(*early);  // before its first frame: listed, never registered
    h.step();
    late->ListenLater(MessageName::DiamondChangedAction);
    journal.clear();
    send(MessageName::DiamondChangedAction);
    EXPECT_TRUE(journal.empty()) << "names added after the first frame are not registered";

    // The name is in late's list but late never registered it. Its removal must match the object
    // as well as the name, or the keeper would lose its registration.
    engine::destroy_immediate(*late);
    keeperJournal.clear();
    send(MessageName::DiamondChangedAction);
    EXPECT_THAT(keeperJournal, ElementsAre("message 5"));
}

TEST(ComponentBase, UpdateHooksStopWhileTheObjectIsOffButMessagesStillArrive) {
    std::vector<std::string> journal;
    Harness h;
    Probe* probe = nullptr;
    h.load([&](engine::Scene& scene) {
        probe = &make_probe(scene, journal, {MessageName::StudyPointChangedAction});
    });
    h.step();
    probe->scene_object().set_active(false);
    journal.clear();
    // Three frames of one physics step each would add three "fixed" and three "update" entries if
    // the object were on.
    h.step(3, 0.02);
    send(MessageName::StudyPointChangedAction);
    EXPECT_THAT(journal, ElementsAre("message 6"));

    journal.clear();
    probe->scene_object().set_active(true);
    h.step(1, 0.02);
    EXPECT_THAT(journal, ElementsAre("fixed", "update")) << "no second set-up";
}

TEST(ComponentBase, AFailedSetUpLeavesItUninitialisedUnregisteredAndWithoutUpdates) {
    std::vector<std::string> journal;
    Harness h;
    Probe* probe = nullptr;
    h.load([&](engine::Scene& scene) {
        probe = &make_probe(scene, journal, {MessageName::FactoryUpgradeAction});
        probe->failInit = true;
    });
    // Over five frames there is one "init" and one error, so a set-up that threw is not tried
    // again.
    h.step(5, 0.02);
    send(MessageName::FactoryUpgradeAction);
    EXPECT_THAT(journal, ElementsAre("awake", "init"));
    EXPECT_FALSE(probe->InitDone());
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_THAT(h.errors()[0], HasSubstr("no set-up"));
}

}  // namespace
