// The studio heard through the loopback device while the pottery screen is played: each
// sound is there while its part of the studio is busy and gone when it is not, the hum's
// pitch follows the spin, the mix stays under -1 dBFS, the hum and the friction allocate
// nothing from frame to frame, and the sound button silences it all and is remembered.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/testing/allocation_watch.h"
#include "game/pot/rotate.h"
#include "game/sound/sound_setting.h"
#include "game/sound/studio_sound.h"
#include "engine/ui/text.h"
#include "tests/game/sound/studio_fixture.h"

namespace {

using namespace sound_test;
using engine::Vector3;
using GameViews::ModelViewAccess;
using GameViews::ModelViewStage;

constexpr float kMinusOneDbfs = 0.891f;
constexpr Band kClickBand{"click", 2500, 6000};

enum Heard { Silent, Present, Either };

// Above `present` when it plays, below `silent` when it does not: at least 10 dB apart, and
// each sound's present level well clear of what the others leak into its band.
struct Expectation {
    Band band;
    double present, silent;
};
constexpr Expectation kHum{kHumBand, -45, -90};
constexpr Expectation kClay{kClayBand, -70, -85};
constexpr Expectation kBrush{kBrushBand, -78, -90};
constexpr Expectation kKiln{kKilnBand, -58, -70};
constexpr Expectation kChime{kChimeBand, -45, -65};

void expect(const std::vector<float>& x, const Expectation& e, Heard heard, const char* when) {
    const double db = StudioTest::level(x, e.band);
    if (heard == Present) {
        EXPECT_GT(db, e.present) << e.band.name << " " << when;
    } else if (heard == Silent) {
        EXPECT_LT(db, e.silent) << e.band.name << " " << when;
    }
}

TEST_F(StudioTest, EachSoundIsHeardWhileItsPartOfTheStudioIsBusyAndOnlyThen) {
    float z = 0.0f;  // the brush's depth plane
    struct Step {
        const char* when;
        std::function<void()> act;
        double settle;  // seconds before listening, for a level to glide there
        Heard hum, clay, brush, kiln, chime;
    };
    const Step steps[] = {
        {"on the lock screen", [] {}, 0.5, Present, Silent, Silent, Silent, Silent},
        {"the clamp pressing the clay",
         [&] {
             tap("StartBtn");
             tap("StartMask");
             press(screen_of({0.5f, 1.5f, 0}));
         },
         0.3, Present, Present, Silent, Silent, Silent},
        {"the clamp drawn off the clay", [&] { drag(screen_of({3.0f, 1.5f, 0})); }, 0.4, Present, Silent, Silent,
         Silent, Silent},
        {"paint laid on the spinning pot",
         [&] {
             lift(screen_of({3.0f, 1.5f, 0}));
             ModelViewAccess::ChangeStage(view(), ModelViewStage::Painting);
             h.step(2);
             z = rig()._Brush->transform().position().z;
             press(screen_of({0.0f, 1.5f, z}));
         },
         0.6, Present, Silent, Present, Silent, Silent},
        {"the brush lifted", [&] { lift(screen_of({0.0f, 1.5f, z})); }, 0.5, Present, Silent, Silent, Silent, Silent},
        {"the first seconds of baking", [&] { ModelViewAccess::ChangeStage(view(), ModelViewStage::Baking); }, 1.0,
         Present, Silent, Silent, Present, Silent},
        {"the end of baking, the shield closed", [] {}, 4.5, Present, Either, Silent, Present, Silent},
        {"the reward showing",
         [&] {
             while (view().localStage != ModelViewStage::Reward) h.step();
         },
         0.0, Present, Silent, Either, Silent, Present},  // the chime's overtones reach the brush's band
    };
    float loudest = 0.0f;
    for (const Step& step : steps) {
        step.act();
        listen(step.settle);
        const std::vector<float> x = listen(step.when == steps[7].when ? 0.5 : 1.0);
        expect(x, kHum, step.hum, step.when);
        expect(x, kClay, step.clay, step.when);
        expect(x, kBrush, step.brush, step.when);
        expect(x, kKiln, step.kiln, step.when);
        expect(x, kChime, step.chime, step.when);
        loudest = std::max(loudest, peak_of(x));
    }
    // Once the chime has rung out the kiln is long gone and the wheel hums on alone.
    const std::vector<float> after = listen(3.0);
    expect(after, kKiln, Silent, "after the reward");
    expect(after, kHum, Present, "after the reward");
    EXPECT_LT(std::max(loudest, peak_of(heard)), kMinusOneDbfs);
}

TEST_F(StudioTest, AButtonClicksWhenItIsClicked) {
    listen(0.5);
    const std::vector<float> quiet = listen(0.1);
    const std::size_t from = now();
    tap("StartBtn");
    listen(0.1);
    const std::vector<float> clicked(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end());
    EXPECT_LT(level(quiet, kClickBand), -95);
    EXPECT_GT(level(clicked, kClickBand), -80);
}

TEST_F(StudioTest, TheHumsPitchAndLevelFollowTheSpin) {
    auto& rotate = *view()._Model->scene_object().get_component<GameViews::ViewUtils::Rotate>();
    struct Case {
        int speed;  // degrees a second; the pot's own is 50
        double hz;  // the hum's fundamental
    };
    const Case cases[] = {{25, 88}, {50, 110}, {100, 154}};
    double last_hz = 0, last_db = -200;
    for (const Case& c : cases) {
        rotate.speed = c.speed;
        listen(1.5);
        const std::vector<float> x = listen(1.0);
        const double hz = strongest_frequency(x, GameSound::kSampleRate, 60, 300, 0.5);
        const double db = band_db(x, GameSound::kSampleRate, hz - 3, hz + 3);
        EXPECT_NEAR(hz, c.hz, 1.5) << c.speed << " degrees a second";
        EXPECT_GT(hz, last_hz) << c.speed;
        EXPECT_GT(db, last_db) << c.speed;
        last_hz = hz;
        last_db = db;
    }
    rotate.speed = 0;
    listen(5.0);
    EXPECT_EQ(peak_of(listen(0.5)), 0.0f) << "a still wheel is silent, and nothing else plays";
}

TEST_F(StudioTest, TheClayIsLouderTheDeeperTheClampPresses) {
    tap("StartBtn");
    tap("StartMask");
    press(screen_of({3.0f, 1.5f, 0}));
    // The clamp's head (radius 0.28) against the clay's wall at radius 1: the rig holds it at
    // x = 1 at the deepest.
    const float at_x[] = {1.2f, 1.1f, 1.0f};
    double last = -200;
    for (float x : at_x) {
        view()._Model->ResetMesh();
        drag(screen_of({3.0f, 1.5f, 0}));
        listen(0.6);  // off the clay
        drag(screen_of({x, 1.5f, 0}));
        listen(1.3);  // a touch freezes the clamp for a second; then it presses in to x
        const double db = level(listen(1.0), kClayBand);  // a whole second: the friction swells at random
        EXPECT_GT(db, last + 1.0) << "the head's centre at x = " << x;
        last = db;
    }
}

// The friction is the pot's steps under the player's press: a clamp let go on the clay makes
// none, so the clay falls silent at once, and pressed again it rubs again.
TEST_F(StudioTest, AClampLetGoOnTheClayFallsSilent) {
    tap("StartBtn");
    tap("StartMask");
    const engine::Vector2 at = screen_of({0.5f, 1.5f, 0});
    press(at);
    listen(1.5);
    expect(listen(0.5), kClay, Present, "pressed");
    lift(at);
    listen(0.3);
    expect(listen(1.0), kClay, Silent, "let go");
    press(at);
    listen(1.5);
    expect(listen(0.5), kClay, Present, "pressed again");
}

TEST_F(StudioTest, TheHandOnTheClayRubsItTooAndBesideItNot) {
    tap("StartBtn");
    tap("StartMask");
    tap("HandBtn");
    struct Case {
        const char* where;
        Vector3 at;
        Heard clay;
    };
    const Case cases[] = {
        {"on the clay's front", {0.0f, 1.5f, -1.0f}, Present},
        {"beside the pot", {2.2f, 1.5f, -1.0f}, Silent},
        {"above the rim", {0.0f, 3.6f, -1.0f}, Silent},
        {"on the clay again, near its foot", {0.4f, 0.4f, -1.0f}, Present},
    };
    for (const Case& c : cases) {
        press(screen_of(c.at));
        listen(0.3);
        expect(listen(0.5), kClay, c.clay, c.where);
        lift(screen_of(c.at));
        listen(0.3);
    }
}

TEST_F(StudioTest, TheBrushSwishesLouderTheFasterTheStroke) {
    tap("StartBtn");
    tap("StartMask");  // the tools follow the finger from here on
    ModelViewAccess::ChangeStage(view(), ModelViewStage::Painting);
    h.step(2);
    const float z = rig()._Brush->transform().position().z;
    press(screen_of({0.0f, 1.5f, z}));
    listen(0.8);
    // The whole of the swish, which a faster stroke also pitches higher.
    constexpr Band kWholeSwish{"the whole swish", 1500, 12000};
    const double held = level(listen(1.0), kWholeSwish);  // the spinning pot's own speed under it
    // The finger swept up and down the pot twice a second, for as long.
    const std::size_t from = now();
    for (int i = 0; i < 60; ++i)
        drag(screen_of({0.0f, 1.5f + 0.6f * std::sin(static_cast<float>(i) * 2.0f * 3.14159f / 30.0f), z}));
    const double swept = level(std::vector<float>(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()), kWholeSwish);
    EXPECT_GT(swept, held + 1.5);
}

TEST_F(StudioTest, TheHumAndTheFrictionAllocateNothingFromFrameToFrame) {
    tap("StartBtn");
    tap("StartMask");
    press(screen_of({0.5f, 1.5f, 0}));
    listen(0.5);
    GameSound::StudioSound& studio = GameSound::StudioSound::Instance();
    heard.reserve(heard.size() + 4 * GameSound::kSampleRate);  // the test's own keeping of the sound
    // The studio's frames and the device's rendering of them, with the clamp frozen on the
    // clay (the rest of the game's frame is not the sound's).
    const std::size_t largest = engine::testing::largest_allocation_during([&] {
        for (int i = 0; i < 120; ++i) {
            studio.Update(1.0f / 60.0f);
            engine::AudioDevice::get().advance(1.0 / 60.0);
        }
    });
    EXPECT_EQ(largest, 0u);
    EXPECT_GT(level(std::vector<float>(heard.end() - 48000, heard.end()), kClayBand), kClay.present)
        << "the friction played meanwhile";
}

std::string sound_button_text() {
    return StudioTest::object("SoundBtn").transform().find("Label")->scene_object().get_component<engine::Text>()->text();
}

std::string kept_setting() {
    std::ifstream file(GameSound::SoundSetting::Path());
    std::string word;
    file >> word;
    return word;
}

TEST_F(StudioTest, TheSoundButtonSilencesTheStudioAndTheChoiceIsKept) {
    listen(0.5);
    EXPECT_EQ(sound_button_text(), "SOUND ON");
    tap("SoundBtn");
    EXPECT_EQ(sound_button_text(), "SOUND OFF");
    EXPECT_EQ(kept_setting(), "off");
    listen(0.8);
    EXPECT_EQ(peak_of(listen(1.0)), 0.0f) << "faded out, and nothing left to mix";
    tap("SoundBtn");
    EXPECT_EQ(sound_button_text(), "SOUND ON");
    EXPECT_EQ(kept_setting(), "on");
    listen(0.8);
    expect(listen(0.5), kHum, Present, "sound on again");
}

TEST_F(StudioTest, AGameInTheBackgroundIsSilentAtOnceAndHumsAgainOnItsReturn) {
    tap("StartBtn");
    tap("StartMask");
    press(screen_of({0.5f, 1.5f, 0}));
    listen(0.5);
    h.pause(true);
    EXPECT_EQ(peak_of(listen(0.5)), 0.0f) << "from the first frame on";
    h.pause(false);
    listen(1.0);
    const std::vector<float> back = listen(1.0);
    expect(back, kHum, Present, "back in the foreground");
    expect(back, kClay, Present, "back in the foreground");
}

// A game started with the sound turned off, as a player left it last time.
struct StudioLeftSilent : StudioTest {
    void SetUp() override {
        std::ofstream(GameSound::SoundSetting::Path()) << "off\n";
        StudioTest::SetUp();
    }
};

TEST_F(StudioLeftSilent, StartsSilentAndSaysSo) {
    EXPECT_EQ(sound_button_text(), "SOUND OFF");
    tap("StartBtn");
    tap("StartMask");
    press(screen_of({0.5f, 1.5f, 0}));
    EXPECT_EQ(peak_of(listen(1.0)), 0.0f) << "neither the hum, the click nor the clay";
}

}  // namespace
