// Trigger contacts through the real frame loop: which pairs contact, on which fixed steps
// Enter, Stay and Leave arrive, and that nothing reaches or names a destroyed object.
// The harness runs 60 frames a second and the engine 50 fixed steps: 6 frames are 5 steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/testing/harness.h"
#include "physics_test_support.h"

namespace engine {
namespace {

using physics_test::count;
using physics_test::g_contacts;
using physics_test::make;
using ::testing::ElementsAre;
using testing::Harness;
using ::testing::IsEmpty;

// Puts pairs of colliders into the scene, steps the harness and compares the lines that their
// ContactLog components wrote. The log, g_contacts, is one global list shared by all objects, so
// SetUp empties it before each test. Tests also clear it between phases, so that an expectation
// covers only what happened since. A contact is heard by both objects, hence most expected entries
// come in pairs, with the object made first heard first.
class Contacts : public ::testing::Test {
protected:
    void SetUp() override { g_contacts.clear(); }
};

TEST_F(Contacts, EnterOnceThenStayEachStepThenLeaveOnce) {
    Harness h;
    make<BoxCollider>("Zone", {}, true).set_size({2.0f, 2.0f, 2.0f});
    SphereCollider& ball = make<SphereCollider>("Ball", {5.0f, 0.0f, 0.0f});
    // The ball reaches in only to x = 4.5 and the zone ends at x = 1, so five steps must log
    // nothing.
    h.step(6);
    EXPECT_THAT(g_contacts, IsEmpty());

    ball.transform().set_position({0.5f, 0.0f, 0.0f});
    h.step(60);  // 50 steps
    // An ASSERT, because the next lines index the first two entries.
    ASSERT_GE(g_contacts.size(), 2u);
    EXPECT_EQ(g_contacts[0], "Zone enter Ball") << "on the first step inside";
    EXPECT_EQ(g_contacts[1], "Ball enter Zone");
    EXPECT_EQ(count("Zone enter Ball"), 1);
    // Of the 50 steps the first gives Enter and the other 49 give Stay. With two objects listening
    // that makes 2 * 50 = 100 entries, so the total leaves no room for a Leave.
    EXPECT_EQ(count("Zone stay Ball"), 49);
    EXPECT_EQ(count("Ball stay Zone"), 49);
    EXPECT_EQ(g_contacts.size(), 100u);

    g_contacts.clear();
    ball.transform().set_position({5.0f, 0.0f, 0.0f});
    h.step(6);
    // Five steps run after the move, yet Leave comes once to each side.
    EXPECT_THAT(g_contacts, ElementsAre("Zone leave Ball", "Ball leave Zone"));
}

TEST_F(Contacts, OnlyRealOverlapsWithATriggerContact) {
    struct Row {
        const char* what;
        std::function<void()> build;  // makes "A" and "B"
        bool contact;
    };
    const Row rows[] = {
        {"a trigger and a solid",
         [] {
             make<BoxCollider>("A", {}, true);
             // The box ends at x = 0.5 and the ball begins at 0.8 - 0.5 = 0.3. The next two rows
             // keep these positions and change only the trigger flags.
             make<SphereCollider>("B", {0.8f, 0.0f, 0.0f});
         },
         true},
        {"two triggers",
         [] {
             make<BoxCollider>("A", {}, true);
             make<SphereCollider>("B", {0.8f, 0.0f, 0.0f}, true);
         },
         true},
        {"two solids",
         [] {
             make<BoxCollider>("A", {});
             make<SphereCollider>("B", {0.8f, 0.0f, 0.0f});
         },
         false},
        {"bounding boxes overlap but the shapes do not",
         [] {
             make<BoxCollider>("A", {}, true);
             // The world boxes share the square from 0.4 to 0.5 in x and y, but the box's corner
             // at (0.5, 0.5) is about 0.57 from the ball's centre, more than its radius 0.5.
             make<SphereCollider>("B", {0.9f, 0.9f, 0.0f});
         },
         false},
        {"a sphere grown by its object's largest scale",
         [] {
             make<BoxCollider>("A", {}, true);
             // Only y is scaled, yet the radius doubles in every direction: 1.3 - 1 = 0.3 lies
             // inside the box. Unscaled, as in the next row, the ball stops at 0.8.
             make<SphereCollider>("B", {1.3f, 0.0f, 0.0f})
                 .transform()
                 .set_local_scale({1.0f, 2.0f, 1.0f});
         },
         true},
        {"the same sphere unscaled",
         [] {
             make<BoxCollider>("A", {}, true);
             make<SphereCollider>("B", {1.3f, 0.0f, 0.0f});
         },
         false},
        {"a box turned 45 degrees reaches further",
         [] {
             // The turn puts a corner at about x = 0.71, past the ball's near side at 0.8 - 0.15 =
             // 0.65. Unturned, the box ends at 0.5 and falls short.
             make<BoxCollider>("A", {}, true)
                 .transform()
                 .set_rotation(Quaternion::euler(0.0f, 0.0f, 45.0f));
             make<SphereCollider>("B", {0.8f, 0.0f, 0.0f}).set_radius(0.15f);
         },
         true},
        {"the same box unturned",
         [] {
             make<BoxCollider>("A", {}, true);
             make<SphereCollider>("B", {0.8f, 0.0f, 0.0f}).set_radius(0.15f);
         },
         false},
        {"a centre offset in the object's scaled space",
         [] {
             BoxCollider& a = make<BoxCollider>("A", {}, true);
             a.transform().set_local_scale({2.0f, 2.0f, 2.0f});
             a.set_center({1.5f, 0.0f, 0.0f});  // a box from x = 2 to 4
             // The ball begins at x = 3.8. If the scale did not apply to the offset, the box would
             // end at 2.5 and miss it.
             make<SphereCollider>("B", {4.3f, 0.0f, 0.0f});
         },
         true},
        {"a capsule along x",
         [] {
             CapsuleCollider& a = make<CapsuleCollider>("A", {}, true);
             a.set_direction(0);
             a.set_radius(0.25f);
             // Half the height, ends included, reaches x = 2 and the ball begins at 1.9. Along y,
             // as in the next row, the capsule reaches only its radius, 0.25, in x.
             a.set_height(4.0f);
             make<SphereCollider>("B", {2.1f, 0.0f, 0.0f}).set_radius(0.2f);
         },
         true},
        {"the same capsule along y",
         [] {
             CapsuleCollider& a = make<CapsuleCollider>("A", {}, true);
             a.set_radius(0.25f);
             a.set_height(4.0f);
             make<SphereCollider>("B", {2.1f, 0.0f, 0.0f}).set_radius(0.2f);
         },
         false},
        {"two colliders of one object",
         [] { make<BoxCollider>("A", {}, true).add_component<SphereCollider>(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared after the previous row's harness is gone, so nothing logged while it shut down
        // can count for this row.
        g_contacts.clear();
        Harness h;
        row.build();
        // A single step allows Enter but no Stay, so the list can be matched whole.
        h.step(2);  // one step
        if (row.contact) {
            EXPECT_THAT(g_contacts, ElementsAre("A enter B", "B enter A"));
        } else {
            EXPECT_THAT(g_contacts, IsEmpty());
        }
    }
}

TEST_F(Contacts, DisablingEndsTheContactAtOnceAndEnablingStartsItAgain) {
    Harness h;
    BoxCollider& zone = make<BoxCollider>("Zone", {}, true);
    SphereCollider& ball = make<SphereCollider>("Ball", {});
    h.step(6);
    g_contacts.clear();

    ball.set_enabled(false);
    // No step has run since the call: Leave is delivered from within set_enabled().
    EXPECT_THAT(g_contacts, ElementsAre("Zone leave Ball", "Ball leave Zone"));
    h.step(6);
    EXPECT_EQ(g_contacts.size(), 2u) << "nothing while disabled";

    g_contacts.clear();
    ball.set_enabled(true);
    h.step(6);
    EXPECT_EQ(count("Zone enter Ball"), 1);
    // Enabling counts as a new contact: five steps give one Enter and four Stays.
    EXPECT_EQ(count("Zone stay Ball"), 4);

    g_contacts.clear();
    zone.scene_object().set_active(false);
    EXPECT_THAT(g_contacts, ElementsAre("Ball leave Zone"))
        << "the inactive zone's own components are off already";
}

TEST_F(Contacts, ChangingTheTriggerFlagStartsOrEndsAContact) {
    Harness h;
    BoxCollider& block = make<BoxCollider>("Block", {});
    make<SphereCollider>("Ball", {0.8f, 0.0f, 0.0f});
    // The shapes overlap from the start, but two solids make no contact. Only the flag changes
    // below, never a position.
    h.step(6);
    EXPECT_THAT(g_contacts, IsEmpty());

    block.set_trigger(true);
    h.step(6);
    EXPECT_EQ(count("Block enter Ball"), 1);
    EXPECT_EQ(count("Block stay Ball"), 4);

    g_contacts.clear();
    block.set_trigger(false);
    h.step(6);
    EXPECT_THAT(g_contacts, ElementsAre("Block leave Ball", "Ball leave Block"));
}

TEST_F(Contacts, NothingReachesOrNamesADestroyedObject) {
    // Each row ends the contact in its own way. Unlike disabling, this sends no Leave, not even to
    // a survivor: the zone still has its log when the ball is destroyed, and must not write the
    // ball's name.
    struct Row {
        const char* what;
        std::function<void(Harness&, Collider& zone, Collider& ball)> end;
    };
    const Row rows[] = {
        {"the ball destroyed at the end of the frame",
         [](Harness&, Collider&, Collider& ball) { destroy(ball.scene_object()); }},
        {"the ball's collider destroyed at once",
         [](Harness&, Collider&, Collider& ball) { destroy_immediate(ball); }},
        {"the zone destroyed at once",
         [](Harness&, Collider& zone, Collider&) { destroy_immediate(zone.scene_object()); }},
        {"another scene loaded", [](Harness& h, Collider&, Collider&) { h.load([](Scene&) {}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        Collider& zone = make<BoxCollider>("Zone", {}, true);
        Collider& ball = make<SphereCollider>("Ball", {});
        h.step(6);
        g_contacts.clear();
        // The row may destroy either object, so zone and ball must not be used after this call.
        row.end(h, zone, ball);
        h.step(6);
        EXPECT_THAT(g_contacts, IsEmpty());
    }
}

TEST_F(Contacts, AnObjectDestroyedByAHandlerHearsNoMore) {
    struct DestroysOnEnter : Component {
        // Removes the ball while its contact is still being delivered. The zone's Enter is logged,
        // the ball's own Enter is dropped, and the later steps add neither Stay nor Leave.
        void on_contact_enter(Collider& other) override { destroy_immediate(other.scene_object()); }
    };
    Harness h;
    make<BoxCollider>("Zone", {}, true).add_component<DestroysOnEnter>();
    make<SphereCollider>("Ball", {});
    h.step(6);
    EXPECT_THAT(g_contacts, ElementsAre("Zone enter Ball"));
}

}  // namespace
}  // namespace engine
