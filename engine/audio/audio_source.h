#pragma once

// AudioSource: plays a clip from its object. Playing a paused source goes on where it
// paused; playing a playing one starts it again; stopping rewinds it. Its OpenAL source is
// released when the component is destroyed.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what plays.
    void set_clip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void set_volume(float volume);
    // 1 plays the clip as it is; 2 an octave up and twice as fast; 0.5 an octave down.
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop);

    void play();
    void pause();
    void stop();
    bool is_playing() const;
    bool is_paused() const;
    // Seconds into the clip.
    float time() const;

protected:
    void on_destroy() override;

private:
    unsigned source();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    unsigned source_ = 0;
};

// Moves loopback audio on with the frames.
class AudioSystem : public System {
public:
    void on_frame_end() override;
};

}  // namespace engine
