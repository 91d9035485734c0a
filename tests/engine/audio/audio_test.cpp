// Clips and sources on OpenAL's loopback device, which the engine renders in step with the
// frames: a source plays for its clip's length of engine time, whatever the machine.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/main_thread.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"

namespace {

using namespace engine;

class Audio : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::configure(AudioOutput::Loopback); }
    engine::testing::Harness h_;
};

TEST_F(Audio, ClipsKnowTheirLengthAndRefuseBadSamples) {
    auto clip = AudioClip::from_samples("beep", std::vector<float>(44100 * 2, 0.0f), 2, 22050);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_FLOAT_EQ(AudioClip::tone("a", 440, 0.5f)->length(), 0.5f);
    EXPECT_THROW(AudioClip::from_samples("odd", std::vector<float>(3), 2, 44100), ArgumentError);
    EXPECT_THROW(AudioClip::from_samples("none", {}, 0, 44100), ArgumentError);
    EXPECT_THROW(AudioClip::from_samples("slow", {}, 1, 0), ArgumentError);
}

TEST_F(Audio, ClipsLoadFromSoundFilesAndRefuseOtherFiles) {
    auto dir = std::filesystem::path(h_.data_path());
    std::string wav = (dir / "tone.wav").string();
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> samples(4000, 0.5f);
    sf_writef_float(out, samples.data(), 4000);
    sf_close(out);

    auto clip = AudioClip::load(wav);
    EXPECT_EQ(clip->name(), "tone.wav");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->sample_rate(), 8000);

    std::string text = (dir / "notes.txt").string();
    std::ofstream(text) << "not a sound";
    try {
        AudioClip::load(text);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("notes.txt\" is not audio"), std::string::npos) << e.what();
    }
    EXPECT_THROW(AudioClip::load((dir / "missing.ogg").string()), FormatError);
}

TEST_F(Audio, AOneShotPlaysForItsLengthOfEngineTimeAndALoopGoesOn) {
    auto& object = SceneObject::create("speaker");
    auto& once = object.add_component<AudioSource>();
    once.set_clip(AudioClip::tone("blip", 440, 0.5f));
    auto& looped = object.add_component<AudioSource>();
    looped.set_clip(AudioClip::tone("hum", 110, 0.25f));
    looped.set_loop(true);
    once.play();
    looped.play();
    EXPECT_TRUE(once.is_playing());
    h_.step(27);  // 0.45 s
    EXPECT_TRUE(once.is_playing());
    EXPECT_NEAR(once.time(), 0.45f, 0.02f);
    h_.step(6);  // 0.55 s
    EXPECT_FALSE(once.is_playing());
    EXPECT_TRUE(looped.is_playing()) << "a looping clip goes round";
}

TEST_F(Audio, PauseHoldsThePlaceAndPlayGoesOnFromIt) {
    auto& source = SceneObject::create("speaker").add_component<AudioSource>();
    source.set_clip(AudioClip::tone("tune", 330, 1.0f));
    source.play();
    h_.step(30);
    source.pause();
    EXPECT_TRUE(source.is_paused());
    float at = source.time();
    h_.step(60);
    EXPECT_FLOAT_EQ(source.time(), at);
    source.play();
    EXPECT_TRUE(source.is_playing());
    h_.step(24);  // 0.1 s short of the end
    EXPECT_TRUE(source.is_playing());
    h_.step(12);
    EXPECT_FALSE(source.is_playing());
    source.play();
    source.stop();
    EXPECT_FALSE(source.is_playing());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(Audio, ANewClipStopsTheOldOneAndDestructionReleasesTheSource) {
    auto& object = SceneObject::create("speaker");
    auto& source = object.add_component<AudioSource>();
    source.set_clip(AudioClip::tone("first", 440, 2.0f));
    source.set_volume(0.25f);
    source.play();
    source.set_clip(AudioClip::tone("second", 220, 2.0f));
    EXPECT_FALSE(source.is_playing());
    EXPECT_FLOAT_EQ(source.volume(), 0.25f);
    source.play();
    destroy_immediate(source);
    h_.step(2);  // nothing plays on a released source
}

TEST_F(Audio, TheDeviceRefusesOtherThreads) {
    if (!kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"open", [] { AudioDevice::get(); }},
        {"ask", [] { (void)AudioDevice::is_open(); }},
        {"configure", [] { AudioDevice::configure(AudioOutput::Loopback); }},
        {"advance", [device = &AudioDevice::get()] { device->advance(0.1); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::testing::refusals_on_other_threads(16, c.call), 16) << c.what;
    EXPECT_TRUE(AudioDevice::get().loopback());
}

}  // namespace
