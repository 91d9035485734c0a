#pragma once

// Sound files made in memory with libsndfile: honest ones, and the damaged ones a clip
// loader must refuse or read for what they really hold, never for what their header says.
// Shared by the audio tests and the audio fuzzer's seeds.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace audio_files {

// A growable byte buffer that libsndfile writes to as to a file.
struct Sink {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;

    static SF_VIRTUAL_IO io() {
        SF_VIRTUAL_IO io{};
        io.get_filelen = [](void* self) {
            return static_cast<sf_count_t>(static_cast<Sink*>(self)->bytes.size());
        };
        io.seek = [](sf_count_t offset, int whence, void* self) {
            auto& sink = *static_cast<Sink*>(self);
            sf_count_t base = whence == SEEK_SET   ? 0
                              : whence == SEEK_CUR ? sink.position
                                                   : static_cast<sf_count_t>(sink.bytes.size());
            sink.position = std::max<sf_count_t>(0, base + offset);
            return sink.position;
        };
        io.read = [](void* out, sf_count_t count, void* self) {
            auto& sink = *static_cast<Sink*>(self);
            auto size = static_cast<sf_count_t>(sink.bytes.size());
            sf_count_t n = std::clamp<sf_count_t>(size - sink.position, 0, count);
            std::memcpy(out, sink.bytes.data() + sink.position, static_cast<std::size_t>(n));
            sink.position += n;
            return n;
        };
        io.write = [](const void* in, sf_count_t count, void* self) {
            auto& sink = *static_cast<Sink*>(self);
            auto end = static_cast<std::size_t>(sink.position + count);
            if (sink.bytes.size() < end) sink.bytes.resize(end);
            std::memcpy(sink.bytes.data() + sink.position, in, static_cast<std::size_t>(count));
            sink.position += count;
            return count;
        };
        io.tell = [](void* self) { return static_cast<Sink*>(self)->position; };
        return io;
    }
};

// A quiet tone of `frames` frames, the same in every channel.
inline std::vector<float> tone_samples(int channels, int sample_rate, int frames) {
    std::vector<float> samples(static_cast<std::size_t>(channels) *
                               static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / sample_rate;
        samples[i] = static_cast<float>(0.25 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
    }
    return samples;
}

// The samples as a file of the given libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16...).
inline std::vector<std::uint8_t> encode(int format, int channels, int sample_rate,
                                        const std::vector<float>& samples) {
    Sink sink;
    SF_VIRTUAL_IO io = Sink::io();
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (file == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(file);
    return sink.bytes;
}

inline std::vector<std::uint8_t> tone_file(int format, int channels, int sample_rate, int frames) {
    return encode(format, channels, sample_rate, tone_samples(channels, sample_rate, frames));
}

// The frames of the FLAC file that flac_claiming rewrites.
constexpr int kFlacFrames = 3200;

// A FLAC file of about 2 KB (0.4 s of 8 kHz mono) whose stream header, which a decoder
// does not check against the data, claims `frames` frames.
inline std::vector<std::uint8_t> flac_claiming(std::uint64_t frames) {
    std::vector<std::uint8_t> bytes =
        tone_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, kFlacFrames);
    // "fLaC", a 4-byte block header, then the stream info: the total is its 36 bits from
    // bit 108, the low half of byte 13 and bytes 14 to 17.
    std::uint8_t* total = bytes.data() + 8 + 13;
    total[0] = static_cast<std::uint8_t>((total[0] & 0xF0) | ((frames >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i)
        total[1 + i] = static_cast<std::uint8_t>(frames >> (24 - 8 * i));
    return bytes;
}

// An Ogg Vorbis file of `frames` frames of 8 kHz mono with its last `drop` bytes cut off:
// its last page, from which a reader learns the length, is gone, and with it the sound of
// that page. A second's file (about 3.5 KB) cut by 100 bytes keeps no whole page of sound.
inline std::vector<std::uint8_t> cut_ogg(int frames, std::size_t drop) {
    std::vector<std::uint8_t> bytes = tone_file(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, frames);
    bytes.resize(bytes.size() - std::min(drop, bytes.size()));
    return bytes;
}

}  // namespace audio_files
