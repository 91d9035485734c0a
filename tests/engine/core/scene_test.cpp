// Scenes: builders by name, loading at the end of the frame, reloading, persistent objects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/testing/harness.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Harness;
using testing::Journal;
using testing::Recorder;

// Asks for a reload from inside a frame hook, so the test can see what still runs between the
// request and the new build.
struct Reloader : Component {
    bool reload = false;
    void on_frame() override {
        if (reload) Scenes::load(Scenes::active_name());
        // The flag goes back down after the request, so setting it once gives one load.
        reload = false;
    }
};

TEST(Scenes, AReloadDestroysTheOldObjectsThenBuildsAgainAndKeepsPersistentOnes) {
    // A static local can be counted up by the builder without a capture, and it lasts over both
    // builds.
    static int builds = 0;
    Scenes::register_scene("ReloadScene", [](Scene& scene) {
        ++builds;
        scene.create_object("view").add_component<Recorder>();
        scene.create_object("reloader").add_component<Reloader>();
        // The keeper outlives the reload, so the second build finds it here and skips this block.
        // Without the check a second keeper would be made, and its hooks would show up in the
        // journal.
        if (!SceneObject::find("keeper")) {
            auto& keeper = scene.create_object("keeper");
            keeper.add_component<Recorder>();
            keeper.set_persistent(true);
        }
    });
    Harness h;
    Journal journal;
    h.load("ReloadScene");
    EXPECT_EQ(Scenes::active_name(), "ReloadScene");
    h.step();
    // Held as Ref because both are tested after the reload: the one to the destroyed view must
    // turn false, while the keeper's stays true.
    Ref<SceneObject> old_view = SceneObject::find("view");
    Ref<SceneObject> keeper = SceneObject::find("keeper");
    // Drops what the first build and frame recorded, so the list below holds the reload frame
    // alone.
    journal.clear();

    SceneObject::find("reloader")->get_component<Reloader>()->reload = true;
    h.step(1, 0.01);
    EXPECT_THAT(journal.without("physics"),
                ElementsAre("view.frame", "keeper.frame", "view.late", "keeper.late",
                            "view.disable", "view.destroy", "view.create", "view.enable"))
        << "the old scene's hooks run before the builder; the keeper is left alone";
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(old_view);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keeper->persistent());
    EXPECT_NE(SceneObject::find("view"), nullptr);
    // The two are the new view and reloader. The keeper is still alive but is not counted in the
    // active scene.
    EXPECT_EQ(h.runtime().active_scene().object_count(), 2u);
}

TEST(Scenes, UnknownAndDuplicateNamesAreRefused) {
    Harness h;
    // The name is checked in the call itself, so the error reaches the caller and not the end of a
    // frame.
    EXPECT_THROW(Scenes::load("NoSuchScene"), ArgumentError);
    Scenes::register_scene("Twice", [](Scene&) {});
    EXPECT_THROW(Scenes::register_scene("Twice", [](Scene&) {}), DuplicateKeyError);
}

TEST(Scenes, OnlyARootObjectCanBePersistent) {
    Harness h;
    auto& parent = SceneObject::create("parent");
    auto& child = SceneObject::create("child");
    child.transform().set_parent(&parent.transform());
    EXPECT_THROW(child.set_persistent(true), InvalidOperationError);
    // The child was parented before this call and is never marked itself; it takes the state from
    // its root.
    parent.set_persistent(true);
    EXPECT_TRUE(child.persistent()) << "children come along";
}

TEST(Scenes, FindLooksForActiveObjectsByName) {
    Harness h;
    auto& a = SceneObject::create("same");
    auto& b = SceneObject::create("same");
    EXPECT_EQ(SceneObject::find("same"), &a);
    // Both objects match the name, and the first one made was returned. Once it is inactive it is
    // passed over, and the search goes on to the second.
    a.set_active(false);
    EXPECT_EQ(SceneObject::find("same"), &b);
    EXPECT_EQ(SceneObject::find("nobody"), nullptr);
}

}  // namespace
}  // namespace engine
