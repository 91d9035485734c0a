/*
 * Opens the bytes once through libvorbisfile, closes them again and turns the outcome into a
 * reason for refusal or nothing. The callbacks read from memory and share one Reading, which lives
 * on the stack for the length of the check.
 */
#include "engine/audio/detail/vorbis_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if __has_include(<vorbis/vorbisfile.h>) && !defined(__EMSCRIPTEN__)
#define POTTERY_VORBISFILE 1
#include <vorbis/vorbisfile.h>
#endif

namespace engine::detail {

#if defined(POTTERY_VORBISFILE)

namespace {

struct Reading {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

std::size_t read(void* out, std::size_t size, std::size_t count, void* data) {
    auto& r = *static_cast<Reading*>(data);
    if (size == 0) return 0;
    // Whole items only, as fread counts them: with size 1, count 4096 and 10 bytes left, n is 10,
    // and at the end it is 0. The subtraction cannot wrap because seek keeps `at` within the
    // bytes.
    const std::size_t n = std::min(count, (r.bytes.size() - r.at) / size);
    std::memcpy(out, r.bytes.data() + r.at, n * size);
    r.at += n * size;
    return n;
}

int seek(void* data, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<Reading*>(data);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r.at)
                                                                          : static_cast<ogg_int64_t>(r.bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid place, since libvorbisfile seeks there to learn the length.
    if (to < 0 || to > static_cast<ogg_int64_t>(r.bytes.size())) return -1;
    r.at = static_cast<std::size_t>(to);
    return 0;
}

long tell(void* data) { return static_cast<long>(static_cast<Reading*>(data)->at); }

}  // namespace

std::optional<std::string> damaged_vorbis_headers(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return std::nullopt;
    Reading reading{bytes};
    OggVorbis_File file;
    // No close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks{read, seek, nullptr, tell};
    const int opened = ov_open_callbacks(&reading, &file, nullptr, 0, callbacks);
    if (opened == 0) {
        ov_clear(&file);
        return std::nullopt;
    }
    // A failed open has given back all it took. Another codec in an Ogg stream is
    // libsndfile's to judge: a Vorbis stream starts with its identification header, packet
    // type 1, right after the first page's 28-byte header and one-byte segment table.
    static constexpr std::uint8_t kVorbisStart[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const bool vorbis = bytes.size() >= 29 + sizeof kVorbisStart &&
                        std::memcmp(bytes.data() + 28, kVorbisStart, sizeof kVorbisStart) == 0;
    // An Opus stream fails with this code and lacks the Vorbis start, so it passes on. With the
    // start present, the same code counts as damage.
    if (opened == OV_ENOTVORBIS && !vorbis) return std::nullopt;
    return "its Ogg Vorbis headers are damaged or cut short";
}

#else

std::optional<std::string> damaged_vorbis_headers(std::span<const std::uint8_t>) { return std::nullopt; }

#endif

}  // namespace engine::detail
