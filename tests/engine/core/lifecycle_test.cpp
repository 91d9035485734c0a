// The order of a component's hooks over its life, the builder's held-back hooks, active
// flags through the hierarchy, and errors raised by hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/testing/harness.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Harness;
using testing::Journal;
using testing::Recorder;

TEST(Lifecycle, HooksOverAWholeLifeComeInFrameOrder) {
    Harness h;
    Journal journal;
    // The builder's hooks have run by the time load returns, so the journal already holds create
    // and enable before any frame.
    h.load([](Scene& scene) { scene.create_object("a").add_component<Recorder>(); });
    EXPECT_THAT(journal.entries, ElementsAre("a.create", "a.enable"));

    journal.clear();
    // The first-frame hook comes before the physics step, so set-up done there is ready for both
    // physics and the frame.
    h.step(1, 0.02);  // one fixed step
    EXPECT_THAT(journal.entries, ElementsAre("a.first_frame", "a.physics", "a.frame", "a.late"));

    journal.clear();
    // Called between frames, this only asks for destruction: the object gets the whole next frame,
    // late hook included, before it is disabled and destroyed.
    destroy(*h.runtime().active_scene().root_objects()[0]);
    h.step(1, 0.01);  // no fixed step this time
    EXPECT_THAT(journal.entries, ElementsAre("a.frame", "a.late", "a.disable", "a.destroy"));
}

// Writes down in on_create what its fields hold at that moment. If the hook ran inside
// add_component, it would record speed 0 and no partner, since both are assigned afterwards.
struct NeedsPartner : Component {
    Ref<SceneObject> partner;
    int speed = 0;
    std::vector<std::string> seen;
    void on_create() override {
        seen.push_back("speed " + std::to_string(speed));
        seen.push_back(partner ? "partner " + partner->name() : "no partner");
    }
};

TEST(Lifecycle, ABuilderHoldsCreationHooksBackUntilItReturns) {
    Harness h;
    Journal journal;
    NeedsPartner* needs = nullptr;
    h.load([&](Scene& scene) {
        auto& first = scene.create_object("first");
        first.add_component<Recorder>();
        auto& second = scene.create_object("second");
        second.add_component<Recorder>();
        // Added to the first object after the second already exists, so the builder's calls are
        // deliberately out of object order.
        needs = &first.add_component<NeedsPartner>();
        EXPECT_TRUE(journal.entries.empty()) << "no hook may run while the builder runs";
        needs->speed = 50;  // set after adding, as scene data is
        needs->partner = second;
    });
    // Each object's create and enable come as a pair before the next object's. It is not a pass of
    // creates followed by a pass of enables, so on_create cannot count on later objects having
    // been created.
    EXPECT_THAT(journal.entries,
                ElementsAre("first.create", "first.enable", "second.create", "second.enable"));
    // The partner handle is set, though the partner's own on_create has not run when this hook
    // reads it.
    EXPECT_THAT(needs->seen, ElementsAre("speed 50", "partner second"));
}

TEST(Lifecycle, OutsideABuilderAddingAComponentCreatesItAtOnce) {
    Harness h;
    Journal journal;
    auto& object = SceneObject::create("late");
    // No builder is running, so create and enable happen inside this call and the component is
    // ready when it returns. Its first-frame hook still waits for a step.
    object.add_component<Recorder>();
    EXPECT_THAT(journal.entries, ElementsAre("late.create", "late.enable"));
    h.step();
    EXPECT_THAT(journal.of("first_frame"), ElementsAre("late.first_frame"));
}

TEST(Lifecycle, AComponentAddedDuringAFrameStartsOnTheNextFrame) {
    // Creates one child from inside a frame hook. The flag limits it to one, as on_frame comes
    // again on the second step.
    struct Spawner : Component {
        bool spawned = false;
        void on_frame() override {
            if (!spawned) SceneObject::create("child").add_component<Recorder>();
            spawned = true;
        }
    };
    Harness h;
    Journal journal;
    h.load([](Scene& scene) { scene.create_object("spawner").add_component<Spawner>(); });
    h.step(1, 0.01);
    // The child is created and enabled on the spot but gets no late hook in this frame, although
    // the late hooks come after the frame hook that spawned it.
    EXPECT_THAT(journal.entries, ElementsAre("child.create", "child.enable"));
    journal.clear();
    h.step(1, 0.01);
    // Whether a physics step falls in this frame depends on time left over from the one before, so
    // physics entries are left out of the comparison.
    EXPECT_THAT(journal.without("physics"),
                ElementsAre("child.first_frame", "child.frame", "child.late"));
}

TEST(Lifecycle, ActiveFlagsFollowTheHierarchy) {
    Harness h;
    Journal journal;
    SceneObject *parent = nullptr, *child = nullptr;
    h.load([&](Scene& scene) {
        parent = &scene.create_object("parent");
        child = &scene.create_object("child");
        child->transform().set_parent(&parent->transform());
        child->add_component<Recorder>();
    });
    // Uses up the child's create and first-frame hooks, so that the entries below show only what
    // the active flag causes.
    h.step();
    journal.clear();

    parent->set_active(false);
    // The child's own flag is untouched; its effective state also takes in the parent. That is how
    // the child can come back by itself when the parent does.
    EXPECT_TRUE(child->active_self());
    EXPECT_FALSE(child->active_in_hierarchy());
    EXPECT_THAT(journal.entries, ElementsAre("child.disable"));
    h.step(3);
    EXPECT_THAT(journal.entries, ElementsAre("child.disable")) << "inactive objects get no frames";

    parent->set_active(true);
    h.step(1, 0.01);
    // Coming back repeats enable but neither create nor first_frame, which a component gets once
    // in its life.
    EXPECT_THAT(journal.entries,
                ElementsAre("child.disable", "child.enable", "child.frame", "child.late"));
}

TEST(Lifecycle, AComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstBecomesActive) {
    Harness h;
    Journal journal;
    auto& object = SceneObject::create("dormant");
    // The object must be inactive before the component is added; otherwise create and enable would
    // run at once.
    object.set_active(false);
    object.add_component<Recorder>();
    h.step(2);
    EXPECT_TRUE(journal.entries.empty());

    object.set_active(true);
    h.step(1, 0.01);
    // The whole start-up arrives in its usual order, merely later: creation was put off, not
    // skipped.
    EXPECT_THAT(journal.without("physics"),
                ElementsAre("dormant.create", "dormant.enable", "dormant.first_frame",
                            "dormant.frame", "dormant.late"));
}

TEST(Lifecycle, ADisabledComponentWaitsForItsFirstFrameUntilEnabled) {
    Harness h;
    Journal journal;
    auto& recorder = SceneObject::create("off").add_component<Recorder>();
    // The component was enabled when added, so it already has create and enable. Disabling it
    // before a step leaves its first-frame hook still owed.
    recorder.set_enabled(false);
    h.step(2);
    EXPECT_THAT(journal.entries, ElementsAre("off.create", "off.enable", "off.disable"));

    journal.clear();
    recorder.set_enabled(true);
    h.step(1, 0.01);
    // Enabling pays the owed first_frame ahead of the first frame hook, with no second create.
    EXPECT_THAT(journal.without("physics"),
                ElementsAre("off.enable", "off.first_frame", "off.frame", "off.late"));
}

TEST(Lifecycle, AHookErrorIsLoggedAndTheFrameGoesOn) {
    // Fails in its first-frame hook. Its object is created before the healthy one, so an error
    // that ended the pass would cost the other component its hooks.
    struct Faulty : Component {
        void on_first_frame() override { throw InvalidOperationError("broken set-up"); }
    };
    Harness h;
    Journal journal;
    h.load([](Scene& scene) {
        scene.create_object("faulty").add_component<Faulty>();
        scene.create_object("fine").add_component<Recorder>();
    });
    journal.clear();
    h.step(1, 0.01);
    EXPECT_THAT(journal.entries, ElementsAre("fine.first_frame", "fine.frame", "fine.late"));
    // Asserted, not just expected, because the next line reads the first element, which would be
    // out of bounds in an empty list.
    ASSERT_EQ(h.errors().size(), 1u);
    // The log names the hook and the object ahead of the error's own text, so the failing
    // component can be found from the line alone.
    EXPECT_THAT(h.errors()[0], ::testing::HasSubstr("on_first_frame on \"faulty\": broken set-up"));
}

TEST(Lifecycle, PauseAndResumeReachEveryCreatedComponentOnAnActiveObject) {
    Harness h;
    Journal journal;
    h.load([](Scene& scene) {
        scene.create_object("a").add_component<Recorder>();
        auto& hidden = scene.create_object("hidden");
        hidden.add_component<Recorder>();
        // Deactivated while the builder still holds its hooks back, so this Recorder is never
        // created and hears of neither pause nor resume.
        hidden.set_active(false);
    });
    journal.clear();
    h.pause(true);
    h.pause(true);  // no change, no call
    h.pause(false);
    EXPECT_THAT(journal.entries, ElementsAre("a.pause", "a.resume"));
}

struct Base : Component {};
struct Derived : Base {};
// Names the components that add_component must make sure of before it adds this one.
struct Needy : Component {
    using RequiredComponents = Requires<Base, Recorder>;
};

TEST(Lifecycle, ComponentsAreFoundByTypeAndRequiredOnesAreAddedFirst) {
    Harness h;
    Journal journal;
    auto& object = SceneObject::create("o");
    object.add_component<Derived>();
    object.add_component<Needy>();
    // Derived is already present and satisfies Base, so only Recorder is added for Needy. The
    // order is Derived at 0, Recorder at 1 and Needy at 2.
    EXPECT_EQ(object.component_count(), 3u) << "Derived counts as the required Base";
    EXPECT_NE(object.get_component<Base>(), nullptr);
    EXPECT_EQ(object.get_component<Base>(), object.get_component<Derived>());
    EXPECT_NE(object.get_component<Recorder>(), nullptr);
    EXPECT_EQ(&object.component(1), object.get_component<Recorder>()) << "added before Needy";

    auto& other = SceneObject::create("other");
    other.set_active(false);
    other.add_component<Derived>();
    // Both objects now carry a Derived, but the search passes over components on inactive objects.
    EXPECT_EQ(find_active_component<Base>(), object.get_component<Base>());
    // Destroyed at once and not at the frame's end, so the next search misses it without a step in
    // between.
    destroy_immediate(object);
    EXPECT_EQ(find_active_component<Base>(), nullptr) << "the inactive one does not count";
    other.set_active(true);
    EXPECT_EQ(find_active_component<Base>(), other.get_component<Base>());
}

TEST(Lifecycle, InstanceIdsAreUnique) {
    Harness h;
    auto& a = SceneObject::create("a");
    auto& b = SceneObject::create("b");
    // Objects and components draw on the same ids, so a component must not share a number with any
    // object, its own included.
    auto& c = a.add_component<Base>();
    EXPECT_NE(a.instance_id(), b.instance_id());
    EXPECT_NE(a.instance_id(), c.instance_id());
    EXPECT_NE(b.instance_id(), c.instance_id());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Writes each frame point into the current journal, which lets system hooks be ordered against
// component hooks in one list. Unlike Recorder, it doesn't check for a journal, so one must be
// alive whenever a frame runs.
struct JournalSystem : System {
    void note(const char* point) { Journal::current->entries.push_back(std::string("sys.") + point); }
    void on_input() override { note("input"); }
    void on_physics() override { note("physics"); }
    void on_animate() override { note("animate"); }
    void on_render() override { note("render"); }
    void on_frame_end() override { note("end"); }
};

TEST(Lifecycle, SystemsRunAtTheirPointsOfTheFrame) {
    Harness h;
    Journal journal;
    // Asking twice yields the same instance. The request also brings the system into the runtime,
    // so it has to come before the step.
    EXPECT_EQ(&h.runtime().system<JournalSystem>(), &h.runtime().system<JournalSystem>());
    SceneObject::create("a").add_component<Recorder>();
    journal.clear();
    h.step(1, 0.02);
    // At the points they share with components, systems come second: physics after the physics
    // hook, animate after the frame hook, render after the late hook. Input comes before them all.
    EXPECT_THAT(journal.entries,
                ElementsAre("sys.input", "a.first_frame", "a.physics", "sys.physics", "a.frame",
                            "sys.animate", "a.late", "sys.render", "sys.end"));
}

}  // namespace
}  // namespace engine
