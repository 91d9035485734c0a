#pragma once

// Sprite: a named rectangle of a texture (an atlas holds many).

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;  // in the texture's pixels, from its bottom left

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> whole(std::string name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> create(std::string name, std::shared_ptr<Texture> texture,
                                          Rect rect);
};

}  // namespace engine
