// The game manager starts the social SDK and the analytics SDK with the scene, and the
// social SDK hears of every return to the foreground once it is ready.

#include <gmock/gmock.h>

#include "engine/sdk/sdk.h"
#include "game/pot/game_manager.h"
#include "screen_fixture.h"

namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the lines that start with "FB " in the order they were logged, so a test can compare the
// exact sequence and catch a repeated or an absent line, whatever else was logged between them.
std::vector<std::string> fb_lines(engine::testing::Harness& h) {
    std::vector<std::string> out;
    for (const std::string& line : h.log().texts())
        if (line.starts_with("FB ")) out.push_back(line);
    return out;
}

struct Launch : ::testing::Test {
    engine::testing::Harness h;
    // The behaviour is set before the load because the social SDK starts with the scene; set
    // afterwards, it would come too late for that start.
    void load(sdk::Social::Behaviour behaviour = {}) {
        RenderSystem::get().render_every_frame = false;
        sdk::Social::set_behaviour(behaviour);
        h.load(scenes::register_pottery_scene());
    }
};

TEST_F(Launch, TheSdksStartWithTheSceneAndTheSocialOneActivatesWhenReady) {
    load({.succeeds = true, .frames_late = 3});
    EXPECT_THAT(fb_lines(h), ElementsAre("FB Init Started."));
    EXPECT_EQ(sdk::Analytics::initializations(), 1);
    SceneObject& child = *GameManager::Instance()->FBManager;
    EXPECT_EQ(child.name(), "FBManager");
    EXPECT_EQ(child.transform().parent(), &GameManager::Instance()->transform());

    h.pause(true);
    h.pause(false);
    EXPECT_EQ(sdk::Social::activations(), 0) << "a resume before the SDK is ready sends nothing";
    h.step(3);
    EXPECT_THAT(fb_lines(h), ElementsAre("FB Init Started.", "FB Initialized.", "FB Activated."));
    // The five counts fill the total exactly: 260 + 260 + 2 + 3835 + 3835 = 8192.
    EXPECT_TRUE(h.log().contains("InnerCap: 260 OuterCap: 260 OtherCap: 2 Outer: 3835 Inner: 3835 Total: 8192"));
    EXPECT_EQ(sdk::Social::activations(), 1);

    h.pause(true);
    EXPECT_EQ(sdk::Social::activations(), 1) << "pausing sends nothing";
    h.pause(false);
    EXPECT_EQ(sdk::Social::activations(), 2);
    // The last line comes from the second resume: becoming ready and returning to the foreground
    // log the same text.
    EXPECT_THAT(fb_lines(h), ElementsAre("FB Init Started.", "FB Initialized.", "FB Activated.", "FB Activated."));
}

TEST_F(Launch, AFailedSocialStartSendsNoActivationEver) {
    load({.succeeds = false, .frames_late = 1});
    // Five frames go well past the one-frame delay, so the resume below comes after the failed
    // answer and not merely before it.
    h.step(5);
    h.pause(true);
    h.pause(false);
    EXPECT_THAT(fb_lines(h), ElementsAre("FB Init Started."));
    EXPECT_EQ(sdk::Social::activations(), 0);
}

TEST_F(Launch, EveryLoadStartsTheSdksAgainAndAnAnswerForAGoneManagerIsDropped) {
    load({.succeeds = true, .frames_late = 5});
    Scenes::load(scenes::kPotteryScene);
    // One frame is fewer than the answer's five, so the first start is still waiting when its
    // manager goes.
    h.step(1);  // the first manager goes before its answer comes
    // Ten frames outlast both delays; an answer wrongly delivered to the first manager would show
    // as a second "FB Initialized." line.
    h.step(10);
    EXPECT_THAT(fb_lines(h), ElementsAre("FB Init Started.", "FB Init Started.", "FB Initialized.", "FB Activated."));
    EXPECT_EQ(sdk::Analytics::initializations(), 2);
    EXPECT_EQ(sdk::Social::activations(), 1);
    EXPECT_THAT(h.errors(), IsEmpty());
}

}  // namespace
