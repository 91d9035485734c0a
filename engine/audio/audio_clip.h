#pragma once

// AudioClip: a sound, loaded from a WAV, OGG or FLAC file (libsndfile) or made from samples
// in code. Clips are shared by the sources that play them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The most samples (frames times channels) a loaded clip holds: a quarter of a GiB as
    // floats, over twelve minutes of 44.1 kHz stereo.
    static constexpr std::size_t kMaxLoadedSamples = std::size_t{1} << 26;

    // A clip named after the file. The clip is what the data holds up to its end (or up to
    // damage in it), whatever length the file's header claims. FormatError naming the file
    // for one that is not audio (or cannot be read), has more than two channels, holds more
    // than kMaxLoadedSamples, or claims sound of which not a frame can be read.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    // The same from a file's bytes; `name` names the clip, and the file in messages.
    static std::shared_ptr<AudioClip> load_from_memory(std::string name,
                                                       std::span<const std::uint8_t> bytes);
    // Interleaved samples in [-1, 1]; ArgumentError for no channels, a rate of 0, or a
    // sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> from_samples(std::string name, std::vector<float> samples,
                                                   int channels, int sample_rate);
    // A sine tone, for tests and placeholders.
    static std::shared_ptr<AudioClip> tone(std::string name, float frequency, float seconds,
                                           int sample_rate = 44100);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    std::size_t frames() const { return frames_; }
    // Its length in seconds.
    float length() const;

    // The OpenAL buffer, made on first use; the clip's own samples go then, OpenAL keeping
    // the only copy it plays from.
    unsigned buffer() const;

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sample_rate);

    std::string name_;
    mutable std::vector<float> samples_;
    std::size_t frames_;
    int channels_;
    int sample_rate_;
    mutable unsigned buffer_ = 0;
};

}  // namespace engine
