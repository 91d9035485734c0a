#pragma once

// AudioRecording: what the loopback device renders, written to a WAV file (16-bit stereo at
// the device's rate) as it is rendered, so a run without a sound card can be listened to.
// The file is written through engine::FileReplacement: it takes its name only when the
// recording is finished, so a kill leaves the old file (or none), never a cut WAV under it.

#include <memory>
#include <optional>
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
    // Seconds recorded so far (what went into the file).
    double seconds() const;
    // Why the recording stopped early (a full disk, a file size limit), once it has: nothing
    // more is recorded then, and `close` names no file.
    const std::optional<std::string>& failure() const { return failure_; }
    // Finishes the file and gives it its name; nothing more is recorded. InvalidOperationError
    // when it could not be finished or named, or had failed before (with why).
    void close();

private:
    struct File;
    std::string path_;
    std::unique_ptr<File> file_;
    int listener_ = 0;
    long long frames_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace engine
