/*
 * A click flips the shared studio's sound, saves the result and redraws the label from the
 * studio's own state.
 */
#include "game/sound/sound_toggle.h"

#include "game/sound/sound_setting.h"
#include "game/sound/studio_sound.h"

namespace GameSound {

void SoundToggle::on_first_frame() {
    if (_Button) _Button->on_click.add([this] { Toggle(); });
    ShowState();
}

void SoundToggle::Toggle() {
    StudioSound& studio = StudioSound::Instance();
    studio.SetSoundOn(!studio.SoundOn());
    // Read after the flip, so the new state is saved.
    SoundSetting::Save(studio.SoundOn());
    ShowState();
}

void SoundToggle::ShowState() {
    if (_Label) _Label->set_text(StudioSound::Instance().SoundOn() ? kOnText : kOffText);
}

}  // namespace GameSound
