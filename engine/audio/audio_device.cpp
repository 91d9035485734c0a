#include "engine/audio/audio_device.h"

// The loopback functions are declared only when asked for.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace engine {

namespace {

AudioOutput g_output = AudioOutput::Automatic;
AudioDevice* g_device = nullptr;

// The device and its OpenAL context are the main thread's; checked builds refuse another.
void check_thread() {
    check_main_thread("The audio device");
}

}  // namespace

void AudioDevice::configure(AudioOutput output) {
    check_thread();
    if (g_device != nullptr && output != AudioOutput::Automatic &&
        (output == AudioOutput::Loopback) != g_device->loopback())
        throw InvalidOperationError("The audio device is already open with another output.");
    g_output = output;
}

bool AudioDevice::is_open() {
    check_thread();
    return g_device != nullptr;
}

AudioDevice& AudioDevice::get() {
    check_thread();
    if (g_device == nullptr) g_device = new AudioDevice();  // lives with the process
    return *g_device;
}

AudioDevice::AudioDevice() {
    const char* chosen = std::getenv("POTTERY_AUDIO");
    AudioOutput output = g_output;
    if (output == AudioOutput::Automatic && chosen != nullptr && std::string(chosen) == "loopback")
        output = AudioOutput::Loopback;

    if (output != AudioOutput::Loopback) {
        ALCdevice* card = alcOpenDevice(nullptr);
        if (card != nullptr) {
            device_ = card;
            description_ = alcGetString(card, ALC_DEVICE_SPECIFIER);
        } else if (output == AudioOutput::SoundCard) {
            throw InvalidOperationError("No sound card can be opened.");
        }
    }
    if (device_ == nullptr) {
        ALCdevice* loop = alcLoopbackOpenDeviceSOFT(nullptr);
        if (loop == nullptr) throw InvalidOperationError("No audio device can be opened.");
        device_ = loop;
        loopback_ = true;
        description_ = "loopback (rendered in step with the frames)";
    }
    std::vector<ALCint> attributes;
    if (loopback_) {
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                      ALC_FREQUENCY, kLoopbackRate, 0};
    }
    ALCcontext* context = alcCreateContext(static_cast<ALCdevice*>(device_),
                                           attributes.empty() ? nullptr : attributes.data());
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        alcCloseDevice(static_cast<ALCdevice*>(device_));
        throw InvalidOperationError("No audio context can be made.");
    }
    context_ = context;
    Log::info("Audio: {}", description_);
}

AudioDevice::~AudioDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioDevice::advance(double seconds) {
    check_thread();
    if (!loopback_ || seconds <= 0.0) return;
    pending_frames_ += seconds * kLoopbackRate;
    auto frames = static_cast<ALCsizei>(pending_frames_);
    if (frames <= 0) return;
    pending_frames_ -= frames;
    static std::vector<float> scratch;
    scratch.resize(static_cast<std::size_t>(frames) * 2);
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(device_), scratch.data(), frames);
}

}  // namespace engine
