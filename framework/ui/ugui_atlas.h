#pragma once

// UGUIAtlas: one atlas texture and the named sprites cut from it. Images bound to it take
// their pictures by sprite name (UIImage::SetSpriteName).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

class UGUIAtlas : public engine::Component {
public:
    // Shared, so that whoever took the list from AllSprites sees it emptied when the atlas
    // goes away.
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

    const std::shared_ptr<engine::Texture>& Atlas() const { return _atlas; }
    void SetAtlas(std::shared_ptr<engine::Texture> value) { _atlas = std::move(value); }

    // The atlas's own list, not a copy.
    const std::shared_ptr<SpriteList>& AllSprites() const { return _allSprites; }
    void SetAllSprites(std::shared_ptr<SpriteList> value) { _allSprites = std::move(value); }

    // The first sprite in list order whose name is exactly spriteName (case matters), or
    // null. An empty name finds only a sprite whose name is empty.
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view spriteName) const;

protected:
    // Empties the list in place and lets go of the texture.
    void on_destroy() override;

    std::shared_ptr<engine::Texture> _atlas;
    std::shared_ptr<SpriteList> _allSprites = std::make_shared<SpriteList>();
};
