#pragma once

// AudioDevice: the one OpenAL device and context of the process. It plays through the sound
// card when there is one; otherwise (a server, CI) it opens OpenAL's loopback device, whose
// sound the engine renders itself in step with the frames, so sources play, stop and keep
// time the same. Tests choose the loopback device so that audio follows the manual clock.
// The device belongs to the main thread; checked builds (engine/core/main_thread.h) refuse
// its calls from another thread with InvalidOperationError.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AudioOutput { Automatic, SoundCard, Loopback };

class AudioDevice {
public:
    static constexpr int kLoopbackRate = 48000;
    // Hears the loopback device's sound as it is rendered: interleaved stereo float frames.
    using Listener = std::function<void(std::span<const float> stereo)>;

    // Chooses the output before the device opens (the first audio source or clip upload
    // opens it). InvalidOperationError once it is open with another output.
    static void configure(AudioOutput output);
    // Opens the device when needed. InvalidOperationError when neither output works.
    static AudioDevice& get();
    static bool is_open();

    bool loopback() const { return loopback_; }
    const std::string& description() const { return description_; }

    // Loopback: renders the sound of `seconds` (and drops it), which moves every playing
    // source on by that much. Does nothing through a sound card, which keeps its own time.
    void advance(double seconds);

    // Listeners of the loopback's sound (a recording, a test), called in the order added.
    int listen(Listener listener);
    void stop_listening(int id);

private:
    AudioDevice();
    ~AudioDevice();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    double pending_frames_ = 0.0;
    std::vector<float> rendered_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_ = 1;
    std::string description_;
};

}  // namespace engine
