#pragma once

// The studio's sounds, made in code at 48 kHz (the game ships no recordings): four loops that
// play on while their part of the studio is busy, and two one-shots. Each sound is peak
// normalised to full scale; its loudness in the mix is the level StudioSound gives it.
//
//   loop         sound                                              where its energy lies
//   WheelHum     a soft motor hum: 110 Hz and three overtones,      110, 220, 330, 440 Hz
//                wobbling gently, with a breath of bearing noise
//   ClayFriction wet, muffled rubbing: band-passed noise that       about 250 Hz to 1.2 kHz
//                squelches in slow random swells
//   BrushSwish   a soft, airy swish                                 about 2.5 to 7 kHz
//   KilnRoar     a low roar of brown noise with flame flutter       below about 150 Hz
//   one-shot
//   Chime        two bell strikes, E6 then B6                       1319 and 1976 Hz and overtones
//   Click        a short, dry tick                                  about 2.5 to 6 kHz

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace GameSound {

inline constexpr int kSampleRate = 48000;
inline constexpr float kHumHz = 110.0f;  // the hum's fundamental at pitch 1
inline constexpr float kChimeHz[] = {1318.5f, 1975.5f};

// Mono samples. A loop's last sample leads into its first as smoothly as any two neighbours;
// a one-shot starts and ends in silence.
std::vector<float> WheelHumSamples();
std::vector<float> ClayFrictionSamples();
std::vector<float> BrushSwishSamples();
std::vector<float> KilnRoarSamples();
std::vector<float> ChimeSamples();
std::vector<float> ClickSamples();

// The clips, made once for the process (a new scene reuses them).
struct StudioClips {
    std::shared_ptr<engine::AudioClip> hum, clay, brush, kiln, chime, click;
    static const StudioClips& Get();
};

}  // namespace GameSound
