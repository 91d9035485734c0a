#include "engine/audio/audio_recording.h"

#include <sndfile.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/detail/sound_file.h"
#include "engine/core/errors.h"

namespace engine {

struct AudioRecording::File {
    detail::SoundFile sound;
};

AudioRecording::AudioRecording(std::string path) : path_(std::move(path)) {
    AudioDevice& device = AudioDevice::get();
    if (!device.loopback())
        throw InvalidOperationError("Only the loopback device's sound can be recorded; this one plays through " +
                                    device.description() + ".");
    SF_INFO info{};
    info.samplerate = AudioDevice::kLoopbackRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    detail::SoundFile sound(sf_open(path_.c_str(), SFM_WRITE, &info));
    if (sound == nullptr)
        throw InvalidOperationError("The sound cannot be recorded to " + path_ + ": " + sf_strerror(nullptr));
    // Past full scale a sample is held there, as a sound card would, not wrapped round.
    sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    file_ = std::make_unique<File>(File{std::move(sound)});
    listener_ = device.listen([this](std::span<const float> stereo) {
        const auto frames = static_cast<sf_count_t>(stereo.size() / 2);
        sf_writef_float(file_->sound.get(), stereo.data(), frames);
        frames_ += frames;
    });
}

AudioRecording::~AudioRecording() { close(); }

double AudioRecording::seconds() const { return static_cast<double>(frames_) / AudioDevice::kLoopbackRate; }

void AudioRecording::close() {
    if (!file_) return;
    AudioDevice::get().stop_listening(listener_);
    file_.reset();
}

}  // namespace engine
