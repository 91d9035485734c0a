// The singleton holders: one instance made on demand, private constructors, the search for
// a scene component, the duplicate that removes itself, and reads from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"
#include "framework/mono_singleton.h"
#include "framework/singleton.h"

namespace {

using engine::testing::Harness;
using engine::testing::refusals_on_other_threads;


// Its constructor is private, so outside code cannot make one. The counter shows how often the
// holder did.
class Hidden : public Patterns::Singleton<Hidden> {
public:
    static inline int made = 0;

private:
    // The holder creates the instance from its own code, which would not compile without this
    // friendship.
    friend class Patterns::Singleton<Hidden>;
    Hidden() { ++made; }
};

TEST(Singleton, TheFirstReadMakesExactlyOneInstanceEvenWithAPrivateConstructor) {
    Hidden& first = Hidden::Instance();
    Hidden& second = Hidden::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Hidden::made, 1);
    EXPECT_TRUE(first.IsSingleton());
}

// Has a public constructor, so instances can also exist beside the held one.
class Open : public Patterns::Singleton<Open> {
public:
    static inline int made = 0;
    Open() { ++made; }
};

// The counter goes from 1 to 2 during the check: IsSingleton compares against Instance(), and that
// first read creates the held object.
TEST(Singleton, AnInstanceMadeOutsideTheHolderIsNotTheSingletonAndTheCheckMakesTheHeldOne) {
    Open outside;
    EXPECT_EQ(Open::made, 1);
    EXPECT_FALSE(outside.IsSingleton());
    EXPECT_EQ(Open::made, 2) << "the check made the held instance";
    EXPECT_TRUE(Open::Instance().IsSingleton());
}

class Fragile : public Patterns::Singleton<Fragile> {
public:
    static inline int attempts = 0;
    // Counts the attempt before throwing, so only the first construction fails and the second goes
    // through.
    Fragile() {
        if (++attempts == 1) throw engine::InvalidOperationError("not yet");
    }
};

TEST(Singleton, AFailedConstructionLeavesTheHolderEmptySoTheNextReadTriesAgain) {
    EXPECT_THROW(Fragile::Instance(), engine::InvalidOperationError);
    Fragile& made = Fragile::Instance();
    EXPECT_EQ(Fragile::attempts, 2);
    // A further read returns the object already made, and the count of attempts stays at 2.
    EXPECT_EQ(&made, &Fragile::Instance());
}

// Slow to make, so that racing readers would all find the holder still empty.
class Contested : public Patterns::Singleton<Contested> {
public:
    static inline std::atomic<int> made = 0;
    Contested() {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(Singleton, ReadsFromOtherThreadsAreRefusedBeforeTheyMakeAnything) {
    if (!engine::kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    EXPECT_EQ(refusals_on_other_threads(16, [] { Contested::Instance(); }), 16);
    EXPECT_EQ(Contested::made, 0);
    Contested& held = Contested::Instance();
    EXPECT_EQ(Contested::made, 1);
    EXPECT_EQ(refusals_on_other_threads(4, [&] { (void)held.IsSingleton(); }), 4);
    EXPECT_EQ(&Contested::Instance(), &held);
}

class Manager : public Patterns::MonoSingleton<Manager> {};
class SpecialManager : public Manager {};

TEST(MonoSingleton, FindsTheComponentOnDemandAndAgainAfterItIsDestroyed) {
    Harness h;
    // With no such component in the scene the answer is null. Unlike the plain singleton, reading
    // does not create one.
    EXPECT_EQ(Manager::Instance(), nullptr);

    auto& first = engine::SceneObject::create("first").add_component<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(first.IsSingleton());

    engine::destroy_immediate(first);
    // A remembered pointer to the destroyed component must not be returned.
    EXPECT_EQ(Manager::Instance(), nullptr);

    auto& hidden = engine::SceneObject::create("hidden");
    // Switched off before the component is added, so the component is never active until the
    // switch further down.
    hidden.set_active(false);
    hidden.add_component<SpecialManager>();
    EXPECT_EQ(Manager::Instance(), nullptr) << "only active components are found";
    hidden.set_active(true);
    EXPECT_EQ(Manager::Instance(), hidden.get_component<SpecialManager>()) << "derived types too";
}

// A bystander on the second object, which shows that only the duplicate component is removed.
struct Other : engine::Component {};

TEST(MonoSingleton, ADuplicatePresentAtCreationLogsAndRemovesItselfButNotItsObject) {
    Harness h;
    h.load([](engine::Scene& scene) {
        // Made first, so this one is kept and the component on "Second" counts as the duplicate.
        scene.create_object("Keeper").add_component<Manager>();
        auto& second = scene.create_object("Second");
        second.add_component<Manager>();
        second.add_component<Other>();
    });
    auto* keeper = engine::SceneObject::find("Keeper");
    auto* second = engine::SceneObject::find("Second");
    ASSERT_NE(second, nullptr) << "the object stays";
    EXPECT_EQ(second->get_component<Manager>(), nullptr);
    EXPECT_NE(second->get_component<Other>(), nullptr);
    EXPECT_EQ(Manager::Instance(), keeper->get_component<Manager>());
    // Exactly one log line, naming the object that held the duplicate. The keeper logs nothing.
    EXPECT_EQ(h.log().texts(), std::vector<std::string>{"A GO is destroyed ==> Second"});
}

TEST(MonoSingleton, ReadsFromOtherThreadsAreRefused) {
    if (!engine::kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    Harness h;
    auto& held = engine::SceneObject::create("held").add_component<Manager>();
    EXPECT_EQ(refusals_on_other_threads(16, [] { Manager::Instance(); }), 16);
    EXPECT_EQ(Manager::Instance(), &held);
}

}  // namespace
