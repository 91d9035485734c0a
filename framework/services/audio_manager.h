#pragma once

// AudioManager: one music track and any number of sound effects, on a scene object of its
// own ("AudioSource") that survives scene changes. Music plays on one long-lived source;
// each effect gets a fresh source, and a one-shot effect's source goes again once its clip
// has had time to finish. MusicOn and EffectOn only decide what starts from then on.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace GameUtils {

class AudioManager : public engine::Component {
public:
    // The manager, made on first use (and again once its object has been destroyed).
    static AudioManager& Instance();

    bool MusicOn = true;
    bool EffectOn = true;

    float MusicVolume() const { return _musicVolume; }
    // A new value reaches the music source at once; an equal one does nothing.
    void SetMusicVolume(float value);
    float EffectVolume() const { return _effectVolume; }
    // A new value reaches every effect source that exists, and later ones.
    void SetEffectVolume(float value);

    // Replaces the track and starts it from the beginning, when MusicOn.
    void PlayMusic(std::shared_ptr<engine::AudioClip> _music, bool _loop = true);
    void StopMusic();
    void PauseMusic();
    // Plays the music source again (a paused track goes on), when MusicOn.
    void RepalyMusic();
    bool IsPlayingMusic(const std::shared_ptr<engine::AudioClip>& ac) const;

    // A new source for the effect, started when EffectOn. A one-shot source is removed
    // after the clip's length either way. ArgumentAbsentError for no clip.
    engine::Ref<engine::AudioSource> PlayEffect(std::shared_ptr<engine::AudioClip> _effect,
                                               bool _loop = false);
    // Removes the source on a later frame (it is not stopped first).
    void StopEffect(engine::Ref<engine::AudioSource> _as);
    void StopAllEffects();
    void ClearAllEffects();
    void PauseAllEffects();
    void ReplayAllEffects();
    bool IsPlayingEffect(const std::shared_ptr<engine::AudioClip>& ac) const;

    // What the manager holds, for tools and tests.
    const std::vector<engine::Ref<engine::AudioSource>>& EffectSources() const { return _effectAs; }
    engine::Ref<engine::AudioSource> MusicSource() const { return _musicAs; }

private:
    engine::Routine DestoryMusic(engine::Ref<engine::AudioSource> _as, float _delay);

    static inline engine::Ref<AudioManager> instance;
    float _musicVolume = 1.0f;
    float _effectVolume = 1.0f;
    engine::Ref<engine::SceneObject> _go;
    engine::Ref<engine::AudioSource> _musicAs;
    std::vector<engine::Ref<engine::AudioSource>> _effectAs;
};

}  // namespace GameUtils
