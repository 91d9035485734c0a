#pragma once

// Text: lines of text in a rectangle, with a font, a size and an alignment. Lines break at
// '\n' only; a block of several lines is aligned as a whole.

#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    int font_size() const { return font_size_; }
    void set_font_size(int size);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor alignment);
    float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float spacing);
    const std::shared_ptr<Font>& font();
    void set_font(std::shared_ptr<Font> font);

    int line_count() const;
    const Texture* main_texture() const override;

protected:
    void on_populate_mesh(UiVertexBuilder& builder) override;
    void on_late_frame() override;

private:
    std::string text_;
    int font_size_ = 32;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float line_spacing_ = 1.0f;
    std::shared_ptr<Font> font_;
    std::uint64_t built_atlas_ = 0;
    // The atlas the mesh's coordinates are in: a text not yet rebuilt after the atlas grew
    // draws from the one it was built with.
    std::shared_ptr<Texture> built_texture_;
};

}  // namespace engine
