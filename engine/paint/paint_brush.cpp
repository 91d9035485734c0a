/*
 * Each late frame turns the press state and the ray from the camera through the tip into one paint
 * call on the nearest surface hit. Two flags carry state between frames: one lets a splat join the
 * last one as a line, the other keeps a whole press under one undo stroke.
 */
#include "engine/paint/paint_brush.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/paint/painting.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// A jump further than this (in texture units) between frames starts a new stroke instead
// of smearing across the texture: the ray moved to another part of the surface.
constexpr float kStrokeJump = 0.15f;

bool pressing() {
    return Input::touch_count() > 0 || Input::get_mouse_button(0);
}

}  // namespace

void PaintBrush::on_late_frame() {
    if (!Gestures::enabled() || !pressing() || !camera || !tip) {
        stroking_ = false;
        stroke_open_ = false;
        return;
    }
    const Vector3 eye = camera->transform().position();
    const Ray ray(eye, tip->transform().position() - eye);
    Paintable* surface = nullptr;
    MeshHit nearest;
    for (Paintable* candidate : Paintable::all()) {
        MeshHit hit;
        if (!candidate->active_and_enabled() || !candidate->raycast(ray, hit)) continue;
        if (surface == nullptr || hit.distance < nearest.distance) {
            surface = candidate;
            nearest = hit;
        }
    }
    if (surface == nullptr) {
        // Missing every surface breaks the line but leaves stroke_open_ set, so paint laid after
        // sliding back on belongs to the same undo stroke.
        stroking_ = false;
        return;
    }
    const auto* renderer = tip->get_component<MeshRenderer>();
    const auto material = renderer != nullptr ? renderer->shared_material() : nullptr;
    const Color color = material ? material->color() : Color::white();
    // Takes the shorter way round the seam: from u 0.98 to 0.02 the difference is -0.96, rounding
    // removes -1, and 0.04 still joins.
    float du = nearest.uv.x - last_uv_.x;
    du -= std::round(du);
    const bool joined = stroking_ && last_surface_.get() == surface && std::abs(du) < kStrokeJump &&
                        std::abs(nearest.uv.y - last_uv_.y) < kStrokeJump;
    // Must come before painting, since the surface records its runs under Painting's current
    // stroke.
    if (!stroke_open_) {
        Painting::begin_stroke();
        stroke_open_ = true;
    }
    if (joined)
        surface->paint_line(last_uv_, nearest.uv, color, radius, hardness);
    else
        surface->paint(nearest.uv, color, radius, hardness);
    stroking_ = true;
    last_surface_ = *surface;
    last_uv_ = nearest.uv;
}

}  // namespace engine
