#pragma once

// AudioRecording: what the loopback device renders, written to a WAV file (16-bit stereo at
// the device's rate) as it is rendered, so a run without a sound card can be listened to.
// The file is complete once the recording is closed or destroyed.

#include <memory>
#include <string>

namespace engine {

class AudioRecording {
public:
    // Opens the device (which must be the loopback one) and the file. InvalidOperationError
    // when the device plays through a sound card, or the file cannot be written (with why).
    explicit AudioRecording(std::string path);
    ~AudioRecording();
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;

    const std::string& path() const { return path_; }
    // Seconds recorded so far.
    double seconds() const;
    // Finishes the file; nothing more is recorded.
    void close();

private:
    struct File;
    std::string path_;
    std::unique_ptr<File> file_;
    int listener_ = 0;
    long long frames_ = 0;
};

}  // namespace engine
