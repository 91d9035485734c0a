/*
 * Keeps a rectangle's anchors, pivot and size in step with the position held by its Transform. The
 * setters read the anchored position, change their field and write the position back, so the
 * offset from the anchors survives and the local position gives way. Each such write is
 * remembered, which lets layout() tell its own positions from moves made elsewhere. Sizes are
 * worked out up the chain of parents on every call, not cached.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

void UiRect::on_create() {
    remember();
}

void UiRect::set_anchor_min(Vector2 anchor) {
    set_anchors(anchor, anchor_max_);
}
void UiRect::set_anchor_max(Vector2 anchor) {
    set_anchors(anchor_min_, anchor);
}

void UiRect::set_anchors(Vector2 min, Vector2 max) {
    // Must be read before the anchors change, since the reference point depends on them. In a
    // centred parent 200 wide, moving both x anchors from 0.5 to 1 shifts the reference from 0 to
    // 100, so an offset of 10 goes from local x 10 to 110.
    Vector2 keep = anchored_position();
    anchor_min_ = min;
    anchor_max_ = max;
    set_anchored_position(keep);
}

void UiRect::set_pivot(Vector2 pivot) {
    Vector2 keep = anchored_position();
    pivot_ = pivot;
    set_anchored_position(keep);
}

void UiRect::set_size_delta(Vector2 size) {
    Vector2 keep = anchored_position();
    size_delta_ = size;
    set_anchored_position(keep);
}

void UiRect::set_size(Vector2 size) {
    const UiRect* parent = parent_rect();
    Vector2 parent_size = parent != nullptr ? parent->size() : Vector2();
    // The inverse of size(): to be 150 wide with anchors 0 to 1 in a parent of 200, the delta is
    // -50.
    set_size_delta(size - Vector2::scale(anchor_max_ - anchor_min_, parent_size));
}

const UiRect* UiRect::parent_rect() const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? parent->scene_object().get_component<UiRect>() : nullptr;
}

Vector2 UiRect::size() const {
    const UiRect* parent = parent_rect();
    // Without a parent rectangle the anchors add nothing and the size is size_delta_ alone.
    Vector2 parent_size = parent != nullptr ? parent->size() : Vector2();
    return Vector2::scale(anchor_max_ - anchor_min_, parent_size) + size_delta_;
}

Rect UiRect::local_rect() const {
    Vector2 s = size();
    // The pivot is the local origin: width 100 with pivot 0.5 starts at x = -50.
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 UiRect::anchor_reference() const {
    const UiRect* parent = parent_rect();
    if (parent == nullptr) return Vector2();
    Rect area = parent->local_rect();
    Vector2 low(area.x + area.width * anchor_min_.x, area.y + area.height * anchor_min_.y);
    Vector2 high(area.x + area.width * anchor_max_.x, area.y + area.height * anchor_max_.y);
    // Stretched anchors refer to the point of their span that lines up with the pivot.
    return {low.x + (high.x - low.x) * pivot_.x, low.y + (high.y - low.y) * pivot_.y};
}

Vector2 UiRect::anchored_position() const {
    Vector3 p = transform().local_position();
    return Vector2(p.x, p.y) - anchor_reference();
}

void UiRect::set_anchored_position(Vector2 position) {
    Vector2 p = position + anchor_reference();
    Vector3 local = transform().local_position();
    transform().set_local_position({p.x, p.y, local.z});
    remember();
}

void UiRect::remember() {
    anchored_ = anchored_position();
    // Read back from the Transform, so that layout() compares like with like.
    written_ = transform().local_position();
    known_ = true;
}

void UiRect::layout() {
    if (!known_) remember();
    Vector3 now = transform().local_position();
    if (now != written_) {
        remember();  // moved by someone else: that is the position now
    } else {
        // With anchor 1, offset -10 and a centred parent growing from 200 to 300, local x goes
        // from 90 to 140.
        set_anchored_position(anchored_);  // the parent may have changed size
    }
    Vector2 s = size();
    if (s != last_size_) {
        last_size_ = s;
        size_changed_ = true;
    }
}

bool UiRect::take_size_changed() {
    // Reading clears the flag, so only the first caller after a change sees it.
    bool changed = size_changed_;
    size_changed_ = false;
    return changed;
}

void UiRect::world_corners(Vector3 out[4]) const {
    Rect r = local_rect();
    const Transform& t = transform();
    out[0] = t.transform_point({r.x, r.y, 0});
    out[1] = t.transform_point({r.x, r.y + r.height, 0});
    out[2] = t.transform_point({r.x + r.width, r.y + r.height, 0});
    out[3] = t.transform_point({r.x + r.width, r.y, 0});
}

Vector2 UiRect::world_centre() const {
    Rect r = local_rect();
    Vector3 centre = transform().transform_point({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    return {centre.x, centre.y};
}

bool UiRect::contains_world_point(Vector2 point) const {
    Vector3 local =
        transform().inverse_transform_point({point.x, point.y, transform().position().z});
    Rect r = local_rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

}  // namespace engine
