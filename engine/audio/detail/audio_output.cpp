#include "engine/audio/detail/audio_output.h"

// The loopback functions are declared only when asked for.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine::detail {

namespace {

// Standard error sent nowhere while it lives. Looking for a sound card where there is none,
// the sound libraries print a line for every backend they try (nine on a machine without
// one), which says nothing to a player; the game says once what it found instead.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

AudioOutputDevice open_audio_output(AudioOutput wanted, int) {
    // The loopback device needs none of OpenAL's backends; left to itself, OpenAL would start
    // them all on its first call, connecting to a sound server that may not be there (and that,
    // under a file size limit, complains on stderr). A choice made in the environment stands.
    if (wanted == AudioOutput::Loopback) setenv("ALSOFT_DRIVERS", "null", 0);
    AudioOutputDevice output;
    if (wanted != AudioOutput::Loopback) {
        ALCdevice* card = nullptr;
        {
            const QuietStandardError quiet;
            card = alcOpenDevice(nullptr);
        }
        if (card != nullptr) {
            output.device = card;
            output.description = alcGetString(card, ALC_DEVICE_SPECIFIER);
            return output;
        }
        if (wanted == AudioOutput::SoundCard) throw InvalidOperationError("No sound card can be opened.");
        Log::warning("No sound device was found: the game plays silent");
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
