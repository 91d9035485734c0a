#pragma once

// Where the audio device's sound goes, one implementation per platform: OpenAL Soft on the
// desktop (a sound card, or its loopback device, which we render ourselves), the browser's
// audio through emscripten's OpenAL on the web (no loopback there).

#include <string>

#include "engine/audio/audio_device.h"

namespace engine::detail {

struct AudioOutputDevice {
    void* device = nullptr;  // ALCdevice
    bool loopback = false;
    std::string description;
};

// Opens the output `wanted` asks for (Automatic: the sound card, else the loopback device
// where there is one). InvalidOperationError when it cannot.
AudioOutputDevice open_audio_output(AudioOutput wanted, int loopback_rate);
// Makes and selects the device's context. InvalidOperationError when it cannot.
void* make_audio_context(const AudioOutputDevice& output, int loopback_rate);
// Renders `frames` stereo float frames of a loopback device into `out`.
void render_loopback(void* device, float* out, int frames);

}  // namespace engine::detail
