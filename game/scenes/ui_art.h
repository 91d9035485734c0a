#pragma once

// The pottery screen's UI shapes, drawn in code: white shapes with soft edges, tinted by
// their images' colours. Each call draws a new texture: a scene keeps what it shares.

#include <memory>

#include "engine/ui/sprite.h"

namespace scenes::art {

// A filled circle.
std::shared_ptr<engine::Sprite> disc();
// A circle's outline, `thickness` a fraction of the radius.
std::shared_ptr<engine::Sprite> ring(float thickness = 0.18f);
// A rectangle of width × height pixels with rounded corners of `radius` pixels, drawn at the
// size it is shown so that the corners stay round.
std::shared_ptr<engine::Sprite> rounded_rect(int width, int height, int radius);

}  // namespace scenes::art
