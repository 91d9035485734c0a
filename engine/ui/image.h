#pragma once

// Image: a sprite (or plain colour) filling its rectangle. With an alpha hit-test threshold
// above 0 it takes the pointer only where the sprite's pixel there is at least that opaque.

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> sprite);

    // 0 (the default) hits the whole rectangle.
    float alpha_hit_test_minimum_threshold = 0.0f;

    const Texture* main_texture() const override;
    bool hit(Vector2 world_point) const override;

protected:
    void on_populate_mesh(UiVertexBuilder& builder) override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
