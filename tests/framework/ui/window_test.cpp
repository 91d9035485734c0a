// Windows on the real engine: what they take when created, the named messages they register
// on their first frame and remove on destruction, the open animation on showing, and the
// template table and show records. The shared message manager is used, so each test listens
// on names no other test uses and leaves none registered.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "framework/foundations/message_manager.h"
#include "framework/ui/ui_manager_base.h"
#include "framework/ui/ui_resource_define.h"
#include "framework/ui/window_animation.h"
#include "framework/ui/window_base.h"
#include "framework/ui/window_data.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;
using GameUtils::UI::UIManagerBase;
using GameUtils::UI::WindowAnimation;
using GameUtils::UI::WindowBase;
using Message::MessageManager;
using Message::MessageName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes what reaches it. The journal is declared before the harness, whose clean-up destroys
// the window.
class ProbeWindow : public WindowBase {
public:
    // Owned by the test; a window left without one drops its messages silently, so tests that
    // listen to nothing need not set it.
    std::vector<std::string>* journal = nullptr;
    // Read when the window registers on its first frame, so a test has to fill it after creating
    // the window and before the next step.
    std::vector<MessageName> listen;  // what AddMessage appends
    int updates = 0;
    // Caught inside OnWindowCreate, because looking at canvasGroup after add_component returns
    // could not tell whether the group was there in time for the callback.
    bool hadGroupWhenCreated = false;

protected:
    // Appends to the inherited list and hands back that same list. Repeated names are kept, so a
    // name listed twice stands for two registrations.
    std::vector<MessageName>& AddMessage() override {
        messageList.insert(messageList.end(), listen.begin(), listen.end());
        return messageList;
    }
    void HandleMessage(const Message::MessageBody& message) override {
        // Only the number of the name is noted, not the body, so a journal line such as "message
        // 12" shows which message came and how many times.
        if (journal != nullptr)
            journal->push_back("message " + std::to_string(static_cast<int>(message.name)));
    }
    void OnWindowCreate() override { hadGroupWhenCreated = static_cast<bool>(canvasGroup); }
    void OnWindowUpdate() override { ++updates; }
};

// Sends with a null payload; these tests look only at who is reached.
void send(MessageName name) {
    MessageManager::Instance().SendMessage(name, nullptr);
}

bool listened(MessageName name) {
    return MessageManager::Instance().HasMessageListener(name);
}

TEST(Window, ListensFromItsFirstFrameUntilItIsDestroyedOncePerListing) {
    std::vector<std::string> journal;
    Harness h;
    ProbeWindow* window = nullptr;
    // The fields are set inside the load callback, before any frame has run, so the registration
    // on the first step sees the full list.
    h.load([&](Scene& scene) {
        window = &scene.create_object("Shop").add_component<ProbeWindow>();
        window->journal = &journal;
        window->listen = {MessageName::ShowSaleData, MessageName::PhoneDesignChange,
                          MessageName::ShowSaleData};
    });
    // With no listener yet this message is lost rather than held back. The exact list checked
    // after the step would show a late delivery as one more "message 12".
    send(MessageName::ShowSaleData);
    EXPECT_THAT(journal, IsEmpty()) << "sent before the first frame";

    h.step();
    send(MessageName::ShowSaleData);
    send(MessageName::PhoneDesignChange);
    // Three entries from two sends: ShowSaleData (12) is listed twice and arrives twice,
    // PhoneDesignChange (13) is listed once and arrives once.
    EXPECT_THAT(journal, ElementsAre("message 12", "message 12", "message 13"));

    // Emptied so that whatever the next check finds can only have come after the destruction.
    journal.clear();
    // The component goes with its object, so the window pointer must not be used from here on; the
    // checks below ask only the journal and the message manager.
    destroy_immediate(window->scene_object());
    send(MessageName::ShowSaleData);
    EXPECT_THAT(journal, IsEmpty());
    // Removing a single registration per name would leave the second ShowSaleData behind, which an
    // empty journal alone might not reveal.
    EXPECT_FALSE(listened(MessageName::ShowSaleData)) << "both registrations removed";
    EXPECT_FALSE(listened(MessageName::PhoneDesignChange));
}

TEST(Window, OneDestroyedBeforeItsFirstFrameTakesNoOtherWindowsRegistrationAway) {
    std::vector<std::string> journal;
    Harness h;
    auto& open = SceneObject::create("Open").add_component<ProbeWindow>();
    open.journal = &journal;
    open.listen = {MessageName::PlayCollectCurrencyEffect};
    // Registers the first window only. The second is created after this step and destroyed before
    // another, so it has names to listen for but has registered none.
    h.step();

    auto& early = SceneObject::create("Early").add_component<ProbeWindow>();
    early.journal = &journal;
    early.listen = {MessageName::PlayCollectCurrencyEffect};
    destroy_immediate(early);
    send(MessageName::PlayCollectCurrencyEffect);
    // Both windows write to the same journal, so exactly one entry says two things: the open
    // window still hears the name, and the early one never did.
    EXPECT_THAT(journal, ElementsAre("message 14"));

    destroy_immediate(open);
    EXPECT_FALSE(listened(MessageName::PlayCollectCurrencyEffect));
}

TEST(Window, TakesItsCanvasGroupAndCanvasWhenCreatedAndUpdatesWhileActive) {
    Harness h;
    auto& bare = SceneObject::create("Bare").add_component<ProbeWindow>();
    EXPECT_TRUE(bare.hadGroupWhenCreated) << "the group is there for OnWindowCreate";
    EXPECT_EQ(bare.canvasGroup.get(), bare.get_component<CanvasGroup>()) << "added";
    EXPECT_FALSE(bare.canvas) << "no canvas of its own";

    // Canvas and group go on before the window, since the window looks for them at its creation.
    // With the group added later, the window would already have made its own.
    auto& root = SceneObject::create("Root");
    auto& canvas = root.add_component<Canvas>();
    auto& group = root.add_component<CanvasGroup>();
    auto& window = root.add_component<ProbeWindow>();
    EXPECT_EQ(window.canvasGroup.get(), &group) << "taken, not added again";
    EXPECT_EQ(root.get_components<CanvasGroup>().size(), 1u);
    EXPECT_EQ(window.canvas.get(), &canvas);

    h.step(3);
    // One update per step, the first frame included. After the object is switched off, three more
    // steps leave the count at 3.
    EXPECT_EQ(window.updates, 3);
    root.set_active(false);
    h.step(3);
    EXPECT_EQ(window.updates, 3);
}

TEST(Window, ShowingPlaysTheOpenAnimationEveryTimeOnlyWhenSwitchedOn) {
    Harness h;
    auto& root = SceneObject::create("Window");
    auto& window = root.add_component<ProbeWindow>();
    auto& animation = root.add_component<WindowAnimation>();
    int opened = 0;
    animation.OpenAnimationFinish.add([&] { ++opened; });  // no steps: raised at once

    // The animation is present but showAnima has not been set, so nothing may be raised. That
    // makes the later count of 2 the work of the two shows after the switch.
    window.OnWindowShow();
    EXPECT_EQ(opened, 0);
    window.showAnima = true;
    window.OnWindowShow();
    window.OnWindowShow();
    EXPECT_EQ(opened, 2);

    auto& plain = SceneObject::create("Plain").add_component<ProbeWindow>();
    plain.showAnima = true;
    EXPECT_NO_THROW(plain.OnWindowShow()) << "no WindowAnimation: shown without one";
}

// The smallest manager a game might write: windows made up front, shown and closed by id.
class ProbeManager : public UIManagerBase {
public:
    // The table of all windows is keyed by the plain number of the id, while the table of shown
    // ones is keyed by WindowID itself. Adding under a used id replaces the earlier window.
    void Add(WindowID id, WindowBase& window) {
        dicAllWindows[static_cast<std::int32_t>(id)] = window;
    }
    // The id must have been added first. The context is stored before OnWindowShow runs, so a
    // window can read its data while it is being shown; the other order would show it with the
    // previous data.
    void ShowWindow(WindowID windowID, std::shared_ptr<BaseWindowContextData> data) override {
        engine::Ref<WindowBase> window = GetWindowBase(windowID);
        window->contextData = std::move(data);
        dicShowWindows[windowID] = window;
        window->OnWindowShow();
    }
    void CloseWindow(WindowID windowID) override {
        // An id that was never added gives a null reference and is passed over, and erasing an id
        // that is not shown does nothing, so closing twice only repeats OnWindowClose on a known
        // window.
        if (auto window = GetWindowBase(windowID)) window->OnWindowClose();
        dicShowWindows.erase(windowID);
    }
    bool HasShowWindow(WindowID windowID) override { return dicShowWindows.contains(windowID); }

protected:
    // An unknown id gives a null reference instead of creating an entry, which indexing the table
    // with [] would do.
    engine::Ref<WindowBase> GetWindowBase(WindowID windowID) override {
        auto found = dicAllWindows.find(static_cast<std::int32_t>(windowID));
        return found != dicAllWindows.end() ? found->second : nullptr;
    }
};

TEST(UIManagerBase, AGamesManagerHandsTheContextOverAndTheWindowPlaysItsAnimation) {
    Harness h;
    auto& manager = SceneObject::create("UIManager").add_component<ProbeManager>();
    auto& root = SceneObject::create("Shop");
    auto& window = root.add_component<ProbeWindow>();
    window.showAnima = true;
    int opened = 0;
    // Added after the window, so the animation has to be found without being there at the window's
    // creation.
    root.add_component<WindowAnimation>().OpenAnimationFinish.add([&] { ++opened; });
    manager.Add(WindowID::ShopView, window);

    auto context = std::make_shared<BaseWindowContextData>();
    manager.ShowWindow(WindowID::ShopView, context);
    // Compares the pointers, so the window must hold the very object passed in and not an equal
    // copy.
    EXPECT_EQ(window.contextData, context);
    EXPECT_TRUE(manager.HasShowWindow(WindowID::ShopView));
    EXPECT_EQ(opened, 1);
    manager.CloseWindow(WindowID::ShopView);
    EXPECT_FALSE(manager.HasShowWindow(WindowID::ShopView));
    // The override gives its data parameter no default and hides the base's declaration, so the
    // call with one argument has to go through the base type. The window still holds the earlier
    // context, so finding null proves it was overwritten.
    static_cast<UIManagerBase&>(manager).ShowWindow(WindowID::ShopView);
    EXPECT_EQ(window.contextData, nullptr) << "the data defaults to none";
}

// What the table is for: a window is opened by its id, and its template is loaded by name.
// So every entry is found by its own id, no two windows share an id or a template, a name is
// a plain template name under "Windows/", and ids without a window (Invaild, the retired
// gaps) find nothing.
TEST(UIResourceDefine, EveryWindowIsFoundByItsIdUnderATemplateNameOfItsOwn) {
    EXPECT_EQ(UIResourceDefine::UIPrefabPath, "Windows/");
    std::set<WindowID> ids;
    std::set<std::string_view> names;
    for (const auto& [id, name] : UIResourceDefine::windowPrefabPath) {
        // The second member of what insert returns is false when the value was already in the set,
        // so the failure names the repeated id itself.
        EXPECT_TRUE(ids.insert(id).second) << "id " << static_cast<int>(id) << " listed twice";
        EXPECT_TRUE(names.insert(name).second) << name << " is the template of two windows";
        // A lookup yields one name for an id, so this also fails for an entry hidden behind
        // another with the same id.
        EXPECT_EQ(UIResourceDefine::windowPrefabPath.find(id), name);
        // Needs its own check, because all_of is true for an empty name.
        EXPECT_FALSE(name.empty());
        // Letters and digits alone rule out slashes and dots, so no name can carry a folder or an
        // extension. The cast matters because isalnum is undefined for negative char values.
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            << name;
    }
    EXPECT_EQ(ids.size(), UIResourceDefine::windowPrefabPath.size());
    EXPECT_EQ(UIResourceDefine::windowPrefabPath.find(WindowID::GmView), "GmView");

    for (WindowID missing : {WindowID::Invaild, static_cast<WindowID>(8), static_cast<WindowID>(23),
                             static_cast<WindowID>(31)}) {
        // Both ways of asking are checked, since contains and find must agree that the id has no
        // window.
        EXPECT_FALSE(UIResourceDefine::windowPrefabPath.contains(missing))
            << static_cast<int>(missing);
        EXPECT_EQ(UIResourceDefine::windowPrefabPath.find(missing), std::nullopt);
    }
}

TEST(WindowRecords, ShowRequestsNavigateByDefaultAndContextsHaveThreeEmptySlots) {
    ShowWindowData request;
    EXPECT_TRUE(request.executeNavLogic);
    EXPECT_FALSE(request.forceResetWindow);
    EXPECT_FALSE(request.forceClearBackSeqData);
    EXPECT_FALSE(request.checkNavigation);
    EXPECT_FALSE(request.ignoreAddNavData);
    EXPECT_EQ(request.contextData, nullptr);

    BaseWindowContextData context;
    // The size comes first and stops the test, because the loop over an empty container would pass
    // without looking at any slot.
    ASSERT_EQ(context.parameter.size(), 3u);
    for (const auto& slot : context.parameter)
        EXPECT_FALSE(slot.has_value());
}

}  // namespace
