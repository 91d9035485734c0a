#include "engine/audio/detail/sound_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/errors.h"

namespace engine::detail {

namespace {

// Frames asked of the decoder at a time.
constexpr std::size_t kChunkFrames = 16384;
// A header's frame count is believed, for sizing the first buffer, up to this many samples
// per byte of file: more than any lossy codec packs at a listenable rate. Past it the
// buffer grows as the data really arrives.
constexpr std::uintmax_t kTrustedSamplesPerByte = 32;

sf_count_t size_of(const MemoryFile& file) {
    return static_cast<sf_count_t>(file.bytes.size());
}

std::string the_file(const std::string& file_name) {
    return "The file \"" + file_name + "\"";
}

}  // namespace

SF_VIRTUAL_IO memory_file_io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) { return size_of(*static_cast<MemoryFile*>(data)); };
    io.seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
        auto& file = *static_cast<MemoryFile*>(data);
        sf_count_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? file.position
                                               : size_of(file);
        // Past the end is a place like any other (reads there find nothing); before the
        // start, or past what a position holds, is an error.
        if (offset < -base || offset > std::numeric_limits<sf_count_t>::max() - base) return -1;
        return file.position = base + offset;
    };
    io.read = [](void* out, sf_count_t count, void* data) -> sf_count_t {
        auto& file = *static_cast<MemoryFile*>(data);
        sf_count_t n = std::clamp<sf_count_t>(size_of(file) - file.position, 0, count);
        if (n > 0) std::memcpy(out, file.bytes.data() + file.position, static_cast<std::size_t>(n));
        file.position += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* data) { return static_cast<MemoryFile*>(data)->position; };
    return io;
}

std::vector<float> read_samples(SNDFILE* file, const SF_INFO& info, std::uintmax_t byte_size,
                                const std::string& file_name, std::size_t max_samples) {
    if (info.channels < 1 || info.channels > 2)
        throw FormatError(the_file(file_name) + " has " + std::to_string(info.channels) +
                          " channels; a clip has one or two.");
    if (info.samplerate < 1) throw FormatError(the_file(file_name) + " has no sample rate.");
    const auto channels = static_cast<std::size_t>(info.channels);

    std::vector<float> samples;
    if (info.frames > 0 && info.frames != SF_COUNT_MAX) {
        std::uintmax_t claimed = static_cast<std::uintmax_t>(info.frames) * channels;
        samples.reserve(static_cast<std::size_t>(
            std::min({claimed, byte_size * kTrustedSamplesPerByte, std::uintmax_t{max_samples}})));
    }
    for (;;) {
        // One frame past the limit is asked for, so that a file over it shows itself.
        std::size_t frames = std::min(kChunkFrames, (max_samples - samples.size()) / channels + 1);
        std::size_t start = samples.size();
        std::size_t wanted = start + frames * channels;
        // Doubling, but never past the limit: a long clip ends in one buffer of its size.
        if (wanted > samples.capacity())
            samples.reserve(
                std::min(std::max(samples.capacity() * 2, wanted), max_samples + channels));
        samples.resize(wanted);
        sf_count_t read =
            sf_readf_float(file, samples.data() + start, static_cast<sf_count_t>(frames));
        samples.resize(start + static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) * channels);
        if (read <= 0) break;
        if (samples.size() > max_samples)
            throw FormatError(the_file(file_name) + " holds more than " +
                              std::to_string(max_samples) + " samples, more than a clip holds.");
    }
    if (samples.empty() && info.frames != 0) {
        std::string message = the_file(file_name) + " holds no sound that can be read";
        if (sf_error(file) != SF_ERR_NO_ERROR) message += std::string(": ") + sf_strerror(file);
        throw FormatError(message + ".");
    }
    // A buffer that grew by doubling gives back what it did not fill.
    if (samples.capacity() - samples.size() > samples.size() / 4) samples.shrink_to_fit();
    return samples;
}

}  // namespace engine::detail
