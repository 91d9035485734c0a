// The singleton holders: one instance made on demand, private constructors, the search for
// a scene component, the duplicate that removes itself, and reads from other threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/core/system.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"
#include "framework/foundations/mono_singleton.h"
#include "framework/foundations/singleton.h"

namespace {

using engine::testing::Harness;
using engine::testing::refusals_on_other_threads;
using ::testing::ElementsAre;
using ::testing::IsEmpty;


// The holder is a friend because it calls the private constructor. The count is static and is not
// reset, so the class serves one test only.
class Hidden : public Patterns::Singleton<Hidden> {
public:
    static inline int made = 0;

private:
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

class Open : public Patterns::Singleton<Open> {
public:
    static inline int made = 0;
    Open() { ++made; }
};

TEST(Singleton, AnInstanceMadeOutsideTheHolderIsNotTheSingletonAndTheCheckMakesTheHeldOne) {
    Open outside;
    EXPECT_EQ(Open::made, 1);
    // IsSingleton compares the object with the held instance, which means making that one first:
    // the count goes from 1, for outside, to 2.
    EXPECT_FALSE(outside.IsSingleton());
    EXPECT_EQ(Open::made, 2) << "the check made the held instance";
    EXPECT_TRUE(Open::Instance().IsSingleton());
}

class Fragile : public Patterns::Singleton<Fragile> {
public:
    static inline int attempts = 0;
    // The attempt is counted before the throw, so the first construction fails and the second
    // succeeds.
    Fragile() {
        if (++attempts == 1) throw engine::InvalidOperationError("not yet");
    }
};

TEST(Singleton, AFailedConstructionLeavesTheHolderEmptySoTheNextReadTriesAgain) {
    EXPECT_THROW(Fragile::Instance(), engine::InvalidOperationError);
    Fragile& made = Fragile::Instance();
    EXPECT_EQ(Fragile::attempts, 2);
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
    // The thread check has to come before the construction: one reader let through would run the
    // constructor and raise made above 0.
    EXPECT_EQ(refusals_on_other_threads(16, [] { Contested::Instance(); }), 16);
    EXPECT_EQ(Contested::made, 0);
    Contested& held = Contested::Instance();
    EXPECT_EQ(Contested::made, 1);
    // IsSingleton is refused off the main thread too, even when the instance already exists.
    EXPECT_EQ(refusals_on_other_threads(4, [&] { (void)held.IsSingleton(); }), 4);
    EXPECT_EQ(&Contested::Instance(), &held);
}

class Manager : public Patterns::MonoSingleton<Manager> {};
// Derives from Manager without a holder of its own, so it is found through Manager::Instance.
class SpecialManager : public Manager {};

TEST(MonoSingleton, FindsTheComponentOnDemandAndAgainAfterItIsDestroyed) {
    Harness h;
    // Unlike Singleton, this holder makes nothing: with no component in the scene the read gives
    // null, so callers must check.
    EXPECT_EQ(Manager::Instance(), nullptr);

    auto& first = engine::SceneObject::create("first").add_component<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(first.IsSingleton());

    engine::destroy_immediate(first);
    // The holder must not hand out the address of a destroyed component; with no other in the
    // scene the read gives null.
    EXPECT_EQ(Manager::Instance(), nullptr);

    auto& hidden = engine::SceneObject::create("hidden");
    // Switched off before the component is added, so the component is not active until the object
    // is turned on below.
    hidden.set_active(false);
    hidden.add_component<SpecialManager>();
    EXPECT_EQ(Manager::Instance(), nullptr) << "only active components are found";
    hidden.set_active(true);
    EXPECT_EQ(Manager::Instance(), hidden.get_component<SpecialManager>()) << "derived types too";
}

struct Other : engine::Component {};

// Both Managers are made in one load, and the one created first is kept. Other shares the
// duplicate's object and must survive, since only the component is destroyed.
TEST(MonoSingleton, ADuplicatePresentAtCreationLogsAndRemovesItselfButNotItsObject) {
    Harness h;
    h.load([](engine::Scene& scene) {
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
    EXPECT_EQ(h.log().texts(), std::vector<std::string>{"A GO is destroyed ==> Second"});
}

// Notes every hook it gets as "<object>.<hook>"; the duplicate check is the base's.
class Watched : public Patterns::MonoSingleton<Watched> {
public:
    // One journal for all instances of the class, so the keeper's entries and the duplicate's are
    // told apart by object name. It outlives a test and has to be cleared before use.
    static inline std::vector<std::string> journal;

protected:
    void note(const char* hook) { journal.push_back(name() + "." + hook); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_first_frame() override { note("first_frame"); }
    void on_physics_step() override { note("physics"); }
    void on_frame() override { note("frame"); }
    void on_late_frame() override { note("late"); }
    void on_destroy() override { note("destroy"); }
};

// Makes a Watched on a new object in the input step, as a click handler does, and looks at
// the component's memory again while the frame draws.
struct SpawnsInInput : engine::System {
    // Set by the test for one spawn; on_input clears it, so later frames make no more.
    bool armed = false;
    Watched* spawned = nullptr;
    bool alive_at_render = true;
    void on_input() override {
        if (!armed) return;
        armed = false;
        spawned = &engine::SceneObject::create("Late").add_component<Watched>();
    }
    void on_render() override {
        if (spawned == nullptr) return;
        // Drawing comes after input in the same frame, so the pointer can still be read here, and
        // it must not be used in a later one.
        alive_at_render = spawned->alive();
        spawned = nullptr;  // freed at the end of this frame
    }
};

std::vector<std::string> entries_of(const std::string& object) {
    std::vector<std::string> out;
    // A match at position 0 means the entry starts with the name, and the dot keeps "Late" from
    // matching a longer name such as "Later".
    for (const auto& entry : Watched::journal)
        if (entry.rfind(object + ".", 0) == 0) out.push_back(entry);
    return out;
}

TEST(MonoSingleton, ADuplicateMadeDuringAFrameIsTakenOutOfThatFrameAtOnce) {
    Harness h(0.05);  // long enough for a physics step in every frame
    Watched::journal.clear();
    auto& keeper = engine::SceneObject::create("Keeper").add_component<Watched>();
    // The keeper gets a full frame first, so it is settled as the instance before the duplicate
    // appears.
    h.step();
    auto& spawner = h.runtime().system<SpawnsInInput>();
    spawner.armed = true;
    // The first step spawns the duplicate; the second would show any hook that was only put off.
    // With the step above, the keeper runs three late hooks.
    h.step(2);

    EXPECT_THAT(entries_of("Late"), ElementsAre("Late.destroy"))
        << "no enable, first-frame or frame hook reaches the duplicate";
    EXPECT_FALSE(spawner.alive_at_render) << "gone for the rest of the frame it was made in";
    EXPECT_EQ(Watched::Instance(), &keeper);
    EXPECT_THAT(entries_of("Keeper"), ::testing::Contains("Keeper.late").Times(3));
    auto* late = engine::SceneObject::find("Late");
    ASSERT_NE(late, nullptr) << "the object stays";
    EXPECT_EQ(late->get_component<Watched>(), nullptr);
    EXPECT_EQ(h.log().texts(), std::vector<std::string>{"A GO is destroyed ==> Late"});
    EXPECT_THAT(h.errors(), IsEmpty());
}

TEST(MonoSingleton, ReadsFromOtherThreadsAreRefused) {
    if (!engine::kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    Harness h;
    auto& held = engine::SceneObject::create("held").add_component<Manager>();
    // A component exists to be found, so the refusals come from the thread and not from an empty
    // scene.
    EXPECT_EQ(refusals_on_other_threads(16, [] { Manager::Instance(); }), 16);
    EXPECT_EQ(Manager::Instance(), &held);
}

}  // namespace
