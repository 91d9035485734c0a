#pragma once

// UiRect: the rectangle of a UI object, laid out in its parent's rectangle. Anchors are
// fractions of the parent's rectangle; the pivot is the point of this one that its position
// names. The object's Transform keeps the position (so tweens and game code move UI as any
// object); the rectangle keeps the anchors, the pivot and the size, and keeps the position
// relative to its anchors when the parent changes size.

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class UiRect : public Component {
public:
    Vector2 anchor_min() const { return anchor_min_; }
    Vector2 anchor_max() const { return anchor_max_; }
    Vector2 pivot() const { return pivot_; }
    // The size beyond what the anchors give (all of it for anchors at one point).
    Vector2 size_delta() const { return size_delta_; }
    void set_anchor_min(Vector2 anchor);
    void set_anchor_max(Vector2 anchor);
    void set_anchors(Vector2 min, Vector2 max);
    void set_pivot(Vector2 pivot);
    void set_size_delta(Vector2 size);
    // Sets the size whatever the anchors.
    void set_size(Vector2 size);

    // In canvas units.
    Vector2 size() const;
    // The rectangle in its own local space, around the pivot.
    Rect local_rect() const;
    // The pivot relative to the anchors' reference point in the parent.
    Vector2 anchored_position() const;
    void set_anchored_position(Vector2 position);
    // The four corners in world space (screen pixels under a canvas): bottom left, top left,
    // top right, bottom right.
    void world_corners(Vector3 out[4]) const;
    // The rectangle's centre in world space (where a tap on it lands, under a canvas).
    Vector2 world_centre() const;
    // Whether a world point lies inside the rectangle (in the rectangle's plane).
    bool contains_world_point(Vector2 point) const;

    // The rectangle of the parent (the canvas for its top objects), or null.
    const UiRect* parent_rect() const;

    // Keeps the position relative to the anchors when the parent's size changed; called by
    // the layout pass, parents first.
    void layout();
    // True once since the last call when the size changed (graphics rebuild then).
    bool take_size_changed();

protected:
    void on_create() override;

private:
    Vector2 anchor_reference() const;
    void remember();

    Vector2 anchor_min_{0.5f, 0.5f};
    Vector2 anchor_max_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 size_delta_{100.0f, 100.0f};
    // What layout last saw, to tell its own writes from moves by others.
    Vector2 anchored_;
    Vector3 written_;
    bool known_ = false;
    Vector2 last_size_;
    bool size_changed_ = true;
};

}  // namespace engine
