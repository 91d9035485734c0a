/*
 * Plays clips through one OpenAL source per component, made by source() on first need, and moves
 * loopback sound on at the end of each frame. The setters store a value and apply it, so a source
 * made later starts with the stored ones. The queries never make a source; a source_ of 0 means
 * there is none.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include "engine/audio/audio_device.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

AudioSource::~AudioSource() {
    // Runs before clip_ is released, so the buffer is no longer attached if the clip then deletes
    // it.
    if (source_ != 0 && AudioDevice::is_open()) alDeleteSources(1, &source_);
}

unsigned AudioSource::source() {
    if (source_ == 0) {
        AudioDevice::get();
        Runtime::current().system<AudioSystem>();
        alGenSources(1, &source_);
        alSourcef(source_, AL_GAIN, volume_);
        alSourcef(source_, AL_PITCH, pitch_);
        alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        // Sound at the listener: the game's sounds are not placed in the scene.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    return source_;
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    unsigned s = source();
    // OpenAL refuses to change the buffer of a playing or paused source, or to delete one still
    // attached, so the source is stopped and emptied before the old clip is let go.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    clip_ = std::move(clip);
    if (clip_) alSourcei(s, AL_BUFFER, static_cast<ALint>(clip_->buffer()));
}

void AudioSource::set_volume(float volume) {
    volume_ = volume;
    alSourcef(source(), AL_GAIN, volume);
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = pitch;
    alSourcef(source(), AL_PITCH, pitch);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    alSourcei(source(), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::play() {
    if (!clip_) return;
    alSourcePlay(source());
}

void AudioSource::pause() { alSourcePause(source()); }
void AudioSource::stop() { alSourceStop(source()); }

bool AudioSource::is_playing() const {
    if (source_ == 0) return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioSource::is_paused() const {
    if (source_ == 0) return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED;
}

float AudioSource::time() const {
    if (source_ == 0) return 0.0f;
    ALfloat seconds = 0.0f;
    // This is the position in the clip, not the time spent playing: at pitch 2 it moves two
    // seconds for each second heard.
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::on_destroy() {
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        // Keeps the destructor from deleting the same source again.
        source_ = 0;
    }
}

void AudioSystem::on_frame_end() {
    // Unscaled time keeps the sound's pace when game time is slowed. A frame of 1/60 s renders 800
    // stereo frames at 48000 Hz.
    if (AudioDevice::is_open()) AudioDevice::get().advance(Time::unscaled_delta());
}

}  // namespace engine
