#pragma once

// A look at an Ogg Vorbis stream's headers before libsndfile opens it. libsndfile reads them
// through libvorbis and, when they are damaged, leaves what libvorbis had taken of them
// allocated (some kilobytes each time); libvorbisfile reads the same headers and gives all
// of it back when they fail. So a stream whose headers are damaged is refused here first.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::detail {

// Why the bytes' Vorbis headers cannot be read; nothing for bytes that are no Ogg Vorbis
// stream (libsndfile decides on those), or whose headers read. Without libvorbisfile (the
// browser's build, which reads WAV only), always nothing.
std::optional<std::string> damaged_vorbis_headers(std::span<const std::uint8_t> bytes);

}  // namespace engine::detail
