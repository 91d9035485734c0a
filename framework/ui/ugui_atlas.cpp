#include "framework/ui/ugui_atlas.h"

std::shared_ptr<engine::Sprite> UGUIAtlas::GetSprite(std::string_view spriteName) const {
    if (!_allSprites) return nullptr;
    for (const auto& sprite : *_allSprites)
        if (sprite && sprite->name == spriteName) return sprite;
    return nullptr;
}

void UGUIAtlas::on_destroy() {
    if (_allSprites) _allSprites->clear();
    _atlas.reset();
}
