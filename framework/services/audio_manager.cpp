/*
 * Plays music through one lasting audio source and gives each effect a source of its own on the
 * same scene object. Instance builds that object and its music source before it hands out the
 * manager, so the music calls can use _musicAs directly. PlayEffect records each new source in
 * _effectAs, the list that the volume, pause, replay and clear calls walk. Sources can be
 * destroyed while still listed, so those walks test every reference first.
 */
#include "framework/services/audio_manager.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"

namespace GameUtils {

using engine::AudioSource;
using engine::Ref;

AudioManager& AudioManager::Instance() {
    if (!instance) {
        engine::SceneObject& go = engine::SceneObject::create("AudioSource");
        go.set_persistent(true);
        AudioManager& manager = go.add_component<AudioManager>();
        instance = manager;
        manager._go = go;
        manager._musicAs = go.add_component<AudioSource>();
        manager._effectAs.clear();
    }
    return *instance;
}

void AudioManager::SetMusicVolume(float value) {
    if (value == _musicVolume) return;
    _musicVolume = value;
    if (_musicAs) _musicAs->set_volume(value);
}

void AudioManager::SetEffectVolume(float value) {
    if (value == _effectVolume) return;
    _effectVolume = value;
    for (const Ref<AudioSource>& source : _effectAs)
        if (source) source->set_volume(value);
}

void AudioManager::PlayMusic(std::shared_ptr<engine::AudioClip> _music, bool _loop) {
    _musicAs->stop();
    _musicAs->set_clip(std::move(_music));
    _musicAs->set_volume(_musicVolume);
    _musicAs->set_loop(_loop);
    // With MusicOn false the clip, volume and loop flag are still set, so a later RepalyMusic can
    // start this track.
    if (MusicOn) _musicAs->play();
}

void AudioManager::StopMusic() { _musicAs->stop(); }
void AudioManager::PauseMusic() { _musicAs->pause(); }

void AudioManager::RepalyMusic() {
    if (MusicOn) _musicAs->play();
}

bool AudioManager::IsPlayingMusic(const std::shared_ptr<engine::AudioClip>& ac) const {
    // Clips are compared by pointer, so a second clip object with the same sound does not match.
    return _musicAs && ac && _musicAs->clip() == ac && _musicAs->is_playing();
}

Ref<AudioSource> AudioManager::PlayEffect(std::shared_ptr<engine::AudioClip> _effect, bool _loop) {
    if (!_effect) throw engine::ArgumentAbsentError("An effect needs a clip.", "_effect");
    AudioSource& source = _go->add_component<AudioSource>();
    source.set_volume(_effectVolume);
    source.set_clip(_effect);
    source.set_loop(_loop);
    _effectAs.emplace_back(source);
    if (EffectOn) source.play();
    // A one-shot clip of 2.5 seconds has its source removed after a wait of 2.5 seconds. A looping
    // source gets no timer and stays listed until StopEffect or one of the calls that clear all
    // effects removes it.
    if (!_loop) start_routine(DestoryMusic(source, _effect->length()));
    return source;
}

void AudioManager::StopEffect(Ref<AudioSource> _as) { start_routine(DestoryMusic(std::move(_as), 0.0f)); }

void AudioManager::StopAllEffects() {
    for (const Ref<AudioSource>& source : _effectAs)
        if (source) source->stop();
    ClearAllEffects();
}

void AudioManager::ClearAllEffects() {
    for (const Ref<AudioSource>& source : _effectAs)
        if (source) engine::destroy(*source);
    _effectAs.clear();
}

void AudioManager::PauseAllEffects() {
    for (const Ref<AudioSource>& source : _effectAs)
        if (source) source->pause();
}

void AudioManager::ReplayAllEffects() {
    if (!EffectOn) return;
    for (const Ref<AudioSource>& source : _effectAs)
        if (source) source->play();
}

bool AudioManager::IsPlayingEffect(const std::shared_ptr<engine::AudioClip>& ac) const {
    return std::any_of(_effectAs.begin(), _effectAs.end(), [&](const Ref<AudioSource>& source) {
        return source && ac && source->clip() == ac && source->is_playing();
    });
}

// The reference is taken by value because the coroutine outlives the call that started it. It is
// tested again after the wait, since ClearAllEffects may have destroyed the source meanwhile. The
// erase also drops any other entry whose source is gone.
engine::Routine AudioManager::DestoryMusic(Ref<AudioSource> _as, float _delay) {
    co_await engine::wait_seconds{_delay};
    if (_as) engine::destroy(*_as);
    std::erase_if(_effectAs, [&](const Ref<AudioSource>& source) { return source == _as || !source; });
}

}  // namespace GameUtils
