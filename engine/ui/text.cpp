/*
 * Lays UTF-8 text out as a textured quad for each visible glyph, in the rectangle's local space.
 * Setters only mark the vertices dirty; on_populate_mesh then decodes the text, splits it at
 * newlines, measures the lines and places the glyphs. Asking the font for a glyph can change its
 * shared atlas, so the text keeps the texture and version its mesh was built from, and
 * on_late_frame asks for a rebuild once the font's version differs.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::u32string decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // A sequence cut off by the end of the text is taken byte by byte, so the loop below never
        // reads past it.
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The shifted mask leaves the lead byte's payload bits. For hex C3 A9, extra is 1, C3 & 1F
        // is 3, and 3 << 6 | 29 makes E9.
        char32_t code = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) |
                   (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    set_vertices_dirty();
}

void Text::set_font_size(int size) {
    font_size_ = std::max(size, 1);
    set_vertices_dirty();
}

void Text::set_alignment(TextAnchor alignment) {
    alignment_ = alignment;
    set_vertices_dirty();
}

void Text::set_line_spacing(float spacing) {
    line_spacing_ = spacing;
    set_vertices_dirty();
}

const std::shared_ptr<Font>& Text::font() {
    if (!font_) font_ = Font::default_font();
    return font_;
}

void Text::set_font(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    set_vertices_dirty();
}

int Text::line_count() const {
    return text_.empty() ? 0 : static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1;
}

// Being const, it can't load the default font: until font() has run, a text with no font set gives
// null.
const Texture* Text::main_texture() const {
    if (built_texture_) return built_texture_.get();
    return font_ ? font_->atlas().get() : nullptr;
}

void Text::on_late_frame() {
    if (font_ && font_->atlas_version() != built_atlas_) set_vertices_dirty();
}

void Text::on_populate_mesh(UiVertexBuilder& builder) {
    Font& f = *font();
    // Recorded before the early return, or an empty text could be marked dirty again every late
    // frame.
    built_atlas_ = f.atlas_version();
    built_texture_.reset();
    if (text_.empty()) return;
    const std::u32string code_points = decode(text_);
    std::vector<std::u32string> lines(1);
    for (char32_t c : code_points) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    const float line_height = f.line_height(font_size_) * line_spacing_;
    const float ascender = f.ascender(font_size_);
    // The block: every line's width, and its height from the first ascender down.
    std::vector<float> widths;
    // This pass also asks for each glyph, so the atlas grows for them before any texture
    // coordinate is worked out.
    for (const auto& line : lines) {
        float w = 0;
        for (char32_t c : line)
            w += f.glyph(c, font_size_).advance;
        widths.push_back(w);
    }
    // With line height 40, ascender 30 and two lines at spacing 1, this is 40 + 30 + 5 = 75.
    // Centred in a rectangle 100 high from y -50, top is 37.5 and the first baseline 7.5.
    const float block_height = line_height * static_cast<float>(lines.size() - 1) + ascender +
                               (f.line_height(font_size_) - ascender) * 0.5f;
    const Rect r = rect().local_rect();
    // Relies on the order of TextAnchor: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment_) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment_) / 3;     // upper, middle, lower
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + (r.height + block_height) * 0.5f
                           : r.y + block_height;
    built_texture_ = f.atlas();
    built_atlas_ = f.atlas_version();  // the glyphs above may have grown it
    const Texture& atlas = *built_texture_;
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    const Color32 c = vertex_color();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float baseline = top - ascender - line_height * static_cast<float>(i);
        float x = column == 0   ? r.x
                  : column == 1 ? r.x + (r.width - widths[i]) * 0.5f
                                : r.x + r.width - widths[i];
        x = std::round(x);
        for (char32_t code : lines[i]) {
            const Font::Glyph& g = f.glyph(code, font_size_);
            if (g.width > 0 && g.height > 0) {
                float x0 = x + g.left, y1 = std::round(baseline) + g.top;
                float x1 = x0 + g.width, y0 = y1 - g.height;
                Vector2 uv0(g.atlas.x / aw, g.atlas.y / ah);
                Vector2 uv1((g.atlas.x + g.atlas.width) / aw, (g.atlas.y + g.atlas.height) / ah);
                builder.add_quad({{x0, y0, 0}, c, {uv0.x, uv0.y}}, {{x0, y1, 0}, c, {uv0.x, uv1.y}},
                                 {{x1, y1, 0}, c, {uv1.x, uv1.y}},
                                 {{x1, y0, 0}, c, {uv1.x, uv0.y}});
            }
            x += g.advance;
        }
    }
}

}  // namespace engine
