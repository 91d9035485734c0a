/*
 * Keeps a texture per surface together with a record of the paint calls that produced it. Painting
 * goes two ways at once: pixels are blended through stamp(), and the points go into runs_ and
 * points_ tagged with the current stroke. Undoing a stroke drops its runs, repaints the clean look
 * and replays the rest through the same drawing functions, so drawing must depend only on the
 * recorded values and the texels.
 */
#include "engine/paint/paintable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/material.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the order in which statics are initialised.
std::vector<Paintable*>& registry() {
    static std::vector<Paintable*> live;
    return live;
}

// A fixed noise in -1..1 for each texel, so the clean look is the same every time.
float texel_noise(int x, int y) {
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. The low 16 bits then
    // map 0 to -1 and 65535 to 1.
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Needs edge0 and edge1 to differ, or the division breaks down; stamp() sees to that by capping
// hardness.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

const std::vector<Paintable*>& Paintable::all() {
    return registry();
}

void Paintable::on_create() {
    texture_ = std::make_shared<Texture>(std::max(texture_width, 1), std::max(texture_height, 1));
    texture_->wrap = WrapMode::Repeat;
    // Copied before clear(), which paints from these copies. Later edits to the public fields
    // therefore cannot change what an undo repaints.
    made_clean_color_ = clean_color;
    made_grain_ = grain;
    clear();
    if (auto material = get_component<MeshRenderer>()->material()) material->set_main_texture(texture_);
    // The callbacks capture this, so on_destroy must remove them before the surface goes.
    undo_ = Painting::add_surface([this] { clear(); },
                                  {[this] { return last_stroke(); }, [this](int stroke) { undo_stroke(stroke); }});
    registry().push_back(this);
}

void Paintable::on_destroy() {
    Painting::remove_surface(undo_);
    std::erase(registry(), this);
}

void Paintable::paint_clean() {
    std::vector<Color32>& pixels = texture_->edit_pixels();
    const int w = texture_->width();
    for (int y = 0; y < texture_->height(); ++y) {
        for (int x = 0; x < w; ++x) {
            Color c = made_clean_color_ * (1.0f + made_grain_ * texel_noise(x, y));
            c.a = 1.0f;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = Color32(c);
        }
    }
}

void Paintable::clear() {
    paint_clean();
    runs_.clear();
    points_.clear();
}

// Starts a new run every time, even in the same stroke. Its single point is the start that a
// following paint_line can extend.
void Paintable::paint(Vector2 uv, Color color, float radius, float hardness) {
    draw_splat(uv, color, radius, hardness);
    runs_.push_back({Painting::current_stroke(), color, radius, hardness, true,
                     static_cast<std::uint32_t>(points_.size()), 1});
    points_.push_back(uv);
}

void Paintable::paint_line(Vector2 from, Vector2 to, Color color, float radius, float hardness) {
    draw_line(from, to, color, radius, hardness);
    const int stroke = Painting::current_stroke();
    // A brush held against the surface paints a line a frame, each from where the last ended:
    // one run of points, eight bytes a frame.
    if (!runs_.empty()) {
        Run& run = runs_.back();
        // Exactly the same colour: the run is painted again with its own.
        const bool same_colour = run.color.r == color.r && run.color.g == color.g && run.color.b == color.b &&
                                 run.color.a == color.a;
        // The last recorded point is always the end of the last run, because runs and points are
        // appended together. Exact float comparison is intended: the brush passes back the very uv
        // it painted last.
        const bool goes_on = run.stroke == stroke && same_colour && run.radius == radius &&
                             run.hardness == hardness && points_.back().x == from.x && points_.back().y == from.y;
        if (goes_on) {
            points_.push_back(to);
            ++run.count;
            return;
        }
    }
    runs_.push_back({stroke, color, radius, hardness, false, static_cast<std::uint32_t>(points_.size()), 2});
    points_.push_back(from);
    points_.push_back(to);
}

// Painting asks every surface, including those the stroke did not touch; these find nothing to
// drop and return before any repainting.
void Paintable::undo_stroke(int stroke) {
    std::vector<Run> kept;
    std::vector<Vector2> kept_points;
    for (const Run& run : runs_) {
        if (run.stroke == stroke) continue;
        Run moved = run;
        // Points are packed again without the dropped ones, so each start index moves: a run
        // starting at 3 behind a dropped run of three points now starts at 0.
        moved.first = static_cast<std::uint32_t>(kept_points.size());
        kept_points.insert(kept_points.end(), points_.begin() + run.first, points_.begin() + run.first + run.count);
        kept.push_back(moved);
    }
    if (kept.size() == runs_.size()) return;
    // The same calls on the same texels in the same order give the same pixels.
    paint_clean();
    for (const Run& run : kept) {
        const Vector2* p = kept_points.data() + run.first;
        if (run.splat_first) draw_splat(p[0], run.color, run.radius, run.hardness);
        for (std::uint32_t i = 1; i < run.count; ++i) draw_line(p[i - 1], p[i], run.color, run.radius, run.hardness);
    }
    runs_ = std::move(kept);
    points_ = std::move(kept_points);
}

// Counts capacity rather than size, so memory still reserved after clear() is included.
std::size_t Paintable::stroke_bytes() const {
    return runs_.capacity() * sizeof(Run) + points_.capacity() * sizeof(Vector2);
}

void Paintable::draw_splat(Vector2 uv, Color color, float radius, float hardness) {
    std::vector<Color32>& pixels = texture_->edit_pixels();
    stamp(uv.x * static_cast<float>(texture_->width()), uv.y * static_cast<float>(texture_->height()), color, radius,
          hardness, pixels);
}

void Paintable::draw_line(Vector2 from, Vector2 to, Color color, float radius, float hardness) {
    float du = to.x - from.x;
    du -= std::round(du);  // the shorter way round
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    const float dx = du * w, dy = (to.y - from.y) * h;
    const float length = std::hypot(dx, dy);
    // Stamps lie at most a quarter radius apart, or half a texel for tiny brushes. With radius 14
    // the spacing is 3.5, so a 10 texel line takes 3 steps. A line of no length still stamps once.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(radius * 0.25f, 0.5f))));
    std::vector<Color32>& pixels = texture_->edit_pixels();
    // Starts at 1 because the start point is taken as already painted; the end point is stamped.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        stamp(from.x * w + dx * t, from.y * h + dy * t, color, radius, hardness, pixels);
    }
}

void Paintable::stamp(float cx, float cy, Color color, float radius, float hardness, std::vector<Color32>& pixels) {
    const int w = texture_->width(), h = texture_->height();
    // The cap below 1 keeps inner under a positive radius, leaving a thin fade. For radius 14 and
    // hardness 0.55, inner is 7.7, and a texel 10.85 away gets strength 0.5.
    const float inner = radius * std::clamp(hardness, 0.0f, 0.999f);
    // Rows are clipped at the top and bottom, while columns may run past either side and are
    // wrapped per texel below.
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + radius)));
    const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            float strength = 1.0f - smoothstep(inner, radius, d);
            if (strength <= 0.0f) continue;
            // The remainder of a negative number is negative in C++, hence the added width: x = -3
            // at width 1024 gives 1021.
            int wx = ((x % w) + w) % w;  // u wraps round the surface
            Color32& texel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(wx)];
            Color mixed = Color::lerp(texel.to_color(), color, strength);
            mixed.a = 1.0f;
            texel = Color32(mixed);
        }
    }
}

bool Paintable::raycast(const Ray& ray, MeshHit& hit) const {
    const auto* filter = get_component<MeshFilter>();
    const auto& mesh = filter->shared_mesh();
    if (!mesh) return false;
    return raycaster_.raycast(mesh, transform().local_to_world(), ray, hit);
}

}  // namespace engine
