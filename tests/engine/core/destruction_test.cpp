// Destroying objects and components: deferred to the end of the frame, after a delay, or
// at once; handles reading null; children going with their parent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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

// The doomed object still gets its late hook and its handle still reads as live after the call.
// Only when the frame ends do victim and child go, parent first, leaving the killer as the one
// object counted.
TEST(Destruction, DeferredDestructionHappensAtTheEndOfTheFrame) {
    struct DestroysOther : Component {
        Ref<SceneObject> victim;
        bool victim_alive_after_call = false;
        void on_frame() override {
            // Once the victim is gone the handle reads null, so a later frame must leave before
            // dereferencing it.
            if (!victim) return;
            destroy(*victim);
            victim_alive_after_call = static_cast<bool>(victim);
        }
    };
    Harness h;
    Journal journal;
    DestroysOther* killer = nullptr;
    Ref<SceneObject> victim;
    Ref<SceneObject> grandchild;
    h.load([&](Scene& scene) {
        auto& v = scene.create_object("victim");
        v.add_component<Recorder>();
        auto& g = scene.create_object("grandchild");
        g.transform().set_parent(&v.transform());
        g.add_component<Recorder>();
        killer = &scene.create_object("killer").add_component<DestroysOther>();
        // The killer gets its target before the first frame runs, since on_frame acts on whatever
        // the handle holds by then.
        killer->victim = v;
        victim = v;
        grandchild = g;
    });
    h.step(1, 0.01);
    EXPECT_TRUE(killer->victim_alive_after_call);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(grandchild) << "children go with their parent";
    EXPECT_THAT(journal.of("destroy"), ElementsAre("victim.destroy", "grandchild.destroy"));
    EXPECT_THAT(journal.of("late"), ElementsAre("victim.late", "grandchild.late"))
        << "the doomed object still finished its frame";
    EXPECT_EQ(h.runtime().active_scene().object_count(), 1u);
}

TEST(Destruction, ADelayedDestructionWaitsItsGameTime) {
    Harness h;
    Ref<SceneObject> object = SceneObject::create("soon");
    // A default step is 1/60 s, so 29 frames give 0.483 s, short of the delay, and the thirtieth
    // reaches 0.5 s.
    destroy(*object, 0.5f);
    h.step(29);  // 0.483 s
    EXPECT_TRUE(object);
    h.step(1);  // 0.5 s
    EXPECT_FALSE(object);
}

TEST(Destruction, ImmediateDestructionNullsEveryHandleAtOnce) {
    Harness h;
    // Declared after the harness, so it is destroyed first and sets Journal::current back to null.
    // A hook that ran during the harness's teardown would then find no journal and write nothing.
    Journal journal;
    auto& object = SceneObject::create("now");
    Ref<SceneObject> object_ref = object;
    Ref<Recorder> recorder = object.add_component<Recorder>();
    // A handle typed as the base class must go null together with the one typed as Recorder.
    Ref<Component> as_base = recorder;
    destroy_immediate(object);
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(as_base);
    EXPECT_EQ(object_ref, nullptr);
    EXPECT_THROW(object_ref->name(), InvalidOperationError);
    // Create and enable came from add_component, and disable comes before destroy. No frame was
    // stepped, so there is no first_frame entry.
    EXPECT_THAT(journal.entries,
                ElementsAre("now.create", "now.enable", "now.disable", "now.destroy"));
    h.step();  // frees the memory without touching it again
}

TEST(Destruction, AComponentMayDestroyItselfAtOnceInsideItsOwnHook) {
    struct SelfDestruct : Component {
        int frames = 0;
        void on_frame() override {
            ++frames;
            destroy_immediate(*this);
            ++frames;  // still safe: the memory lives until the end of the frame
        }
    };
    Harness h;
    auto& object = SceneObject::create("host");
    Ref<SelfDestruct> self = object.add_component<SelfDestruct>();
    SelfDestruct* raw = self.get();
    h.step(1);
    EXPECT_FALSE(self);
    // The object's own lookup must agree with the null handle straight after the frame.
    EXPECT_EQ(object.get_component<SelfDestruct>(), nullptr);
    EXPECT_TRUE(object.alive()) << "only the component goes";
    (void)raw;
    h.step(2);
}

TEST(Destruction, ANeverCreatedComponentGetsNoDestroyHook) {
    Harness h;
    Journal journal;
    auto& object = SceneObject::create("dormant");
    // The object must be inactive before the component is added. On an active one, add_component
    // runs create and enable at once, and a destroy hook would then be due.
    object.set_active(false);
    object.add_component<Recorder>();
    destroy_immediate(object);
    EXPECT_TRUE(journal.entries.empty());
}

TEST(Destruction, DestroyingTwiceOrAfterTheFactDoesNothing) {
    Harness h;
    Journal journal;
    auto& object = SceneObject::create("once");
    object.add_component<Recorder>();
    destroy(object);
    // The second call comes while the first is still pending, and the hook must be recorded once,
    // not twice.
    destroy(object);
    h.step();
    EXPECT_THAT(journal.of("destroy"), ElementsAre("once.destroy"));
}

// Destroys its victim at once at one chosen point of the frame. Made before the victim, so
// each of its hooks runs before the victim's at the same point.
struct KillsAt : Component {
    std::string at;
    // Goes null with the kill, so the same hook on the second frame finds nothing left to destroy.
    Ref<Component> victim;
    void kill(const char* point) {
        // Compares the text, since at is a std::string, so the names in the case table must match
        // the ones passed here letter for letter.
        if (at == point && victim) destroy_immediate(*victim);
    }
    void on_first_frame() override { kill("first_frame"); }
    void on_physics_step() override { kill("physics"); }
    void on_frame() override { kill("frame"); }
    void on_late_frame() override { kill("late"); }
};
struct KillsInInput : System {
    // Stays null unless a case sets it, and then on_input does nothing.
    Ref<Component> victim;
    void on_input() override {
        if (victim) destroy_immediate(*victim);
    }
};

TEST(Destruction, AComponentDestroyedAtOnceGetsNoFurtherHookInThatFrame) {
    struct Case {
        const char* at;
        std::vector<std::string> victim_hooks;
    };
    // Rows follow the order of the frame: input, first_frame, physics, frame, late. The victim
    // keeps the hooks of the points already passed and loses its own hook at the kill point.
    // Killed in "frame", for example, it has first_frame and physics but no frame entry. Disable
    // and destroy close each list.
    const Case cases[] = {
        {"input", {"victim.create", "victim.enable", "victim.disable", "victim.destroy"}},
        {"first_frame", {"victim.create", "victim.enable", "victim.disable", "victim.destroy"}},
        {"physics",
         {"victim.create", "victim.enable", "victim.first_frame", "victim.disable",
          "victim.destroy"}},
        {"frame",
         {"victim.create", "victim.enable", "victim.first_frame", "victim.physics",
          "victim.disable", "victim.destroy"}},
        {"late",
         {"victim.create", "victim.enable", "victim.first_frame", "victim.physics",
          "victim.frame", "victim.disable", "victim.destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Harness h;
        Journal journal;
        // The killer has to be made before the victim. In the other order the victim's hook at the
        // chosen point would run first and add an entry the table does not list.
        auto& killer = SceneObject::create("killer").add_component<KillsAt>();
        auto& victim = SceneObject::create("victim").add_component<Recorder>();
        killer.at = c.at;
        killer.victim = victim;
        // Input needs a system because KillsAt has no input hook; for this case its own kill never
        // matches.
        if (std::string(c.at) == "input") h.runtime().system<KillsInInput>().victim = victim;
        // The second frame would expose a hook that still reached the destroyed component.
        h.step(2, 0.02);  // one fixed step a frame
        EXPECT_EQ(journal.entries, c.victim_hooks);
    }
}

}  // namespace
}  // namespace engine
