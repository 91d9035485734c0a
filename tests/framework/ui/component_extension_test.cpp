// The extension operations on the real engine: components fetched or added, children placed,
// objects destroyed now or later, pointer listeners in order, and greying by the grey shader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/render/shader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_trigger.h"
#include "framework/ui/component_extension.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;
using ::testing::ElementsAre;

// Comparing addresses shows that the second call hands back the component itself and not an equal
// one. The count on the object then rules out a second group added on the side.
TEST(ComponentExtension, GetOrAddComponentAddsOnceAndThenReturnsTheSameOne) {
    Harness h;
    auto& go = SceneObject::create("Panel");
    auto& first = GetOrAddComponentEx<CanvasGroup>(go);
    auto& second = GetOrAddComponentEx<CanvasGroup>(go);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(go.get_components<CanvasGroup>().size(), 1u);
}

// Hiding through the object and showing through its component, then the reverse, proves that both
// forms act on the same active flag. Hiding comes first because a new object is already active, so
// a show at the start would prove nothing.
TEST(ComponentExtension, ShowAndHideSwitchTheObjectThroughEitherForm) {
    Harness h;
    auto& go = SceneObject::create("Panel");
    auto& group = go.add_component<CanvasGroup>();
    OnHideEx(go);
    EXPECT_FALSE(go.active_self());
    OnShowEx(group);
    EXPECT_TRUE(go.active_self());
    OnHideEx(group);
    EXPECT_FALSE(go.active_self());
    OnShowEx(go);
    EXPECT_TRUE(go.active_self());
}

// Each setter changes its one coordinate, in world or in parent space, under a parent that
// moves and scales, so that the two spaces differ.
TEST(ComponentExtension, EachPositionSetterChangesOnlyItsCoordinate) {
    struct Case {
        const char* name;
        void (*set)(Transform&, float);
        int axis;
        bool world;
    };
    // The axis indexes the vector that is read back, and the world flag picks which space it is
    // read in.
    const Case cases[] = {
        {"SetPositionXEx", SetPositionXEx, 0, true},
        {"SetPositionYEx", SetPositionYEx, 1, true},
        {"SetPositionZEx", SetPositionZEx, 2, true},
        {"SetLocalPositionXEx", SetLocalPositionXEx, 0, false},
        {"SetLocalPositionYEx", SetLocalPositionYEx, 1, false},
        {"SetLocalPositionZEx", SetLocalPositionZEx, 2, false},
    };
    Harness h;
    auto& parent = SceneObject::create("Parent");
    parent.transform().set_position({10, 20, 30});
    // With this parent, local (1, 2, 3) is world (12, 24, 36). SetPositionXEx to -7 must therefore
    // give world (-7, 24, 36), which is local x -8.5, so a setter writing to the wrong space
    // cannot pass by luck.
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = SceneObject::create("Child");
    child.transform().set_parent(&parent.transform(), false);
    for (const Case& c : cases) {
        Transform& t = child.transform();
        // Reset for every case, as the setter of the case before has left one coordinate at -7.
        t.set_local_position({1, 2, 3});
        // The whole vector is read before the call and just one entry replaced, so the comparison
        // also catches a setter that disturbs the other two coordinates.
        Vector3 expected = c.world ? t.position() : t.local_position();
        expected[c.axis] = -7.0f;
        c.set(t, -7.0f);
        expect_near(c.world ? t.position() : t.local_position(), expected, 1e-4f, c.name);
    }
}

TEST(ComponentExtension, AddChildPutsTheChildAtTheParentsOriginAndKeepsItsWorldScale) {
    Harness h;
    auto& parent = SceneObject::create("Parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 30, 0});
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = SceneObject::create("Child");
    // Away from the origin and rotated, so that the zero local position and identity rotation
    // checked below can come only from AddChildEx.
    child.transform().set_position({3, 4, 5});
    child.transform().set_euler_angles({10, 0, 45});

    AddChildEx(parent, child);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    expect_near(child.transform().local_position(), {0, 0, 0});
    EXPECT_EQ(child.transform().local_rotation(), Quaternion::identity());
    // The child had world scale 1 and the parent scales by 2, so keeping the world size takes a
    // local scale of 1 / 2 = 0.5.
    expect_near(child.transform().local_scale(), {0.5f, 0.5f, 0.5f});
    expect_near(child.transform().lossy_scale(), {1, 1, 1});
    expect_near(child.transform().position(), {10, 0, 0});

    // The component form uses the component's object as the parent.
    auto& other = SceneObject::create("Other");
    auto& group = other.add_component<CanvasGroup>();
    AddChildEx(group, child);
    EXPECT_EQ(child.transform().parent(), &other.transform());
    // Moving from a parent of scale 2 to one of scale 1 takes the local scale from 0.5 back to 1,
    // with the world scale still 1.
    expect_near(child.transform().local_scale(), {1, 1, 1});
}

TEST(ComponentExtension, AddChildWithoutALiveChildLeavesTheParentAlone) {
    Harness h;
    auto& parent = SceneObject::create("Parent");
    auto& gone = SceneObject::create("Gone");
    // The handle has to be taken while the object is alive. After the destruction it is no longer
    // empty by construction but stale, which is a different case from the default handle below.
    Ref<SceneObject> stale(gone);
    destroy_immediate(gone);

    // Three ways to have no child: a plain null, a handle that never held an object, and one whose
    // object is destroyed. None may throw or add anything.
    AddChildEx(parent, nullptr);
    AddChildEx(parent, Ref<SceneObject>());
    AddChildEx(parent, stale);
    EXPECT_EQ(parent.transform().child_count(), 0u);
}

// Frames of a quarter second, so the delays fall on frame ends exactly.
TEST(ComponentExtension, DestroyIsImmediateOrDeferredByTheDelay) {
    struct Case {
        const char* name;
        bool on_component;
        bool immediately;
        float delay;
        int frames_until_gone;  // 0: gone when the call returns
    };
    // At 0.25 s a frame, a delay of 0.5 s is gone after 2 steps. A delay of 0 still takes 1 step,
    // because deferred destruction waits for the end of the frame.
    const Case cases[] = {
        {"immediately, the delay ignored", false, true, 5.0f, 0},
        {"deferred to the end of the frame", false, false, 0.0f, 1},
        {"deferred by the delay", false, false, 0.5f, 2},
        {"a component's whole object, immediately", true, true, 0.0f, 0},
        {"a component's whole object, deferred", true, false, 0.5f, 2},
    };
    for (const Case& c : cases) {
        Harness h(0.25);
        auto& go = SceneObject::create("Doomed");
        auto& group = go.add_component<CanvasGroup>();
        // After the destruction only this handle may be asked, since the references go and group
        // then refer to an object that no longer exists.
        Ref<SceneObject> handle(go);
        if (c.on_component) {
            DestroyEx(group, c.immediately, c.delay);
        } else {
            DestroyEx(go, c.immediately, c.delay);
        }
        // The check comes before each step, so the object must survive up to the last frame and
        // not merely be gone by then. With 0 frames the loop is skipped and the object must be
        // gone straight after the call.
        for (int frame = 0; frame < c.frames_until_gone; ++frame) {
            EXPECT_TRUE(handle) << c.name << ": still there after " << frame << " frames";
            h.step();
        }
        EXPECT_FALSE(handle) << c.name;
    }
}

TEST(ComponentExtension, DestroyDefaultsToTheEndOfTheFrame) {
    Harness h;
    auto& go = SceneObject::create("Doomed");
    Ref<SceneObject> handle(go);
    DestroyEx(go);
    EXPECT_TRUE(handle);
    h.step();
    EXPECT_FALSE(handle);
}

TEST(ComponentExtension, PointerListenersEachGetAnEntryAndRunInTheOrderAdded) {
    Harness h;
    auto& canvas = make_canvas();
    auto& pad = make_image(canvas, "Pad").scene_object();
    std::vector<std::string> ran;
    // Makes a listener that records its label. The label is captured by value because the
    // parameter ends with this call, while the list is captured by reference and must outlive the
    // listeners.
    auto note = [&](const char* what) {
        return [&ran, what](PointerEventData&) { ran.push_back(what); };
    };
    AddEventTriggerListenerEX(pad, PointerEventType::Down, note("first down"));
    AddEventTriggerListenerEX(pad, PointerEventType::Up, note("up"));
    AddEventTriggerListenerEX(pad, PointerEventType::Down, note("second down"));
    // Three calls share a single trigger component. This one is an assertion because the next line
    // goes through the pointer.
    ASSERT_EQ(pad.get_components<PointerTrigger>().size(), 1u);
    EXPECT_EQ(pad.get_component<PointerTrigger>()->triggers.size(), 3u);

    Finger{h}.tap({0, 0});
    // The second down listener was added after the up listener but runs before it: the event
    // decides first, and the order of adding counts among listeners of the same event.
    EXPECT_THAT(ran, ElementsAre("first down", "second down", "up"));

    // A null listener must be refused before an entry is made for it, hence the count of 3 checked
    // again afterwards.
    EXPECT_THROW(AddEventTriggerListenerEX(pad, PointerEventType::Down, nullptr),
                 ArgumentAbsentError);
    EXPECT_EQ(pad.get_component<PointerTrigger>()->triggers.size(), 3u) << "nothing half-added";
}

TEST(ComponentExtension, GreyingGivesEachImageAFreshGreyMaterialAndUngreyingTheDefault) {
    Harness h;
    auto& canvas = make_canvas();
    auto& a = make_image(canvas, "A");
    auto& b = make_image(canvas, "B");
    a.mesh();  // rebuilt, so that the next change shows as dirty
    SetGray(a);
    SetGray(b);
    ASSERT_NE(a.material(), nullptr);
    EXPECT_EQ(a.material()->shader().name, kImageGreyShaderName);
    EXPECT_TRUE(a.dirty());
    EXPECT_NE(a.material(), b.material()) << "not shared between images";
    auto before = a.material();
    SetGray(a, true);
    EXPECT_NE(a.material(), before) << "a new one on every call";

    SetGray(a, false);
    // Ungreying clears the image's own material instead of assigning one. Drawing then falls back
    // to the default shader, as the next line shows.
    EXPECT_EQ(a.material(), nullptr);
    EXPECT_EQ(a.material_for_drawing().shader().name, "UI/Default");
}

TEST(ComponentExtension, ClickStateGreysAndLocksTheButtonOrRestoresBoth) {
    Harness h;
    auto& canvas = make_canvas();
    auto& image = make_image(canvas, "Start", {0, 0}, {100, 100}, Color::red());
    auto& button = image.scene_object().add_component<Button>();
    int clicks = 0;
    button.on_click.add([&] { ++clicks; });

    SetClickState(button, false);
    EXPECT_FALSE(button.interactable());
    ASSERT_NE(image.material(), nullptr);
    EXPECT_EQ(image.material()->shader().name, "UI/ImageGrey");
    // Besides testing the lock, the tap runs two frames, so the picture read next is drawn with
    // the grey material.
    Finger{h}.tap({0, 0});
    EXPECT_EQ(clicks, 0);
    Color32 grey = pixel_at(*screen_picture(), {0, 0});
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // Black would also have three equal channels, so this lower bound shows that something of the
    // red is left.
    EXPECT_GT(grey.r, 10) << "red drawn as its (disabled-tinted) luminance";

    SetClickState(button, true);
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(image.material(), nullptr);
    Finger{h}.tap({0, 0});
    EXPECT_EQ(clicks, 1);
    Color32 red = pixel_at(*screen_picture(), {0, 0});
    EXPECT_GT(red.r, 230);
    EXPECT_LT(red.g, 5);
}

TEST(ComponentExtension, ClickStateOnAButtonWithoutAUIImageRaisesAndChangesNothing) {
    Harness h;
    auto& go = SceneObject::create("Bare");
    auto& button = go.add_component<Button>();
    // The image is looked for before the button is locked. In the other order the error would
    // leave a button that no longer reacts but does not look grey.
    EXPECT_THROW(SetClickState(button, false), ArgumentError);
    EXPECT_TRUE(button.interactable());
}

}  // namespace
