#pragma once

// Reading sound files through libsndfile for AudioClip: bytes in memory as a file, and the
// samples of an open file read to the end of its data, whatever its header claims.

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// A file's bytes, for sf_open_virtual with memory_file_io(). Read only.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};
SF_VIRTUAL_IO memory_file_io();

// Every sample the open file really holds, interleaved, read chunk by chunk until the
// decoder stops: at the end of the data or at damage in it. The frame count in `info` is
// a claim; it only sizes the first buffer, and only as far as `byte_size` (the file's
// size, 0 when unknown) makes it plausible. FormatError naming `file_name` for more than
// two channels, no sample rate, more than `max_samples` samples, or a file that claims
// sound (or does not know its length) of which not a frame can be read.
std::vector<float> read_samples(SNDFILE* file, const SF_INFO& info, std::uintmax_t byte_size,
                                const std::string& file_name, std::size_t max_samples);

}  // namespace engine::detail
