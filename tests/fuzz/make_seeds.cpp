// Writes the generated seeds of the loader fuzzers into DIR/<fuzzer>/: honest files of
// each kind, and the hostile ones each loader once paid gigabytes or its stack for (a PNG
// header claiming 16384 x 16384 in 70 bytes, FLAC headers claiming 4e8 and 2e9 frames, an
// Ogg file cut short, 60,000 nested JSON arrays). Made here rather than kept as binary
// files, so that they follow the builders the unit tests use.
//   make_seeds DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/audio_files.h"
#include "tests/fuzz/png_files.h"

namespace {

std::filesystem::path g_root;

void write(const std::string& fuzzer, const std::string& name,
           const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(g_root / fuzzer);
    std::ofstream(g_root / fuzzer / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void write(const std::string& fuzzer, const std::string& name, const std::string& text) {
    write(fuzzer, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void png_seeds() {
    using namespace png_files;
    write("png_decode", "one_pixel", tiny_claiming(1, 1));
    write("png_decode", "claims_16384_square_in_70_bytes", tiny_claiming(16384, 16384));
    write("png_decode", "grey_1bit_4096_square_claims_16384",
          claiming(zeros(4096, 4096, 1, PNG_COLOR_TYPE_GRAY), 16384, 16384));
    // The 1-bit bomb: its data holds every packed pixel, and the texture would take 1 GiB.
    write("png_decode", "grey_1bit_16384_square_true_data", zeros(16384, 16384, 1, PNG_COLOR_TYPE_GRAY));
    write("png_decode", "grey_1bit_interlaced", zeros(61, 37, 1, PNG_COLOR_TYPE_GRAY, 1));
    write("png_decode", "palette_2bit", zeros(33, 9, 2, PNG_COLOR_TYPE_PALETTE));
    write("png_decode", "grey_alpha_interlaced", zeros(9, 17, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 1));
    write("png_decode", "rgb_16bit", zeros(7, 5, 16, PNG_COLOR_TYPE_RGB));
    write("png_decode", "rgba_16bit_interlaced", zeros(12, 12, 16, PNG_COLOR_TYPE_RGB_ALPHA, 1));
    write("png_decode", "single_colour_64", single_colour(64, 64));
    std::vector<std::uint8_t> cut = single_colour(512, 512);
    cut.resize(cut.size() / 2);
    write("png_decode", "single_colour_512_cut_in_half", cut);
}

void audio_seeds() {
    using namespace audio_files;
    constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    write("audio_clip", "wav_mono", tone_file(kWav16, 1, 8000, 200));
    write("audio_clip", "wav_stereo_float",
          tone_file(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 8000, 100));
    write("audio_clip", "wav_three_channels", tone_file(kWav16, 3, 8000, 50));
    write("audio_clip", "aiff_mono", tone_file(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000, 100));
    write("audio_clip", "flac_stereo", tone_file(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 8000, 300));
    write("audio_clip", "ogg_mono", tone_file(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 8000));
    write("audio_clip", "flac_claims_4e8_frames", flac_claiming(400'000'000));
    write("audio_clip", "flac_claims_2e9_frames", flac_claiming(2'000'000'000));
    write("audio_clip", "ogg_cut_before_a_whole_page", cut_ogg(8000, 100));
}

void json_seeds() {
    // The limit's own edge is in the committed corpus; these are too big to keep.
    write("named_values", "arrays_nested_60000",
          "{\"v\":" + std::string(60000, '[') + std::string(60000, ']') + "}");
    std::string objects;
    for (int i = 0; i < 20000; ++i)
        objects += "{\"v\":";
    write("named_values", "objects_nested_20000", objects + "1" + std::string(20000, '}'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    g_root = argv[1];
    png_seeds();
    audio_seeds();
    json_seeds();
    return 0;
}
