// The audio manager on the real engine with no sound card: OpenAL's loopback device plays
// in step with the frames, so clip lengths are engine time.

#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "framework/services/audio_manager.h"

namespace {

using engine::AudioClip;
using GameUtils::AudioManager;

class AudioManagerTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the harness and the tones already exist when the
    // loopback output is chosen, but before the test body first asks for the manager.
    void SetUp() override { engine::AudioDevice::configure(engine::AudioOutput::Loopback); }
    engine::testing::Harness h_;
    // Two seconds are 120 harness steps of 1/60 s, which the step counts in the tests rely on.
    std::shared_ptr<AudioClip> two_seconds_ = AudioClip::tone("effect", 440, 2.0f);
    std::shared_ptr<AudioClip> song_ = AudioClip::tone("song", 220, 3.0f);
    std::shared_ptr<AudioClip> other_song_ = AudioClip::tone("other", 330, 3.0f);
};

TEST_F(AudioManagerTest, OneManagerOnOneObjectThatSurvivesAReload) {
    h_.load([](engine::Scene& scene) { scene.create_object("Screen"); });
    AudioManager& manager = AudioManager::Instance();
    EXPECT_EQ(&AudioManager::Instance(), &manager);
    engine::SceneObject* object = engine::SceneObject::find("AudioSource");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_components<engine::AudioSource>().size(), 1u) << "the music source";
    manager.PlayMusic(song_);

    // The manager's object has to live through the reload and keep its track playing; the step
    // lets a frame pass before that is checked.
    engine::Scenes::load(engine::Scenes::active_name());
    h_.step();
    EXPECT_EQ(&AudioManager::Instance(), &manager) << "the reload left it alone";
    EXPECT_TRUE(manager.IsPlayingMusic(song_));

    engine::destroy_immediate(*object);
    EXPECT_NE(&AudioManager::Instance(), &manager) << "a destroyed manager is made anew";
    EXPECT_FLOAT_EQ(AudioManager::Instance().MusicVolume(), 1.0f);
}

TEST_F(AudioManagerTest, PlayMusicReplacesTheTrackAndMusicOnGatesOnlyTheStart) {
    AudioManager& manager = AudioManager::Instance();
    manager.PlayMusic(song_);
    // One second into the first track, so a time near zero afterwards shows that the second began
    // at its start and did not take over the old position.
    h_.step(60);
    manager.PlayMusic(other_song_);
    EXPECT_TRUE(manager.IsPlayingMusic(other_song_));
    EXPECT_FALSE(manager.IsPlayingMusic(song_)) << "another clip is not the one playing";
    EXPECT_NEAR(manager.MusicSource()->time(), 0.0f, 1e-3f) << "from the beginning";

    manager.MusicOn = false;
    manager.PlayMusic(song_);
    EXPECT_EQ(manager.MusicSource()->clip(), song_) << "loaded";
    EXPECT_FALSE(manager.IsPlayingMusic(song_)) << "but not started";
    // Replaying obeys the flag as well: with music off the loaded clip stays silent, and the same
    // call starts it once MusicOn is true.
    manager.RepalyMusic();
    EXPECT_FALSE(manager.MusicSource()->is_playing());
    manager.MusicOn = true;
    manager.RepalyMusic();
    EXPECT_TRUE(manager.IsPlayingMusic(song_));
    manager.PauseMusic();
    EXPECT_FALSE(manager.IsPlayingMusic(song_));
}

TEST_F(AudioManagerTest, VolumesReachLiveSourcesOnlyWhenTheyChange) {
    AudioManager& manager = AudioManager::Instance();
    // Setting the source directly makes a skipped update visible: the manager still holds 1.0, so
    // asking for 1.0 leaves the 0.3 in place.
    manager.MusicSource()->set_volume(0.3f);
    manager.SetMusicVolume(1.0f);  // the value it had: nothing happens
    EXPECT_FLOAT_EQ(manager.MusicSource()->volume(), 0.3f);
    manager.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(manager.MusicSource()->volume(), 0.5f);

    auto early = manager.PlayEffect(two_seconds_, true);
    manager.SetEffectVolume(0.25f);
    EXPECT_FLOAT_EQ(early->volume(), 0.25f);
    auto later = manager.PlayEffect(two_seconds_);
    EXPECT_FLOAT_EQ(later->volume(), 0.25f);
}

TEST_F(AudioManagerTest, AOneShotEffectGoesAfterItsClipAndALoopStays) {
    AudioManager& manager = AudioManager::Instance();
    auto once = manager.PlayEffect(two_seconds_);
    auto loop = manager.PlayEffect(AudioClip::tone("loop", 110, 0.5f), true);
    EXPECT_TRUE(manager.IsPlayingEffect(two_seconds_));
    h_.step(30);
    manager.PauseAllEffects();  // pausing does not extend the time
    // 30 + 89 frames are 119, one short of the clip's 120; the two steps after that reach 121 and
    // the source goes. The loop's clip lasts only half a second, yet its source remains
    // throughout.
    h_.step(89);                // 1.98 s
    EXPECT_EQ(manager.EffectSources().size(), 2u);
    h_.step(2);
    EXPECT_EQ(manager.EffectSources().size(), 1u);
    EXPECT_FALSE(once) << "its source is gone too";
    EXPECT_TRUE(loop);
    manager.ReplayAllEffects();
    EXPECT_TRUE(loop->is_playing());
}

TEST_F(AudioManagerTest, WithEffectsOffASilentSourceStillComesAndGoes) {
    AudioManager& manager = AudioManager::Instance();
    manager.EffectOn = false;
    auto silent = manager.PlayEffect(two_seconds_);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->is_playing());
    EXPECT_EQ(manager.EffectSources().size(), 1u);
    // A replay does not start the source while EffectOn is false, and it is still removed after
    // the clip's length, though it never sounded.
    manager.ReplayAllEffects();
    EXPECT_FALSE(silent->is_playing());
    h_.step(121);
    EXPECT_TRUE(manager.EffectSources().empty());
}

TEST_F(AudioManagerTest, StoppingEffects) {
    AudioManager& manager = AudioManager::Instance();
    auto first = manager.PlayEffect(two_seconds_);
    // The removal waits for a later frame, so the source is still listed and playing right after
    // the call; StopAllEffects, further down, empties the list at once.
    manager.StopEffect(first);
    EXPECT_EQ(manager.EffectSources().size(), 1u) << "removed on a later frame";
    EXPECT_TRUE(manager.IsPlayingEffect(two_seconds_)) << "and not stopped first";
    h_.step();
    EXPECT_TRUE(manager.EffectSources().empty());

    manager.PlayEffect(two_seconds_);
    manager.PlayEffect(two_seconds_, true);
    manager.StopAllEffects();
    EXPECT_TRUE(manager.EffectSources().empty());
    EXPECT_FALSE(manager.IsPlayingEffect(two_seconds_));
    // 150 frames are 2.5 s, past the point where the two-second timer runs out.
    h_.step(150);  // the one-shot's timer finds nothing left to remove
    EXPECT_THROW(manager.PlayEffect(nullptr), engine::ArgumentAbsentError);
}

}  // namespace
