// Clips and sources on OpenAL's loopback device, which the engine renders in step with the
// frames: a source plays for its clip's length of engine time, whatever the machine. Clips
// from files hold what the data holds, whatever the header claims, and damaged files raise
// FormatError naming the file.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/detail/sound_file.h"
#include "engine/core/errors.h"
#include "engine/core/main_thread.h"
#include "engine/testing/allocation_watch.h"
#include "engine/testing/harness.h"
#include "engine/testing/other_threads.h"
#include "tests/fuzz/audio_files.h"

namespace {

using namespace engine;
using audio_files::cut_ogg;
using audio_files::flac_claiming;
using audio_files::kFlacFrames;
using audio_files::tone_file;
using engine::testing::largest_allocation_during;

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
// More than these small files' samples, far less than any header here claims.
constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// SetUp chooses the loopback output before the test's body asks for the device. The harness, being
// a member, is already made by then; it steps the frames and provides the data folder.
class Audio : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::configure(AudioOutput::Loopback); }
    engine::testing::Harness h_;
};

TEST_F(Audio, ClipsKnowTheirLengthAndRefuseBadSamples) {
    // The samples of both channels are counted together: 88200 of them are 44100 stereo frames,
    // which last 2 s at 22050 a second.
    auto clip = AudioClip::from_samples("beep", std::vector<float>(44100 * 2, 0.0f), 2, 22050);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_FLOAT_EQ(AudioClip::tone("a", 440, 0.5f)->length(), 0.5f);
    // Three samples do not make whole stereo frames. The two cases after it show that zero
    // channels or a zero rate is refused even when there are no samples at all.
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
    // 4000 frames at 8000 a second give the 0.5 s expected of the loaded clip.
    std::vector<float> samples(4000, 0.5f);
    sf_writef_float(out, samples.data(), 4000);
    // Closing completes the file's header and writes out what is buffered, so it has to come
    // before the load.
    sf_close(out);

    auto clip = AudioClip::load(wav);
    EXPECT_EQ(clip->name(), "tone.wav");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->sample_rate(), 8000);

    std::string text = (dir / "notes.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before it is loaded.
    std::ofstream(text) << "not a sound";
    try {
        AudioClip::load(text);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("notes.txt\" is not audio"), std::string::npos)
            << e.what();
    }
    // A missing file raises the same type of error as one that is not audio.
    EXPECT_THROW(AudioClip::load((dir / "missing.ogg").string()), FormatError);
}

TEST_F(Audio, AClipHoldsWhatTheDataHoldsWhateverItsHeaderClaims) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::size_t frames;
        int channels;
        int sample_rate;
    };
    // 2^36 - 1 is the largest count that fits the 36 bits a FLAC header has for it. Each of the
    // three false claims must come out as the kFlacFrames frames that are really there.
    const Case cases[] = {
        {"tone.wav", tone_file(kWav, 1, 8000, 4000), 4000, 1, 8000},
        {"tone.flac", tone_file(kFlac, 2, 22050, 5000), 5000, 2, 22050},
        {"tone.ogg", tone_file(kOgg, 1, 8000, 8000), 8000, 1, 8000},
        {"silence.wav", tone_file(kWav, 2, 8000, 0), 0, 2, 8000},
        {"claims 4e8 frames.flac", flac_claiming(400'000'000), kFlacFrames, 1, 8000},
        {"claims 2e9 frames.flac", flac_claiming(2'000'000'000), kFlacFrames, 1, 8000},
        {"claims 2^36 - 1 frames.flac", flac_claiming((std::uint64_t{1} << 36) - 1), kFlacFrames, 1,
         8000},
    };
    for (const Case& c : cases) {
        // Declared outside the measured call so that the clip is still there for the checks after
        // it.
        std::shared_ptr<AudioClip> clip;
        // Measures the largest single allocation. Room for 400,000,000 mono frames would take 1.6
        // GB as floats, so trusting the header even once goes far over the megabyte allowed.
        std::size_t largest =
            largest_allocation_during([&] { clip = AudioClip::load_from_memory(c.name, c.bytes); });
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frames(), c.frames) << c.name;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_EQ(clip->sample_rate(), c.sample_rate) << c.name;
        EXPECT_LT(largest, kMegabyte) << c.name << ": memory for frames that are not there";
    }

    // Cut short, an Ogg file no longer knows its length: the clip is the pages before the cut.
    auto cut = AudioClip::load_from_memory("cut.ogg", cut_ogg(80000, 1000));
    // Bounds, not an exact count: the clip must keep a good part of the sound, yet less than the
    // whole.
    EXPECT_GT(cut->frames(), 8000u);
    EXPECT_LT(cut->frames(), 80000u);
}

TEST_F(Audio, AClipHoldsTheSameFromAFileAndFromItsBytes) {
    std::vector<std::uint8_t> bytes = flac_claiming(2'000'000'000);
    std::string path = (std::filesystem::path(h_.data_path()) / "claims.flac").string();
    // The temporary stream closes when the statement ends, so the load below finds all the bytes.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::shared_ptr<AudioClip> from_file;
    // Loading by path has to keep to the same memory limit as loading from bytes, so a false
    // header must not be believed on this way in either.
    EXPECT_LT(largest_allocation_during([&] { from_file = AudioClip::load(path); }), kMegabyte);
    auto from_memory = AudioClip::load_from_memory("claims.flac", bytes);
    EXPECT_EQ(from_file->name(), "claims.flac");
    EXPECT_EQ(from_file->frames(), kFlacFrames);
    EXPECT_EQ(from_file->frames(), from_memory->frames());
}

TEST_F(Audio, DamagedOrUnfitFilesRaiseFormatErrorNamingTheFile) {
    const std::string junk = "not a sound";
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string message;  // the start of it, where libsndfile says the rest
    };
    // Three kinds of refusal are covered: data that does not open as audio, an Ogg file cut so
    // short that no sound is left, and sound with more channels than a clip takes. The last is
    // tried in two formats.
    const Case cases[] = {
        {"notes.txt", {junk.begin(), junk.end()}, "The file \"notes.txt\" is not audio: "},
        {"nothing.wav", {}, "The file \"nothing.wav\" is not audio: "},
        {"half a header.flac",
         [] {
             auto b = flac_claiming(100);
             // A FLAC file begins with a 4 byte marker, a 4 byte block header and 34 bytes of
             // stream details, 42 in all, so 30 bytes end in the middle of the details.
             b.resize(30);
             return b;
         }(),
         "The file \"half a header.flac\" is not audio: "},
        {"cut.ogg", cut_ogg(8000, 100), "The file \"cut.ogg\" holds no sound that can be read."},
        {"surround.wav", tone_file(kWav, 3, 8000, 100),
         "The file \"surround.wav\" has 3 channels; a clip has one or two."},
        {"surround.flac", tone_file(kFlac, 6, 8000, 100),
         "The file \"surround.flac\" has 6 channels; a clip has one or two."},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::load_from_memory(c.name, c.bytes);
            // Notes the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FormatError& e) {
            // Only the expected opening is compared, because libsndfile's own wording follows it
            // in some cases.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        } catch (const std::exception& e) {
            // An error of another type is reported under the file's name, where otherwise it would
            // end the test and hide the cases after it.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

// The limit, tried on a small one: a clip of exactly the most samples loads, one more does
// not, and a stereo frame counts two.
TEST(SoundFile, SamplesUpToTheLimitAreReadAndOneMoreIsRefused) {
    for (int channels : {1, 2}) {
        std::vector<std::uint8_t> bytes = tone_file(kFlac, channels, 8000, 3200);
        // 3200 frames are 3200 samples in mono and 6400 in stereo, so a limit that counted frames
        // would be caught in the second round.
        const std::size_t samples = 3200 * static_cast<std::size_t>(channels);
        for (std::size_t limit : {samples, samples + 1, samples - 1}) {
            // Made anew for each limit, because reading moves the position in the file. It is
            // declared before the SoundFile and so outlives it, as libsndfile keeps reading
            // through the pointer it was given.
            detail::MemoryFile memory{bytes};
            SF_VIRTUAL_IO io = detail::memory_file_io();
            SF_INFO info{};
            detail::SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
            ASSERT_NE(file, nullptr);
            // The exact limit and one above it must both yield all samples; only the limit one
            // below falls through to the refusal.
            if (limit >= samples) {
                EXPECT_EQ(
                    detail::read_samples(file.get(), info, bytes.size(), "long.flac", limit).size(),
                    samples);
                continue;
            }
            try {
                detail::read_samples(file.get(), info, bytes.size(), "long.flac", limit);
                ADD_FAILURE() << channels << " channels read past the limit";
            } catch (const FormatError& e) {
                EXPECT_EQ(std::string(e.what()), "The file \"long.flac\" holds more than " +
                                                     std::to_string(limit) +
                                                     " samples, more than a clip holds.");
            }
        }
    }
}

TEST_F(Audio, AOneShotPlaysForItsLengthOfEngineTimeAndALoopGoesOn) {
    auto& object = SceneObject::create("speaker");
    auto& once = object.add_component<AudioSource>();
    // Half a second at 44100 frames a second makes the 22050 frames checked at the end.
    auto blip = AudioClip::tone("blip", 440, 0.5f);
    once.set_clip(blip);
    auto& looped = object.add_component<AudioSource>();
    looped.set_clip(AudioClip::tone("hum", 110, 0.25f));
    looped.set_loop(true);
    once.play();
    looped.play();
    EXPECT_TRUE(once.is_playing());
    h_.step(27);  // 0.45 s
    EXPECT_TRUE(once.is_playing());
    // A frame is 1/60 s, about 0.017, so the tolerance allows the source to be roughly one frame
    // off.
    EXPECT_NEAR(once.time(), 0.45f, 0.02f);
    h_.step(6);  // 0.55 s
    EXPECT_FALSE(once.is_playing());
    // At 0.55 s the 0.25 s clip is in its third round.
    EXPECT_TRUE(looped.is_playing()) << "a looping clip goes round";
    // Its samples went to OpenAL with the buffer; the clip's length stays.
    EXPECT_EQ(blip->frames(), 22050u);
    EXPECT_FLOAT_EQ(blip->length(), 0.5f);
}

TEST_F(Audio, PauseHoldsThePlaceAndPlayGoesOnFromIt) {
    auto& source = SceneObject::create("speaker").add_component<AudioSource>();
    source.set_clip(AudioClip::tone("tune", 330, 1.0f));
    source.play();
    // 30 frames are 0.5 s, which puts the pause in the middle of the one second clip.
    h_.step(30);
    source.pause();
    EXPECT_TRUE(source.is_paused());
    float at = source.time();
    // A whole second passes during the pause, enough to run past the clip's end if its time were
    // still moving.
    h_.step(60);
    EXPECT_FLOAT_EQ(source.time(), at);
    source.play();
    EXPECT_TRUE(source.is_playing());
    // 24 more frames bring the played time to 0.9 s, which fits only if the pause did not count.
    // The 12 after them make 1.1 s and pass the end.
    h_.step(24);  // 0.1 s short of the end
    EXPECT_TRUE(source.is_playing());
    h_.step(12);
    EXPECT_FALSE(source.is_playing());
    source.play();
    // Stopping, unlike pausing, gives up the place: the time goes back to 0.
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
    // Changing the clip stops the source and does not start the new one. The volume belongs to the
    // source and therefore stays.
    source.set_clip(AudioClip::tone("second", 220, 2.0f));
    EXPECT_FALSE(source.is_playing());
    EXPECT_FLOAT_EQ(source.volume(), 0.25f);
    source.play();
    // The reference is dead from here on. The frames after it run the engine without the
    // component, whose sound was still playing when it was destroyed.
    destroy_immediate(source);
    h_.step(2);  // nothing plays on a released source
}

TEST_F(Audio, TheDeviceRefusesOtherThreads) {
    // Without the checks the calls would really run on the other threads, so there is nothing to
    // test in such a build.
    if (!kMainThreadChecks) GTEST_SKIP() << "thread checks are compiled out (NDEBUG)";
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The device for `advance` is fetched here, on the main thread, while the table is built. Its
    // case thus tries the refusal of advance itself, not that of get().
    const Case cases[] = {
        {"open", [] { AudioDevice::get(); }},
        {"ask", [] { (void)AudioDevice::is_open(); }},
        {"configure", [] { AudioDevice::configure(AudioOutput::Loopback); }},
        {"advance", [device = &AudioDevice::get()] { device->advance(0.1); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::testing::refusals_on_other_threads(16, c.call), 16) << c.what;
    // The refused calls, configure among them, must leave the open device as it was.
    EXPECT_TRUE(AudioDevice::get().loopback());
}

// Where no sound card answers, the game says so in one line and plays silent; the sound
// libraries' own complaints (a line for every backend tried) never reach the player.
TEST(AudioDevice, WithoutASoundCardOneLineSaysSoAndTheGamePlaysSilent) {
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    // A child process takes the changed error output, environment and audio device, so none of
    // them reaches the other tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child cannot report through the test framework, so its exit status speaks for it: 0 for
    // the silent loopback, 3 for a device already open, 4 for a real sound card.
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::unsetenv("ALSOFT_DRIVERS");
        // An open device copied from the parent would make the choice of output below meaningless,
        // so the child asks first.
        if (AudioDevice::is_open()) ::_exit(3);
        AudioDevice::configure(AudioOutput::Automatic);
        ::_exit(AudioDevice::get().loopback() ? 0 : 4);
    }
    ::close(err[1]);
    std::string said;
    char buffer[4096];
    // Reads to the end of the stream before waiting for the child: one that filled the pipe with
    // nobody reading would block and never exit.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Both skips come before the checks of the text, which hold only where the child really found
    // no sound card.
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the device was open before the test";
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.find("AL lib"), std::string::npos) << said;
    EXPECT_NE(said.find("No sound device was found: the game plays silent"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "that line and the device's:\n" << said;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header is not installed with the compiler here).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap in use, as the allocator counts it (the sanitizer's own under ASan).
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    return static_cast<std::size_t>(mallinfo().uordblks);  // its C library has no mallinfo2
#else
    // mallinfo2 counts in size_t, where the older mallinfo has int fields that overflow on a large
    // heap.
    return mallinfo2().uordblks;
#endif
}

// An Ogg Vorbis stream whose headers are damaged or cut short is refused before libsndfile
// sees it: libsndfile, refusing it itself, kept 5.8 KB of libvorbis's state each time, and
// a long run of such inputs (a fuzzer's) grew without end.
TEST(AudioClipOgg, DamagedHeadersAreRefusedAndCostNothingThatStays) {
    const std::vector<std::uint8_t> good = tone_file(kOgg, 1, 48000, 4800);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> flipped = good;
    // XOR with a value other than zero changes the byte whatever it was. An Ogg page carries a
    // checksum, so one changed byte is enough to tell that it is damaged.
    flipped[70] ^= 0x5a;
    const Case cases[] = {
        {"a byte of the comment header changed", flipped},
        {"cut in the comment header", {good.begin(), good.begin() + 70}},
        {"cut in the setup header", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message is compared in full, which shows that the refusal comes from the check of
        // the headers and not from libsndfile with its own wording.
        auto load = [&] {
            try {
                AudioClip::load_from_memory("damaged.ogg", c.bytes);
                ADD_FAILURE() << "it loaded";
            } catch (const FormatError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "The file \"damaged.ogg\" is not audio: its Ogg Vorbis headers are damaged or cut short");
            }
        };
        load();  // whatever is made once and kept, made
        const std::size_t before = heap_in_use();
        for (int i = 0; i < 200; ++i) load();
        // The allowance is about 327 bytes for each of the 200 refusals. At 5.8 KB kept each time
        // the heap would grow by more than 1100 KB, far past the 64 KB, while small changes in the
        // allocator's own use still pass.
        EXPECT_LT(heap_in_use(), before + 64 * 1024) << "200 refusals kept " << heap_in_use() - before << " bytes";
    }
    EXPECT_EQ(AudioClip::load_from_memory("good.ogg", good)->frames(), 4800u) << "a whole stream still loads";
}

}  // namespace
