#include "engine/audio/audio_recording.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>

#include "engine/audio/audio_device.h"
#include "engine/audio/detail/sound_file.h"
#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"

namespace engine {

struct AudioRecording::File {
    std::unique_ptr<FileReplacement> replacement;
    detail::SoundFile sound;
};

namespace {

// "Could not write the file '<path>': <reason>" without the path, which the caller says.
std::string reason_of(const IoError& error, const std::string& path) {
    const std::string prefix = "Could not write the file '" + path + "': ";
    const std::string message = error.what();
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

}  // namespace

AudioRecording::AudioRecording(std::string path) : path_(std::move(path)) {
    AudioDevice& device = AudioDevice::get();
    if (!device.loopback())
        throw InvalidOperationError("Only the loopback device's sound can be recorded; this one plays through " +
                                    device.description() + ".");
    std::unique_ptr<FileReplacement> replacement;
    try {
        // The player's file: a link they made there is followed, as for any file they name.
        replacement = std::make_unique<FileReplacement>(path_);
    } catch (const IoError& error) {
        throw InvalidOperationError("The sound cannot be recorded to " + path_ + ": " + reason_of(error, path_));
    }
    SF_INFO info{};
    info.samplerate = AudioDevice::kLoopbackRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    detail::SoundFile sound(sf_open_fd(replacement->fd(), SFM_WRITE, &info, SF_FALSE));
    if (sound == nullptr)
        throw InvalidOperationError("The sound cannot be recorded to " + path_ + ": " + sf_strerror(nullptr));
    // Past full scale a sample is held there, as a sound card would, not wrapped round.
    sf_command(sound.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    file_ = std::make_unique<File>(File{std::move(replacement), std::move(sound)});
    listener_ = device.listen([this](std::span<const float> stereo) {
        if (failure_) return;
        const auto frames = static_cast<sf_count_t>(stereo.size() / 2);
        errno = 0;
        const sf_count_t written = sf_writef_float(file_->sound.get(), stereo.data(), frames);
        if (written > 0) frames_ += written;
        if (written != frames) {
            // libsndfile keeps only its own code; the system's reason is in errno.
            failure_ = errno != 0 ? std::strerror(errno) : sf_strerror(file_->sound.get());
        }
    });
}

AudioRecording::~AudioRecording() {
    try {
        close();
    } catch (const Error&) {
        // Destroyed without being closed, it says nothing; whoever wanted to know closed it.
    }
}

double AudioRecording::seconds() const { return static_cast<double>(frames_) / AudioDevice::kLoopbackRate; }

void AudioRecording::close() {
    if (!file_) return;
    AudioDevice::get().stop_listening(listener_);
    std::unique_ptr<File> file = std::move(file_);
    // The header's sizes are written as the file is closed.
    errno = 0;
    if (!failure_ && sf_close(file->sound.release()) != 0)
        failure_ = errno != 0 ? std::strerror(errno) : "the file could not be finished";
    if (failure_) throw InvalidOperationError("The sound could not be recorded to " + path_ + ": " + *failure_);
    try {
        file->replacement->commit();
    } catch (const IoError& error) {
        failure_ = reason_of(error, path_);
        throw InvalidOperationError("The sound could not be recorded to " + path_ + ": " + *failure_);
    }
}

}  // namespace engine
