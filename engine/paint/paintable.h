#pragma once

// Paintable: a surface that brushes paint on. It gives its renderer's own material a
// "_MainTex" of its own, cleared to its clean look (an even colour with a faint grain, which
// the scene chooses), and takes paint as soft round splats in texture space; the texture wraps
// round in u, so a splat or a stroke over the seam lands on both sides of it. Undo-all
// (engine::Painting) clears it back to the clean look; undo-last takes back one stroke by
// painting the others again from what it recorded of them (the points, colour and size of
// each run of splats), which keeps a few bytes a frame of painting where a copy of the
// texels under each stroke would keep hundreds of kilobytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/paint/mesh_raycast.h"
#include "engine/paint/painting.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace engine {

class Paintable : public Component {
public:
    using RequiredComponents = Requires<MeshFilter, MeshRenderer>;

    // Set before the component is created (scene data).
    int texture_width = 1024;  // around (u)
    int texture_height = 512;  // along (v)
    Color clean_color{0.5f, 0.5f, 0.5f, 1.0f};
    float grain = 0.035f;  // brightness noise of the clean look, either way

    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // A splat centred at uv: full strength out to radius × hardness, fading to nothing at
    // radius (texels).
    void paint(Vector2 uv, Color color, float radius, float hardness);
    // Splats along the way from `from` to `to`, the shorter way round in u.
    void paint_line(Vector2 from, Vector2 to, Color color, float radius, float hardness);
    // Back to the clean look: every stroke taken back.
    void clear();
    // Takes back what stroke `stroke` laid here: the other strokes are painted again, as they
    // were, from the clean look.
    void undo_stroke(int stroke);
    // The newest stroke that laid paint here, or -1.
    int last_stroke() const { return runs_.empty() ? -1 : runs_.back().stroke; }
    // What the recorded strokes take in memory.
    std::size_t stroke_bytes() const;

    // Where a world ray meets the surface's current mesh.
    bool raycast(const Ray& ray, MeshHit& hit) const;

    // The live surfaces, in creation order.
    static const std::vector<Paintable*>& all();

protected:
    void on_create() override;
    void on_destroy() override;

private:
    // Splats of one colour and size along points: a splat at the first when `splat_first`,
    // then a line from each point to the next. A stroke is one or more runs.
    struct Run {
        int stroke;
        Color color;
        float radius;
        float hardness;
        bool splat_first;
        std::uint32_t first;  // into points_
        std::uint32_t count;
    };
    void draw_splat(Vector2 uv, Color color, float radius, float hardness);
    void draw_line(Vector2 from, Vector2 to, Color color, float radius, float hardness);
    void stamp(float cx, float cy, Color color, float radius, float hardness, std::vector<Color32>& pixels);
    // Paints the clean look over the whole texture; made afresh each time rather than kept,
    // from the colour and grain the surface was created with.
    void paint_clean();

    std::shared_ptr<Texture> texture_;
    Color made_clean_color_;
    float made_grain_ = 0.0f;
    std::vector<Run> runs_;
    std::vector<Vector2> points_;
    Painting::Handle undo_ = 0;
    mutable MeshRaycaster raycaster_;  // a brush casts at the surface every frame it paints
};

}  // namespace engine
