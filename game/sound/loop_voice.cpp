#include "game/sound/loop_voice.h"

#include <cmath>

namespace GameSound {

namespace {

// Changes smaller than these are not worth an update of the source.
constexpr float kGainStep = 1e-4f;
constexpr float kPitchStep = 1e-4f;

}  // namespace

LoopVoice::LoopVoice(engine::SceneObject& owner, std::shared_ptr<engine::AudioClip> clip, Motion motion)
    : level_(motion.rise_seconds, motion.fall_seconds), pitch_(motion.pitch_seconds, motion.pitch_seconds, 1.0f) {
    engine::AudioSource& source = owner.add_component<engine::AudioSource>();
    source.set_clip(std::move(clip));
    source.set_loop(true);
    source.set_volume(0.0f);
    source_ = source;
}

void LoopVoice::Hush() {
    if (engine::AudioSource* source = source_.get(); source != nullptr && playing_) {
        source->set_volume(0.0f);
        source->pause();
    }
    playing_ = false;
    level_.jump_to(0.0f);
}

void LoopVoice::Update(float level, float pitch, float master, float seconds) {
    engine::AudioSource* source = source_.get();
    if (source == nullptr) return;
    if (!playing_) {
        if (level * master <= 0.0f) {
            level_.jump_to(0.0f);
            return;
        }
        // Started silent at the pitch asked for; the level rises from the next frame on, so the
        // device ramps it from zero.
        pitch_.jump_to(pitch);
        source->set_pitch(pitch);
        source->set_volume(0.0f);
        source->play();
        playing_ = true;
        level_.jump_to(0.0f);
        sent_gain_ = 0.0f;
        sent_pitch_ = pitch;
        return;
    }
    // The master scales the glided level, so turning the sound off fades at the master's pace,
    // not at this sound's own.
    const float gain = level_.follow(level, seconds) * master;
    const float p = pitch_.follow(pitch, seconds);
    if (std::abs(gain - sent_gain_) > kGainStep || (gain == 0.0f && sent_gain_ != 0.0f)) {
        source->set_volume(gain);
        sent_gain_ = gain;
    }
    if (std::abs(p - sent_pitch_) > kPitchStep) {
        source->set_pitch(p);
        sent_pitch_ = p;
    }
    if (gain == 0.0f) {
        source->pause();  // faded out: goes on from here, silent, when next asked for
        playing_ = false;
    }
}

}  // namespace GameSound
