#include "framework/ui/click_scale.h"

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace GameUtils::UI {

void ClickScale::on_create() {
    engine::Ref<ClickScale> self(*this);
    get_component<engine::Button>()->on_click.add([self] {
        if (ClickScale* c = self.get()) c->OnClick();
    });
}

void ClickScale::OnClick() {
    // z drops to 0 as well; the spring brings it back with x and y.
    transform().set_local_scale({0.9f, 0.9f, 0.0f});
    engine::Tween::local_scale(transform(), {1.0f, 1.0f, 1.0f}, 0.1f)
        .set_ease(engine::Ease::InOutBack);
}

}  // namespace GameUtils::UI
