// A player makes a pot on the pottery screen, from the lock screen to the reward, and
// reloads for the next one: everything through touches on the real UI.

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/anim/animation_controller.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "framework/foundations/message_manager.h"
#include "game/pot/object_snapshot.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;
using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::PaintColor;

const char* const kPaints[] = {"Yellow", "Green", "Cyan", "Indiego", "Red", "Purple", "Brown", "Blue"};

// Reads the score late in every frame, so it sees the last text before a reload.
struct ScoreWatch : Component {
    Ref<Text> score;
    std::string seen;
    void on_late_frame() override {
        if (score) seen = score->text();
    }
};

struct Playthrough : ScreenTest {
    // The colours published on the bus, with whether the sender was null.
    std::vector<std::pair<PaintColor, bool>> published;
    int receiver = 0;

    void SetUp() override {
        ScreenTest::SetUp();
        MessageBus::MessageBus::Instance().Subscribe<BMChangeColor>(
            static_cast<const void*>(&receiver),
            [this](const BMChangeColor& m, const std::optional<std::string>& sender) {
                published.emplace_back(m.Color, !sender.has_value());
            });
    }
    void TearDown() override { MessageBus::MessageBus::Instance().Unsubscribe<BMChangeColor>(&receiver); }

    // Which colours show their marker and their name.
    std::vector<std::string> marked() {
        std::vector<std::string> out;
        for (const char* paint : kPaints) {
            bool marker = object(std::string(paint) + "Btn").transform().child(0).scene_object().active_self();
            bool name = shown((std::string(paint) + "Name").c_str());
            if (marker || name) out.push_back(std::string(paint) + (marker && name ? "" : "?"));
        }
        return out;
    }
    std::shared_ptr<Material> tip_material() {
        return rig()._BrushTip->get_component<MeshRenderer>()->shared_material();
    }
    std::string shield_state() { return rig()._Baker->get_component<AnimationController>()->current_state(); }
};

TEST_F(Playthrough, APotIsShapedPaintedBakedAndRewarded) {
    // The lock screen, as the scene arranges it.
    EXPECT_EQ(stage(), ModelViewStage::LockScreen);
    EXPECT_TRUE(shown("MaskBG") && shown("StartBtn") && shown("ClickToStart"));
    EXPECT_FALSE(shown("RewardPanel") || shown("Progress") || shown("ResetBtn") || shown("NextBtn"));
    EXPECT_FALSE(Gestures::enabled());

    // Shaping: the clamp waits for the start mask before it follows the finger.
    tap("StartBtn");
    EXPECT_EQ(stage(), ModelViewStage::Shaping);
    EXPECT_TRUE(shown("Progress") && shown("CupPath") && shown("ResetBtn") && shown("Clamp"));
    EXPECT_FALSE(shown("MaskBG") || shown("Brush") || shown("Baker"));
    EXPECT_TRUE(Gestures::enabled());
    EXPECT_EQ(progress().value(), 0.0f);
    auto& clamp = *rig()._Clamp->get_component<ToolsItem>();
    const Vector3 rest = clamp.transform().position();
    press(screen_of({0.0f, 2.0f, 0}), 30);
    EXPECT_EQ(clamp.transform().position(), rest) << "no tool follows before the mask is tapped";
    lift(screen_of({0.0f, 2.0f, 0}));
    EXPECT_FALSE(shown("StartMask")) << "that touch was the tap on the mask";
    press(screen_of({0.2f, 0.05f, 0}));
    EXPECT_NEAR(clamp.targetPos.x, 1.0f, 1e-5f) << "the clamp keeps to x >= 1";
    EXPECT_NEAR(clamp.targetPos.y, 0.15f, 1e-5f) << "and every tool to y >= 0.15";
    EXPECT_EQ(clamp.targetPos.z, rest.z);

    // It runs into the clay and stands still for at most a second, then presses on.
    while (!clamp.isTargetFreezed) h.step();
    const double frozen_at = Time::now();
    const Vector3 held = clamp.transform().position();
    EXPECT_TRUE(shown("Effects"));
    while (clamp.isTargetFreezed) {
        EXPECT_EQ(clamp.transform().position(), held);
        h.step();
    }
    EXPECT_LE(Time::now() - frozen_at, 1.0f + 1.5f / 60.0f);
    h.step();
    EXPECT_NE(clamp.transform().position(), held);
    lift(screen_of({0.2f, 0.05f, 0}));

    shape_the_pot();
    EXPECT_TRUE(shown("NextBtn"));
    EXPECT_EQ(progress().value(), 1.0f);

    // Painting: each colour click marks that colour alone and puts it on the brush tip.
    tap("NextBtn");
    EXPECT_EQ(stage(), ModelViewStage::Painting);
    EXPECT_TRUE(shown("Brush") && shown("ColorList") && shown("Paints") && shown("ResetBtn"));
    EXPECT_FALSE(shown("Clamp") || shown("CupPath"));
    EXPECT_THAT(marked(), ::testing::IsEmpty()) << "nothing is chosen before the first click";
    tap("IndiegoBtn");
    EXPECT_THAT(marked(), ::testing::ElementsAre("Indiego"));
    EXPECT_EQ(tip_material(), rig()._BrushTipMats[3]);
    tap("IndiegoBtn");
    tap("RedBtn");
    EXPECT_THAT(marked(), ::testing::ElementsAre("Red"));
    EXPECT_EQ(tip_material(), rig()._BrushTipMats[4]);
    EXPECT_THAT(published, ::testing::ElementsAre(std::pair(PaintColor::Indiego, true),
                                                  std::pair(PaintColor::Indiego, true),
                                                  std::pair(PaintColor::Red, true)));
    auto& brush = *rig()._Brush->get_component<ToolsItem>();
    press(screen_of({-0.5f, 1.2f, brush.transform().position().z}));
    EXPECT_NEAR(brush.targetPos.x, -0.5f, 1e-3f) << "the brush may go left of x = 1";
    lift(screen_of({-0.5f, 1.2f, brush.transform().position().z}));

    // Baking: the kiln closes, the camera pulls back, the bar fills over 7 seconds.
    tap("NextBtn");
    EXPECT_EQ(stage(), ModelViewStage::Baking);
    EXPECT_TRUE(shown("BlurBaking") && shown("Baker") && shown("Progress"));
    EXPECT_FALSE(shown("ColorList") || shown("Paints") || shown("NextBtn") || shown("ResetBtn") || shown("Brush"));
    EXPECT_FALSE(shown("Wheel") || shown("WaterBowl"));
    EXPECT_FALSE(Gestures::enabled());
    const double baking_from = Time::now() - Time::delta();  // the entry frame counts
    h.step_seconds(1.05);
    Camera& camera = *view()._Camera;
    EXPECT_NEAR(camera.field_of_view, 110.0f, 1e-3f);
    EXPECT_NEAR(camera.transform().position().y, 5.0f, 1e-4f);
    EXPECT_EQ(shield_state(), "Closed");
    while (Time::now() - baking_from < 3.5f) h.step();
    EXPECT_NEAR(progress().value(), 0.5f, 0.01f);

    while (stage() == ModelViewStage::Baking) h.step();
    EXPECT_EQ(stage(), ModelViewStage::Baking2);
    EXPECT_EQ(view().timeCounter, 0.0f);
    const double baking2_at = Time::now();
    EXPECT_GE(baking2_at - baking_from, 7.0f - 1e-4f);
    EXPECT_LT(baking2_at - baking_from, 7.0f + 1.5f / 60.0f);

    // The second phase: the baked look at once, the kiln opening a second later, the reward
    // three seconds after the phase began.
    EXPECT_FALSE(shown("BlurBaking"));
    auto& renderer = *view()._Model->get_component<MeshRenderer>();
    EXPECT_EQ(renderer.shared_materials().at(1), view()._Model->_BakeMaterials[0]);
    EXPECT_EQ(renderer.shared_material()->get_float("_Metallic"), 1.0f);
    while (shield_state() == "Closed") h.step();
    EXPECT_NEAR(Time::now() - baking2_at, 1.0f, 1.5f / 60.0f);
    EXPECT_NEAR(camera.field_of_view, 60.0f, 1e-3f);
    EXPECT_NEAR(camera.transform().position().y, 4.0f, 1e-4f);
    while (stage() != ModelViewStage::Reward) h.step();
    EXPECT_NEAR(Time::now() - baking2_at, 3.0f, 1.5f / 60.0f);
    EXPECT_TRUE(shown("MaskBG") && shown("RewardPanel") && shown("ModelUpperCanvas"));
    EXPECT_FALSE(shown("StartBtn") || shown("ClickToStart") || shown("Baker"));
    EXPECT_EQ(view()._Score->text(), "200");
    h.step(30);
    EXPECT_TRUE(view()._Model->transform().rotation() != Quaternion::identity()) << "the pot spins on";
    EXPECT_THAT(stages_entered(), ::testing::ElementsAre(ModelViewStage::Shaping, ModelViewStage::Painting,
                                                         ModelViewStage::Baking, ModelViewStage::Baking2,
                                                         ModelViewStage::Reward));
    EXPECT_EQ(view().localStage, ModelViewStage::Reward) << "the field says what the event said";
    EXPECT_THAT(h.errors(), ::testing::IsEmpty());
}

TEST_F(Playthrough, AReloadGivesAFreshLockScreenAndKeepsWhatOutlivesScenes) {
    shape_the_pot();
    tap("NextBtn");
    tap("BlueBtn");
    tap("NextBtn");
    h.step_seconds(10.2);
    ASSERT_EQ(stage(), ModelViewStage::Reward);

    auto& bus = MessageBus::MessageBus::Instance();
    auto& messages = Message::MessageManager::Instance();
    auto& keeper = SceneObject::create("Keeper");
    keeper.set_persistent(true);
    auto& watch = keeper.add_component<ScoreWatch>();
    watch.score = view()._Score;
    h.step();
    EXPECT_EQ(watch.seen, "200");
    // SAVE keeps the finished pot's picture in the data folder (in the browser, a download).
    tap("SavePictureBtn");
    const std::string saved = object("PotSnapshot").get_component<GameViews::ViewUtils::ObjectSnapshot>()->lastPath;
    EXPECT_THAT(saved, ::testing::StartsWith(h.data_path() + "/Screenshots/screen_512x512_"));
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_THAT(h.log().texts(), ::testing::Contains("Saved the pot's picture: " + saved));
    EXPECT_EQ(stage(), ModelViewStage::Reward);

    const ModelView* old_view = &view();
    tap("ReloadBtn");
    EXPECT_EQ(watch.seen, "0") << "the score is cleared in the frame of the click, before the load";
    h.step();

    EXPECT_NE(&view(), old_view);
    EXPECT_EQ(view().localStage, ModelViewStage::LockScreen);
    EXPECT_EQ(stage(), ModelViewStage::LockScreen);
    EXPECT_TRUE(shown("MaskBG") && shown("StartBtn") && shown("ClickToStart") && shown("Clamp"));
    EXPECT_FALSE(shown("RewardPanel") || shown("Progress") || shown("ModelUpperCanvas"));
    EXPECT_EQ(view()._Score->text(), "0");
    EXPECT_EQ(view()._Model->get_component<MeshRenderer>()->shared_materials().at(1), nullptr);
    EXPECT_EQ(&MessageBus::MessageBus::Instance(), &bus);
    EXPECT_EQ(&Message::MessageManager::Instance(), &messages);
    EXPECT_TRUE(shown("Keeper"));

    // The old rig and palette are gone from the bus; the new rig hears the colours.
    EXPECT_NO_THROW(bus.Publish(BMChangeColor(PaintColor::Green), std::nullopt));
    EXPECT_EQ(tip_material(), rig()._BrushTipMats[1]);
    EXPECT_THAT(h.log().texts(), ::testing::Contains("FB Init Started.").Times(2));
    EXPECT_THAT(h.errors(), ::testing::IsEmpty());
}

}  // namespace
