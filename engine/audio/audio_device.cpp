#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/audio/detail/audio_output.h"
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
    if (g_device == nullptr) {
        g_device = new AudioDevice();
        // Lives with the process, and is closed at its end: OpenAL complains of a device left
        // open. Registered after the device opened, so it runs after the clips made since
        // (static ones included) have let their buffers go.
        std::atexit([] {
            delete g_device;
            g_device = nullptr;
        });
    }
    return *g_device;
}

AudioDevice::AudioDevice() {
    const char* chosen = std::getenv("POTTERY_AUDIO");
    AudioOutput output = g_output;
    if (output == AudioOutput::Automatic && chosen != nullptr && std::string(chosen) == "loopback")
        output = AudioOutput::Loopback;

    const detail::AudioOutputDevice opened = detail::open_audio_output(output, kLoopbackRate);
    device_ = opened.device;
    loopback_ = opened.loopback;
    description_ = opened.description;
    context_ = detail::make_audio_context(opened, kLoopbackRate);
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
    rendered_.resize(static_cast<std::size_t>(frames) * 2);  // grows to the longest frame, then stays
    detail::render_loopback(device_, rendered_.data(), frames);
    for (const auto& [id, listener] : listeners_) listener(rendered_);
}

int AudioDevice::listen(Listener listener) {
    check_thread();
    listeners_.emplace_back(next_listener_, std::move(listener));
    return next_listener_++;
}

void AudioDevice::stop_listening(int id) {
    check_thread();
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
