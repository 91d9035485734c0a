// Atlas images: sprites found by their exact name, the picture changed by sprite name only
// while an atlas is bound, the shared sprite list emptied with its atlas, and the alpha.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/ui/ugui_atlas.h"
#include "framework/ui/ui_image.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;

// An atlas of four sprites cut from one texture; "coin" is in it twice.
struct AtlasImageTest : ::testing::Test {
    Harness h;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(64, 16);
    std::shared_ptr<Sprite> coin = cut("coin", 0);
    std::shared_ptr<Sprite> capitalCoin = cut("Coin", 16);
    std::shared_ptr<Sprite> secondCoin = cut("coin", 32);
    std::shared_ptr<Sprite> gem = cut("gem", 48);
    UGUIAtlas& atlas = make_atlas("Atlas", {coin, capitalCoin, secondCoin, gem});
    SceneObject& canvas = make_canvas();
    UIImage& image = make_image(canvas, "Icon");

    std::shared_ptr<Sprite> cut(const char* name, float x) {
        return Sprite::create(name, texture, Rect{x, 0, 16, 16});
    }
    UGUIAtlas& make_atlas(const char* name, UGUIAtlas::SpriteList sprites) {
        auto& a = SceneObject::create(name).add_component<UGUIAtlas>();
        a.SetAtlas(texture);
        a.SetAllSprites(std::make_shared<UGUIAtlas::SpriteList>(std::move(sprites)));
        return a;
    }
};

TEST_F(AtlasImageTest, ASpriteIsFoundByItsExactNameTheEarlierOfTwoFirst) {
    const std::pair<const char*, std::shared_ptr<Sprite>> cases[] = {
        {"coin", coin}, {"Coin", capitalCoin}, {"COIN", nullptr},
        {"gem", gem},   {"ruby", nullptr},     {"", nullptr},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(atlas.GetSprite(name), expected) << '"' << name << '"';
}

TEST_F(AtlasImageTest, TheSpriteNameChoosesThePictureOnlyWhileAnAtlasIsBound) {
    image.set_sprite(gem);
    EXPECT_EQ(image.SpriteName(), std::nullopt) << "nothing resolved when created";
    EXPECT_EQ(image.sprite(), gem) << "the sprite stored with it";

    image.SetSpriteName("coin");
    EXPECT_EQ(image.sprite(), nullptr) << "no atlas: no sprite";
    EXPECT_EQ(image.SpriteName(), std::nullopt) << "and the name is not taken";

    image.SetUIAtlas(atlas);
    EXPECT_EQ(image.sprite(), nullptr) << "binding alone changes nothing";
    image.SetSpriteName("coin");
    EXPECT_EQ(image.sprite(), coin);
    EXPECT_EQ(image.SpriteName(), "coin");

    image.SetSpriteName("ruby");
    EXPECT_EQ(image.sprite(), nullptr) << "a name the atlas lacks";
    EXPECT_EQ(image.SpriteName(), "ruby");

    image.SetSpriteName("gem");
    auto otherGem = cut("gem", 0);
    auto& other = make_atlas("Other", {otherGem});
    image.SetUIAtlas(other);
    EXPECT_EQ(image.sprite(), gem) << "a new atlas shows on the next name";
    image.SetSpriteName("gem");
    EXPECT_EQ(image.sprite(), otherGem);

    destroy_immediate(other);
    image.SetSpriteName("coin");
    EXPECT_EQ(image.sprite(), nullptr) << "a destroyed atlas counts as none";
    EXPECT_EQ(image.SpriteName(), "gem");
}

TEST_F(AtlasImageTest, ADestroyedAtlasEmptiesTheListItHandedOut) {
    std::shared_ptr<UGUIAtlas::SpriteList> held = atlas.AllSprites();
    EXPECT_EQ(held->size(), 4u);
    EXPECT_EQ(held, atlas.AllSprites()) << "its own list, not a copy";
    long textureUsers = texture.use_count();
    destroy_immediate(atlas);
    EXPECT_TRUE(held->empty());
    EXPECT_EQ(texture.use_count(), textureUsers - 1) << "the texture let go";
}

TEST_F(AtlasImageTest, AlphaChangesOnlyTheOpacityAndRedraws) {
    image.set_color(Color::red());
    image.mesh();
    image.SetAlpha(0.5f);
    EXPECT_EQ(image.color(), Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(image.Alpha(), 0.5f);
    EXPECT_TRUE(image.dirty());
    EXPECT_EQ(image.mesh().front().color, Color32(255, 0, 0, 128));
}

}  // namespace
