// AudioClip::load_from_memory on any bytes (libsndfile guesses the format from them).
// FormatError is its one way to refuse; anything else it raises ends the run. A clip that
// loads has one or two channels, a sample rate and at most kMaxLoadedSamples samples.
// Whatever length a header claims, a clip costs what its data holds: the run's memory
// limit fails an input that makes the loader allocate for frames that are not there.

#include <cstdlib>
#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<engine::AudioClip> clip;
    try {
        clip = engine::AudioClip::load_from_memory("fuzz", std::span(data, size));
    } catch (const engine::FormatError&) {
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 2 || clip->sample_rate() < 1 ||
        clip->frames() * static_cast<std::size_t>(clip->channels()) >
            engine::AudioClip::kMaxLoadedSamples)
        std::abort();
    return 0;
}
