#pragma once

// UIImage: the UI image bound to an atlas, so that its picture is chosen by sprite name, and
// with its opacity as a property of its own.
//
//   icon.SetUIAtlas(atlas);
//   icon.SetSpriteName("coin");  // the atlas's first sprite called "coin", or none
//   icon.SetAlpha(0.5f);

#include <memory>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "framework/ui/ugui_atlas.h"

class UIImage : public engine::Image {
public:
    static constexpr const char* kEditorMenu = "UI/UIImage";

    // Read by nothing here; kept for the editor.
    std::shared_ptr<engine::Texture> _atlasTexture;

    // Changing the atlas leaves the picture as it is until the next SetSpriteName.
    const engine::Ref<UGUIAtlas>& UIAtlas() const { return _uiAtlas; }
    void SetUIAtlas(engine::Ref<UGUIAtlas> value) { _uiAtlas = std::move(value); }

    // The name last taken from an atlas; none until a name is first set with an atlas.
    const std::optional<std::string>& SpriteName() const { return _spriteName; }
    // Shows the atlas's sprite of that name, or no sprite when the atlas lacks it. Without an
    // atlas (none, or destroyed) the image shows no sprite and the name stays as it was.
    void SetSpriteName(std::string value);

    // The alpha of the image's colour; setting it keeps red, green and blue.
    float Alpha() const { return color().a; }
    void SetAlpha(float value);

    // Loading another atlas by path needs the game's own resource loading, which this
    // framework does not have: the base does nothing, and a game that loads atlases
    // overrides it.
    virtual void SetSpriteFromAnotherAtlas(const std::string& fullAtlasPath,
                                           const std::string& spriteName);

private:
    engine::Ref<UGUIAtlas> _uiAtlas;
    std::optional<std::string> _spriteName;
};
