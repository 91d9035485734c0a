#pragma once

// SoundToggle: the lock screen's sound button. It shows "SOUND ON" or "SOUND OFF", and a
// click turns the studio's sound the other way and keeps the choice in the data folder.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace GameSound {

class SoundToggle : public engine::Component {
public:
    static constexpr const char* kOnText = "SOUND ON";
    static constexpr const char* kOffText = "SOUND OFF";

    // Scene data.
    engine::Ref<engine::Button> _Button;
    engine::Ref<engine::Text> _Label;

    void Toggle();

protected:
    void on_first_frame() override;

private:
    void ShowState();
};

}  // namespace GameSound
