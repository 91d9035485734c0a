#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/detail/audio_output.h"
#include "engine/core/errors.h"

// The browser's audio. Browsers hold a page's sound back until the player first touches,
// clicks or types; emscripten's OpenAL resumes its audio context on that first gesture.

namespace engine::detail {

AudioOutputDevice open_audio_output(AudioOutput wanted, int) {
    if (wanted == AudioOutput::Loopback)
        throw InvalidOperationError("The browser's audio has no loopback device.");
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) throw InvalidOperationError("No audio device can be opened.");
    AudioOutputDevice output;
    output.device = device;
    output.description = "the browser's audio";
    return output;
}

void* make_audio_context(const AudioOutputDevice& output, int) {
    auto* device = static_cast<ALCdevice*>(output.device);
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        alcCloseDevice(device);
        throw InvalidOperationError("No audio context can be made.");
    }
    return context;
}

void render_loopback(void*, float*, int) {}

}  // namespace engine::detail
