#include "engine/audio/detail/audio_output.h"

// The loopback functions are declared only when asked for.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <cstdlib>

#include "engine/core/errors.h"

namespace engine::detail {

AudioOutputDevice open_audio_output(AudioOutput wanted, int) {
    // The loopback device needs none of OpenAL's backends; left to itself, OpenAL would start
    // them all on its first call, connecting to a sound server that may not be there (and that,
    // under a file size limit, complains on stderr). A choice made in the environment stands.
    if (wanted == AudioOutput::Loopback) setenv("ALSOFT_DRIVERS", "null", 0);
    AudioOutputDevice output;
    if (wanted != AudioOutput::Loopback) {
        if (ALCdevice* card = alcOpenDevice(nullptr)) {
            output.device = card;
            output.description = alcGetString(card, ALC_DEVICE_SPECIFIER);
            return output;
        }
        if (wanted == AudioOutput::SoundCard) throw InvalidOperationError("No sound card can be opened.");
    }
    ALCdevice* loop = alcLoopbackOpenDeviceSOFT(nullptr);
    if (loop == nullptr) throw InvalidOperationError("No audio device can be opened.");
    output.device = loop;
    output.loopback = true;
    output.description = "loopback (rendered in step with the frames)";
    return output;
}

void* make_audio_context(const AudioOutputDevice& output, int loopback_rate) {
    // No limiter and no HRTF: the game keeps its mix under full scale itself and places no
    // sound in space. No effect sends either: the game uses no effects, and OpenAL sets aside
    // room for the sends of every voice it may play.
    const ALCint loopback_attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                          ALC_FREQUENCY, loopback_rate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                          ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    const ALCint card_attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    auto* device = static_cast<ALCdevice*>(output.device);
    ALCcontext* context = alcCreateContext(device, output.loopback ? loopback_attributes : card_attributes);
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        alcCloseDevice(device);
        throw InvalidOperationError("No audio context can be made.");
    }
    return context;
}

void render_loopback(void* device, float* out, int frames) {
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(device), out, frames);
}

}  // namespace engine::detail
