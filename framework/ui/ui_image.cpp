/*
 * Resolves sprite names through the bound atlas and changes opacity by rewriting the image's whole
 * colour.
 */
#include "framework/ui/ui_image.h"

void UIImage::SetSpriteName(std::string value) {
    UGUIAtlas* atlas = _uiAtlas.get();
    if (atlas == nullptr) {
        set_sprite(nullptr);
        return;
    }
    // Stored before the lookup, so SpriteName reports it even when the atlas lacks it.
    _spriteName = std::move(value);
    set_sprite(atlas->GetSprite(*_spriteName));
}

void UIImage::SetAlpha(float value) {
    engine::Color c = color();
    c.a = value;
    set_color(c);
}

void UIImage::SetSpriteFromAnotherAtlas(const std::string& /*fullAtlasPath*/,
                                        const std::string& /*spriteName*/) {}
