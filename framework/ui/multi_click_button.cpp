#include "framework/ui/multi_click_button.h"

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "framework/ui/component_extension.h"

namespace GameUtils::UI {

void MultiClickButton::on_create() {
    engine::Ref<MultiClickButton> self(*this);
    AddEventTriggerListenerEX(scene_object(), engine::PointerEventType::Down,
                              [self](engine::PointerEventData& e) {
                                  if (MultiClickButton* b = self.get()) b->OnMultiClicked(e);
                              });
}

void MultiClickButton::OnMultiClicked(engine::PointerEventData& /*e*/) {
    float elapsed = static_cast<float>(engine::Time::real_now()) - _lastCkicledTime;
    if (elapsed <= ClickInterval) {
        ++_count;
        // In 64 bits, so that no count set in the editor overflows.
        if (std::int64_t{_count} >= std::int64_t{ClickCount} - 1) OnMultiClick.invoke();
    } else {
        _count = 0;
    }
    _lastCkicledTime = static_cast<float>(engine::Time::real_now());
}

}  // namespace GameUtils::UI
