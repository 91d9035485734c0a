/*
 * Makes clips from sound files, bytes in memory or computed samples, and uploads them to OpenAL
 * when a buffer is first asked for. The loaders and the tone maker all end in from_samples, which
 * checks channels, rate and sample count before the constructor runs. A clip holds float samples
 * until buffer() converts them to 16-bit and lets them go; after that the name, frame count,
 * channels and rate stay beside the buffer's id.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/detail/sound_file.h"
#include "engine/audio/detail/vorbis_check.h"
#include "engine/core/errors.h"
#include "engine/math/mathf.h"

namespace engine {

// Takes the size from samples_, as the parameter is already moved from; this relies on samples_
// being declared before frames_. The count is stored because buffer() empties samples_ later.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sample_rate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(samples_.size() / static_cast<std::size_t>(channels)),
      channels_(channels),
      sample_rate_(sample_rate) {}

AudioClip::~AudioClip() {
    // A clip that outlives the device has no context left to delete its buffer in.
    if (buffer_ != 0 && AudioDevice::is_open()) alDeleteBuffers(1, &buffer_);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
    SF_INFO info{};
    detail::SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (file == nullptr)
        throw FormatError("The file \"" + path + "\" is not audio: " + sf_strerror(nullptr));
    std::error_code unknown;
    std::uintmax_t byte_size = std::filesystem::file_size(path, unknown);
    if (unknown) byte_size = 0;
    std::vector<float> samples =
        detail::read_samples(file.get(), info, byte_size, path, kMaxLoadedSamples);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
    // the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return from_samples(std::move(name), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::load_from_memory(std::string name,
                                                       std::span<const std::uint8_t> bytes) {
    if (const auto why = detail::damaged_vorbis_headers(bytes))
        throw FormatError("The file \"" + name + "\" is not audio: " + *why);
    // Declared before the file so that it outlives it: libsndfile hands this address to the
    // callbacks when it reads.
    detail::MemoryFile memory{bytes};
    SF_VIRTUAL_IO io = detail::memory_file_io();
    SF_INFO info{};
    detail::SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (file == nullptr)
        throw FormatError("The file \"" + name + "\" is not audio: " + sf_strerror(nullptr));
    std::vector<float> samples =
        detail::read_samples(file.get(), info, bytes.size(), name, kMaxLoadedSamples);
    return from_samples(std::move(name), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::from_samples(std::string name, std::vector<float> samples,
                                                   int channels, int sample_rate) {
    // Comes first because the remainder below divides by the channel count.
    if (channels < 1 || channels > 2)
        throw ArgumentError("A clip has one or two channels.", "channels");
    if (sample_rate < 1) throw ArgumentError("A clip's sample rate must be positive.", "sample_rate");
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw ArgumentError("The samples are not a whole number of frames.", "samples");
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sample_rate));
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float frequency, float seconds, int sample_rate) {
    auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sample_rate)));
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = 0.25f * std::sin(2.0f * mathf::pi * frequency * static_cast<float>(i) /
                                      static_cast<float>(sample_rate));
    return from_samples(std::move(name), std::move(samples), 1, sample_rate);
}

float AudioClip::length() const {
    return static_cast<float>(frames()) / static_cast<float>(sample_rate_);
}

unsigned AudioClip::buffer() const {
    if (buffer_ != 0) return buffer_;
    // The calls below need a current OpenAL context, which opening the device makes.
    AudioDevice::get();
    // 16-bit PCM: every OpenAL accepts it.
    std::vector<std::int16_t> pcm(samples_.size());
    // Clamping first keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, and -1
    // becomes -32767.
    std::transform(samples_.begin(), samples_.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), sample_rate_);
    // alBufferData has copied the data by now. Swapping with an empty vector frees the memory,
    // where clear() would keep the capacity.
    std::vector<float>().swap(samples_);
    return buffer_;
}

}  // namespace engine
