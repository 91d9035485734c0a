#include "framework/ui/irregula_button.h"

namespace GameUtils::UI {

void IrregulaButton::on_create() {
    if (auto* image = get_component<engine::Image>())
        image->alpha_hit_test_minimum_threshold = alpahThreshold;
}

}  // namespace GameUtils::UI
