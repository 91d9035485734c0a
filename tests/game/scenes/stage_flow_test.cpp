// The stage view's answers to progress messages and to buttons pressed in stages where
// they mean nothing.

#include <gmock/gmock.h>

#include "engine/paint/painting.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;
using MessageBus::Messages::BMUpdateProgress;

// One row of the table: the progress published, then the bar value and the NEXT button's
// visibility expected after it.
struct ProgressCase {
    float progress;
    float slider;
    bool next_shown;
};

class ProgressBar : public ScreenTest, public ::testing::WithParamInterface<ProgressCase> {};

// The slider keeps to its limits 0 to 1, so a negative progress handed to it shows as 0.
TEST_P(ProgressBar, ShowsTheProgressAndTheNextButtonAboveTheThreshold) {
    const ProgressCase c = GetParam();
    tap("StartBtn");
    // No row expects 0.5, so a message that left the bar alone would fail in each of them, the two
    // zero rows included.
    progress().set_value(0.5f);
    MessageBus::MessageBus::Instance().Publish(BMUpdateProgress(c.progress), std::string("any sender"));
    EXPECT_FLOAT_EQ(progress().value(), c.slider);
    EXPECT_EQ(shown("NextBtn"), c.next_shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressBar,
                         ::testing::Values(ProgressCase{0.03f, 0.05f, false}, ProgressCase{0.0f, 0.0f, false},
                                           ProgressCase{-0.2f, 0.0f, false}, ProgressCase{0.85f, 0.85f, false},
                                           ProgressCase{0.86f, 1.0f, true}));

// Counts the undo calls that reach a paint surface of its own, so a test can tell a RESET that
// takes back paint from one that takes back the shape.
struct Buttons : ScreenTest {
    int undos = 0;
    Painting::Handle surface = 0;
    void SetUp() override {
        ScreenTest::SetUp();
        surface = Painting::add_surface([this] { ++undos; });
    }
    // The surface's callback holds this fixture's address, so it has to be unregistered before the
    // fixture is destroyed.
    void TearDown() override { Painting::remove_surface(surface); }

    // Returned by value: a shape kept by a test stays as it was while the mesh is pressed further.
    std::vector<Vector3> pot_vertices() { return view()._Model->meshFilter->mesh()->vertices(); }
    // Drives the pot directly, without pointer or tool, so the clay can be deformed in whatever
    // stage a test needs, before START too.
    void press_the_clay() {
        for (int i = 0; i < 5; ++i) view()._Model->UpdateControlTransform({1.0f, 1.5f, 0}, {}, false);
    }
    // Active flags of every object of the scene, in creation order.
    static std::vector<bool> arrangement() {
        std::vector<bool> out;
        // A std::function taken by reference, because the lambda has to call itself; a parent's
        // flag goes in before those of its children. Objects added or removed change the length,
        // so comparing two results catches them too.
        std::function<void(Transform&)> walk = [&](Transform& t) {
            out.push_back(t.scene_object().active_self());
            for (std::size_t i = 0; i < t.child_count(); ++i) walk(t.child(i));
        };
        for (SceneObject* root : Scenes::active().root_objects()) walk(root->transform());
        return out;
    }
};

TEST_F(Buttons, ResetTakesBackTheShapeWhileShapingAndThePaintWhilePainting) {
    tap("StartBtn");
    const auto template_shape = pot_vertices();
    press_the_clay();
    ASSERT_NE(pot_vertices(), template_shape);
    // The click is invoked on the button itself, not tapped on the screen, so the handler runs
    // whether or not the button can be reached.
    view()._ResetBtn->on_click.invoke();
    EXPECT_EQ(pot_vertices(), template_shape);
    EXPECT_EQ(undos, 0);

    GameViews::ModelViewAccess::ChangeStage(view(), ModelViewStage::Painting);
    // The RESET above restored the template, so the clay is pressed again; otherwise the last
    // check could not tell a kept shape from a reset one.
    press_the_clay();
    view()._ResetBtn->on_click.invoke();
    EXPECT_EQ(undos, 1);
    EXPECT_NE(pot_vertices(), template_shape);
}

// The parameter is a plain int so that the table can also hold a value that is no stage.
class ButtonsOutOfPlace : public Buttons, public ::testing::WithParamInterface<int> {};

TEST_P(ButtonsOutOfPlace, NextAndResetChangeNothing) {
    const auto stage = static_cast<ModelViewStage>(GetParam());
    // Pressed before the stage is entered: on untouched clay a RESET that wrongly restored the
    // template would go unnoticed.
    press_the_clay();
    const auto shape = pot_vertices();
    GameViews::ModelViewAccess::ChangeStage(view(), stage);
    // A frame passes before the snapshot, so what the stage's entry switches on or off by then is
    // not blamed on the buttons.
    h.step();
    const auto before = arrangement();
    view()._NextBtn->on_click.invoke();
    view()._ResetBtn->on_click.invoke();
    EXPECT_EQ(view().localStage, stage);
    EXPECT_EQ(pot_vertices(), shape);
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(arrangement(), before);
}

// The shaping and painting stages are left out, since RESET has work to do there.
INSTANTIATE_TEST_SUITE_P(Stages, ButtonsOutOfPlace, ::testing::Values(0, 3, 4, 5, 7));

// Each stage entry is told once, after its entry actions: a listener already sees the
// screen of the stage it is told.
struct EntryCase {
    int stage;
    const char* done;                // what the entry has done by the time it is told
    bool (*is_done)();               // null: the value is no stage, and nothing is told
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the row in its output,
// instead of dumping the struct's bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << "stage " << c.stage << ", " << c.done; }

// The glaze counts as laid on once the renderer's second material slot is filled.
bool glazed() { return ScreenTest::view()._Model->get_component<MeshRenderer>()->shared_materials().at(1) != nullptr; }

class StageEntries : public Buttons, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(StageEntries, AreToldOnceWithTheirScreenInPlace) {
    const EntryCase c = GetParam();
    const auto stage = static_cast<ModelViewStage>(c.stage);
    std::vector<bool> done_when_told;
    // The check runs inside the notification and its result is kept, so an entry action that came
    // only after the telling would be recorded as false.
    view().OnStageChanged.add([&](ModelViewStage) { done_when_told.push_back(c.is_done()); });
    GameViews::ModelViewAccess::ChangeStage(view(), stage);
    // Further frames give a late second telling the chance to show up.
    h.step(2);
    if (c.is_done == nullptr) {
        EXPECT_THAT(entered, ::testing::IsEmpty());
        return;
    }
    ASSERT_EQ(stages_entered(), std::vector<ModelViewStage>{stage});
    // Matches exactly one element that is true, so a repeated telling fails as well as an early
    // one.
    EXPECT_THAT(done_when_told, ::testing::ElementsAre(true)) << c.done;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageEntries,
    ::testing::Values(EntryCase{0, "the start button shown", [] { return ScreenTest::shown("StartBtn"); }},
                      EntryCase{1, "the cup's outline shown", [] { return ScreenTest::shown("CupPath"); }},
                      EntryCase{2, "the palette shown", [] { return ScreenTest::shown("ColorList"); }},
                      EntryCase{3, "the baking overlay shown", [] { return ScreenTest::shown("BlurBaking"); }},
                      EntryCase{4, "the glaze laid on", glazed},
                      EntryCase{5, "the score 200", [] { return ScreenTest::view()._Score->text() == "200"; }},
                      EntryCase{7, "nothing", nullptr}));

// START leads to shaping from any stage, and each press is an entry of its own.
TEST_F(Buttons, StartEntersShapingFromAnyStage) {
    for (ModelViewStage from : {ModelViewStage::Shaping, ModelViewStage::Painting, ModelViewStage::Reward}) {
        GameViews::ModelViewAccess::ChangeStage(view(), from);
        view()._StartBtn->on_click.invoke();
        EXPECT_EQ(stage(), ModelViewStage::Shaping);
    }
    // Two entries per round, the direct change and then START; the first round gives Shaping
    // twice, which shows that START enters again even when shaping is already the stage.
    EXPECT_THAT(stages_entered(),
                ::testing::ElementsAre(ModelViewStage::Shaping, ModelViewStage::Shaping, ModelViewStage::Painting,
                                       ModelViewStage::Shaping, ModelViewStage::Reward, ModelViewStage::Shaping));
}

// A stage outside the enumeration is kept and does nothing else, now or in later frames.
TEST_F(Buttons, StageSevenIsStoredAndIgnored) {
    const auto before = arrangement();
    // Kept to compare with later, as the test asks only that the stage leaves gestures as they
    // were, on or off.
    const bool gestures = Gestures::enabled();
    GameViews::ModelViewAccess::ChangeStage(view(), static_cast<ModelViewStage>(7));
    h.step(60);
    EXPECT_EQ(static_cast<int>(view().localStage), 7);
    EXPECT_EQ(arrangement(), before);
    EXPECT_EQ(Gestures::enabled(), gestures);
    EXPECT_EQ(view().timeCounter, 0.0f);
    EXPECT_EQ(rig().targetToolsType, ToolsType::Clamp) << "the rig was not asked for a tool";
}

}  // namespace
