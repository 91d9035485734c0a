#pragma once

// Font: glyphs rasterised by FreeType into one atlas texture (white, coverage as alpha), at
// each pixel size asked for. The UI's default font is DejaVu Sans.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        float advance = 0;  // pen movement, in pixels
        float left = 0;     // from the pen to the bitmap's left edge
        float top = 0;      // from the baseline up to the bitmap's top edge
        float width = 0;    // bitmap size in pixels (0 for a space)
        float height = 0;
        Rect atlas;  // the bitmap in the atlas, in its pixels from the bottom left
    };

    // DejaVu Sans ($POTTERY_FONT names another file); InvalidOperationError when none loads.
    static std::shared_ptr<Font> default_font();
    // FormatError for a file FreeType cannot read.
    static std::shared_ptr<Font> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& glyph(char32_t code_point, int pixel_size);
    // Baseline to baseline, and baseline up to the tallest letters, at a pixel size.
    float line_height(int pixel_size);
    float ascender(int pixel_size);

    // 1024 pixels wide and, at first, 128 high: it grows taller (a new texture, the glyphs
    // where they were) as glyphs fill it, up to 1024, and past that is cleared.
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    // Changes when the atlas grows or is cleared to make room: texts built before rebuild.
    std::uint64_t atlas_version() const { return atlas_version_; }

private:
    Font() = default;
    void set_size(int pixel_size);
    void clear_atlas();
    void grow_atlas(int height);

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int current_size_ = 0;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    std::uint64_t atlas_version_ = 1;
    int pen_x_ = 1, pen_y_ = 1, row_height_ = 0;  // where the next bitmap goes
};

}  // namespace engine
