#pragma once

// LoopVoice: one looped sound of the studio on its own audio source, its level and pitch
// gliding towards what play asks each frame. It starts from silence when it is first asked
// for, and pauses once it has faded back to silence, so a quiet studio mixes nothing; a fade
// rather than a stop ends it, so it never clicks. Nothing is allocated after it is made.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/glide.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace GameSound {

class LoopVoice {
public:
    struct Motion {
        float rise_seconds, fall_seconds;  // of the level
        float pitch_seconds;               // of the pitch, either way
    };

    LoopVoice(engine::SceneObject& owner, std::shared_ptr<engine::AudioClip> clip, Motion motion);

    // One frame: the level (0 for silence) and pitch asked for, `master` scaling the level
    // (the studio's on/off fade), `seconds` of sound to glide over.
    void Update(float level, float pitch, float master, float seconds);

    bool Playing() const { return playing_; }
    // At once, for a game going to the background (no frames may come to fade in); the next
    // Update that asks for sound starts it from silence again.
    void Hush();

private:
    engine::Ref<engine::AudioSource> source_;
    engine::Glide level_;
    engine::Glide pitch_;
    bool playing_ = false;
    float sent_gain_ = -1.0f, sent_pitch_ = -1.0f;
};

}  // namespace GameSound
