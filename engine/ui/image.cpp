/*
 * Draws a sprite as a single quad and tests the pointer against the sprite's pixels. A new sprite
 * marks both dirty flags, and the next rebuild maps the sprite's pixel rectangle onto the UiRect's
 * local rectangle. The hit test runs that mapping backwards, from a world point to local space to
 * a pixel, so the two must agree on the bottom-left origin.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::whole(std::string name, std::shared_ptr<Texture> texture) {
    // The size is read before the texture is moved away below; the texture must not be null.
    Rect all{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return create(std::move(name), std::move(texture), all);
}

std::shared_ptr<Sprite> Sprite::create(std::string name, std::shared_ptr<Texture> texture,
                                       Rect rect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    return sprite;
}

void Image::set_sprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    set_vertices_dirty();
    set_material_dirty();
}

const Texture* Image::main_texture() const {
    return sprite_ && sprite_->texture ? sprite_->texture.get() : nullptr;
}

void Image::on_populate_mesh(UiVertexBuilder& builder) {
    Rect r = rect().local_rect();
    Vector2 uv_min(0, 0), uv_max(1, 1);
    if (const Texture* texture = main_texture()) {
        float w = static_cast<float>(texture->width());
        float h = static_cast<float>(texture->height());
        // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give u
        // from 0.25 to 0.375.
        uv_min = {sprite_->rect.x / w, sprite_->rect.y / h};
        uv_max = {(sprite_->rect.x + sprite_->rect.width) / w,
                  (sprite_->rect.y + sprite_->rect.height) / h};
    }
    Color32 c = vertex_color();
    builder.add_quad({{r.x, r.y, 0}, c, {uv_min.x, uv_min.y}},
                     {{r.x, r.y + r.height, 0}, c, {uv_min.x, uv_max.y}},
                     {{r.x + r.width, r.y + r.height, 0}, c, {uv_max.x, uv_max.y}},
                     {{r.x + r.width, r.y, 0}, c, {uv_max.x, uv_min.y}});
}

bool Image::hit(Vector2 world_point) const {
    if (!Graphic::hit(world_point)) return false;
    // Without a texture there is no alpha to read, so the rectangle alone decides.
    if (alpha_hit_test_minimum_threshold <= 0.0f || !sprite_ || !sprite_->texture) return true;
    // The sprite's pixel under the point.
    Vector3 local = transform().inverse_transform_point(
        {world_point.x, world_point.y, transform().position().z});
    Rect r = rect().local_rect();
    float u = r.width > 0 ? (local.x - r.x) / r.width : 0.0f;
    float v = r.height > 0 ? (local.y - r.y) / r.height : 0.0f;
    const Texture& texture = *sprite_->texture;
    // The right edge gives u = 1, one pixel too far: in a 64-pixel texture shown whole, 64 is
    // clamped to 63.
    int x = std::clamp(static_cast<int>(std::floor(sprite_->rect.x + u * sprite_->rect.width)), 0,
                       texture.width() - 1);
    int y = std::clamp(static_cast<int>(std::floor(sprite_->rect.y + v * sprite_->rect.height)), 0,
                       texture.height() - 1);
    float alpha = static_cast<float>(texture.get_pixel(x, y).a) / 255.0f;
    return alpha >= alpha_hit_test_minimum_threshold;
}

}  // namespace engine
