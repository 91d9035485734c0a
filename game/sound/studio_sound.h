#pragma once

// StudioSound: what the player hears in the studio, made from the sounds of studio_clips.h.
//
//   the wheel   a hum whose pitch and level follow the pot's spin, from the lock screen on
//   the clay    friction while the player's press shapes the clay (the rig's press down,
//               the pot's steps coming), louder the deeper the clamp presses (and the
//               faster the wheel turns), or as the hand works it; silent off the clay
//   the brush   a swish while paint is laid, louder and brighter the faster the stroke
//   the kiln    a roar that swells while the pot bakes and fades as the shield opens
//   the reward  a chime as the reward shows
//   buttons     a click for every button clicked
//
// It lives on an object of its own that outlives scene loads ("StudioSound", made on first
// use), so that what plays when NEW POT reloads the scene fades on instead of being cut, and
// it finds the screen it listens to through the scene's stage view ("ModelView") each time a
// scene is loaded, and hears the view's stage changes (the chime comes with the reward). Every level glides (no sound starts or stops with a jump), and the levels
// at their most add up to less than -1 dBFS, so the mix never clips. Turning the sound off
// fades everything out and leaves the device nothing to mix. Without an audio device the
// studio is silent and says so once in the log.

#include <array>
#include <memory>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/audio/glide.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "game/pot/model_view.h"
#include "game/sound/loop_voice.h"

namespace GameSound {

class StudioSound : public engine::Component {
public:
    static StudioSound& Instance();

    // Each sound's level at its loudest (every clip peaks at full scale). Their sum, with a
    // click on top, stays below -1 dBFS (0.891).
    static constexpr float kHumLevel = 0.12f;    // at the pot's own spin; up to 4/3 of it faster
    static constexpr float kClayLevel = 0.30f;
    static constexpr float kBrushLevel = 0.16f;
    static constexpr float kKilnLevel = 0.38f;
    static constexpr float kChimeLevel = 0.30f;
    static constexpr float kClickLevel = 0.18f;
    static constexpr float kNominalSpin = 50.0f;  // degrees a second: the pot's own spin
    static constexpr float kHandPress = 0.5f;      // a hand on the clay, as a share of the deepest press
    static constexpr float kHeadReach = 0.28f;     // the clamp's head: a press this deep is the deepest
    // Seconds of game time the clay keeps sounding after a step while the press stays down:
    // longer than the time between the clamp's steps (six physics steps), so a press sounds
    // unbroken.
    static constexpr float kPressHold = 0.25f;

    bool SoundOn() const { return _soundOn; }
    // Fades everything out (or back in); the setting is kept by the lock screen's button.
    void SetSoundOn(bool on) { _soundOn = on; }
    // False when no audio device could be opened: the studio is silent.
    bool Audible() const { return _voices.has_value(); }

    // One frame of the studio's sound, `seconds` long: what its late-frame hook runs.
    void Update(float seconds);

protected:
    void on_create() override;
    void on_late_frame() override;
    // A game sent to the background (a phone's home button, a hidden page) is silent at once:
    // frames may stop coming, and with them any fade.
    void on_pause(bool paused) override;
    void on_destroy() override;

private:
    struct Voices {
        LoopVoice hum, clay, brush, kiln;
        engine::Ref<engine::AudioSource> chime;
        std::array<engine::Ref<engine::AudioSource>, 2> clicks;  // taken in turn
    };

    void PlayOnce(engine::AudioSource& source, float level);
    void OnClick();
    // A new scene's stage view: the studio hears its stage changes from now on.
    void Follow(GameViews::ModelView& view);
    void Unfollow();
    float Spin(const GameViews::ModelView& view) const;
    float StrokeSpeed(const GameViews::ModelView& view, float seconds);
    static float KilnSwell(const GameViews::ModelView& view, GameViews::ModelViewStage stage);

    static inline engine::Ref<StudioSound> instance;
    bool _soundOn = true;
    bool _paused = false;
    std::optional<Voices> _voices;
    engine::Glide _master{0.15f, 0.05f};
    engine::Ref<GameViews::ModelView> _view;
    engine::ListenerId _stageListener = 0;  // on the view's OnStageChanged
    engine::Ref<GameViews::PotteryPrototype> _pot;
    engine::ListenerId _stepListener = 0;   // on the pot's Shaped
    engine::Ref<GameUtils::Control::ToolsControl> _rig;
    engine::ListenerId _pressListener = 0;  // on the rig's Pressing
    bool _pressing = false;    // the player presses with the clamp or the hand
    float _stepPress = 0.0f;   // the last step's press, 0 to 1
    std::optional<double> _stepAt;  // the game time of the last step
    std::size_t _nextClick = 0;
    engine::ListenerId _clickListener = 0;
    bool _wasStroking = false;
    engine::Vector2 _lastStroke;
};

}  // namespace GameSound
