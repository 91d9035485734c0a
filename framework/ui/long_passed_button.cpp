#include "framework/ui/long_passed_button.h"

#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "framework/ui/component_extension.h"

namespace GameUtils::UI {

namespace {

using Handler = void (LongPassedButton::*)(engine::PointerEventData&);

// The trigger entries outlive the button when only the button is destroyed: they call
// through a handle that reads null by then.
void Listen(LongPassedButton& button, engine::PointerEventType type, Handler handler) {
    engine::Ref<LongPassedButton> self(button);
    AddEventTriggerListenerEX(button.scene_object(), type,
                              [self, handler](engine::PointerEventData& data) {
                                  if (LongPassedButton* b = self.get()) (b->*handler)(data);
                              });
}

}  // namespace

void LongPassedButton::on_create() {
    Listen(*this, engine::PointerEventType::Click, &LongPassedButton::OnPointerClick);
    Listen(*this, engine::PointerEventType::Down, &LongPassedButton::OnPointerDown);
    Listen(*this, engine::PointerEventType::Exit, &LongPassedButton::OnPointerExit);
    Listen(*this, engine::PointerEventType::Up, &LongPassedButton::OnPointerUp);
}

void LongPassedButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    _timePressStarted = static_cast<float>(engine::Time::now());
    _isPointerDown = true;
    _longPressTriggered = false;
}

void LongPassedButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    _isPointerDown = false;
}

void LongPassedButton::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    _isPointerDown = false;
}

void LongPassedButton::on_frame() {
    if (_isPointerDown && !_longPressTriggered &&
        static_cast<float>(engine::Time::now()) - _timePressStarted > DurationThreshold) {
        _longPressTriggered = true;
        OnLongPress.invoke();
    }
}

void LongPassedButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (!_longPressTriggered) OnClick.invoke();
}

}  // namespace GameUtils::UI
