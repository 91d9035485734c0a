/*
 * Draws glyphs with FreeType on first use and packs them into one atlas texture, in rows from the
 * bottom up. A glyph is looked up by size and code point; a new one is rendered, placed at the pen
 * and remembered. When a row is full the pen moves up, when the height runs out the atlas doubles,
 * and at its greatest height it is emptied and filled anew. Growing and emptying both raise the
 * atlas version, since either makes earlier texture coordinates or the texture itself out of date.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>

#include "engine/core/errors.h"

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;        // its width, and its greatest height
constexpr int kFirstAtlasHeight = 128;  // what a game's few sizes of text first need

FT_Face face_of(void* face) {
    return static_cast<FT_Face>(face);
}

}  // namespace

// The search runs once and its font is shared from then on. If it throws, the static stays
// uninitialised and the next call searches again.
std::shared_ptr<Font> Font::default_font() {
    static std::shared_ptr<Font> font = [] {
        std::vector<std::string> candidates;
        if (const char* chosen = std::getenv("POTTERY_FONT")) candidates.emplace_back(chosen);
        candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        candidates.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
        for (const std::string& path : candidates) {
            if (!std::filesystem::exists(path)) continue;
            try {
                // A file that exists but does not load as a font gives way to the next candidate.
                return load(path);
            } catch (const FormatError&) {
            }
        }
        throw InvalidOperationError(
            "No font for the UI: install fonts-dejavu-core or set POTTERY_FONT.");
    }();
    return font;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw FormatError("FreeType does not start.");
    // Stored as soon as it is made, so that the destructor frees the library when a later step
    // throws.
    font->library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw FormatError("The file \"" + path + "\" is not a font.");
    font->face_ = face;
    font->atlas_ = std::make_shared<Texture>(kAtlasSize, kFirstAtlasHeight);
    font->atlas_->filter = FilterMode::Bilinear;
    font->atlas_->wrap = WrapMode::Clamp;
    // White even where transparent: bilinear filtering at a glyph's edge then blends only alpha
    // and brings in no dark fringe.
    font->atlas_->fill(Color32(255, 255, 255, 0));
    return font;
}

Font::~Font() {
    // The face goes before its library, because FT_Done_FreeType also frees the faces that library
    // still has.
    if (face_ != nullptr) FT_Done_Face(face_of(face_));
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// The face holds one size at a time, so whatever reads its metrics or loads a glyph calls this
// first. A width of 0 tells FreeType to use the height for both.
void Font::set_size(int pixel_size) {
    if (pixel_size == current_size_) return;
    FT_Set_Pixel_Sizes(face_of(face_), 0, static_cast<FT_UInt>(pixel_size));
    current_size_ = pixel_size;
}

float Font::line_height(int pixel_size) {
    set_size(pixel_size);
    // FreeType gives metrics in 64ths of a pixel: 1216 means 19 pixels.
    return static_cast<float>(face_of(face_)->size->metrics.height) / 64.0f;
}

float Font::ascender(int pixel_size) {
    set_size(pixel_size);
    return static_cast<float>(face_of(face_)->size->metrics.ascender) / 64.0f;
}

void Font::clear_atlas() {
    glyphs_.clear();
    atlas_->fill(Color32(255, 255, 255, 0));
    // Starts one texel in, leaving an empty border at the atlas's edge.
    pen_x_ = pen_y_ = 1;
    row_height_ = 0;
    ++atlas_version_;
}

// The height must not be less than the present one. The width stays the same, so each old pixel
// keeps its index and the copy needs no work row by row.
void Font::grow_atlas(int height) {
    auto grown = std::make_shared<Texture>(kAtlasSize, height);
    grown->filter = atlas_->filter;
    grown->wrap = atlas_->wrap;
    std::vector<Color32>& pixels = grown->edit_pixels();
    const std::vector<Color32>& old = atlas_->pixels();
    std::copy(old.begin(), old.end(), pixels.begin());  // row 0 is the bottom: glyphs stay put
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(old.size()), pixels.end(), Color32(255, 255, 255, 0));
    atlas_ = std::move(grown);
    ++atlas_version_;
}

const Font::Glyph& Font::glyph(char32_t code_point, int pixel_size) {
    auto key = std::make_pair(pixel_size, code_point);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    set_size(pixel_size);
    FT_Face face = face_of(face_);
    Glyph g;
    // A character that fails to load is drawn as a question mark. If that fails too, the glyph is
    // stored without a bitmap, so the load is not tried again on each lookup.
    if (FT_Load_Char(face, code_point, FT_LOAD_RENDER) != 0 &&
        FT_Load_Char(face, U'?', FT_LOAD_RENDER) != 0)
        return glyphs_.emplace(key, g).first->second;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = static_cast<float>(slot->bitmap_left);
    g.top = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<float>(bitmap.width);
    g.height = static_cast<float>(bitmap.rows);
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0) {
        // The extra 1 keeps a free column at the right: at pen 1000 a glyph 30 wide needs 1031 of
        // 1024, so it starts a new row.
        if (pen_x_ + w + 1 > kAtlasSize) {  // next row
            pen_x_ = 1;
            pen_y_ += row_height_ + 1;
            row_height_ = 0;
        }
        // At pen height 120 a glyph 20 high needs 141 rows, so an atlas of 128 grows to 256.
        if (pen_y_ + h + 1 > atlas_->height() && atlas_->height() < kAtlasSize) {
            int height = atlas_->height();
            while (pen_y_ + h + 1 > height && height < kAtlasSize) height *= 2;
            grow_atlas(height);
        }
        if (pen_y_ + h + 1 > atlas_->height()) {  // full: start again (texts built before rebuild)
            clear_atlas();
            // Runs again from the top, since the pen is back at the first corner and the glyph is
            // not yet stored.
            return glyph(code_point, pixel_size);
        }
        // FreeType's rows run top down; the atlas's bottom up.
        std::vector<Color32>& pixels = atlas_->edit_pixels();
        for (int row = 0; row < h; ++row) {
            // The pitch is the step in bytes between rows, which need not equal the width.
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            int y = pen_y_ + (h - 1 - row);
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * kAtlasSize + pen_x_ + x)] =
                    Color32(255, 255, 255, source[x]);
        }
        // Kept in texels and not as fractions of the texture, so it stays right when the atlas
        // grows.
        g.atlas = Rect{static_cast<float>(pen_x_), static_cast<float>(pen_y_),
                       static_cast<float>(w), static_cast<float>(h)};
        // A gap of one texel keeps bilinear sampling from picking up the neighbouring glyph.
        pen_x_ += w + 1;
        row_height_ = std::max(row_height_, h);
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
