#pragma once

// PotteryPrototype: the spinning lump of clay. On its first frame it measures its template
// mesh, classifies every vertex (caps, outer wall, inner wall) and indexes the vertices by
// height. A tool resting against it presses the clay toward the axis with a cosine fall-off
// every sixth contact report, within radius limits; a tool above it squashes it. After each
// step it publishes how close its size is to the target on the typed bus, and tells
// `Shaped` what changed; a reset is told there too.

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/normal_smoothing.h"
#include "game/pot/pot_state.h"

namespace GameViews {

struct VertInfo {
    bool OuterEnabled = false;  // may still move outward
    bool InnerEnabled = false;  // may still move inward
    bool IsCap = false;         // in the bottom or the top plane
    bool IsOuterSide = false;   // on the outer wall circle
    bool IsInnerSide = false;   // on the inner wall circle
};

// What shaped the clay in a step.
enum class ShapingTool { Clamp, Hand, Reset };

// One step of the pot's shaping, as it tells it once: the progress it published on the bus
// and what changed.
struct ShapingStep {
    float progress = 0.0f;    // as published (BMUpdateProgress)
    ShapingTool tool = ShapingTool::Clamp;
    float pressDepth = 0.0f;  // metres the clamp's head reached into the clay; 0 for the hand and a reset
    float height = 0.0f;      // the world height the step worked at; 0 for a reset
    engine::Vector3 size;     // the mesh's local bounds, which the progress measures
    float yScale = 1.0f;      // the pot's vertical scale after the step
};

class PotteryPrototype : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::MeshFilter, engine::MeshRenderer>;

    // Scene data.
    std::int32_t _Layer = 20;      // height slices
    std::int32_t _TouchRange = 3;  // reach of a touch, in slices
    // Set up from the template.
    float _Height = 0.1f;
    static constexpr float InnerOuterRatio = 0.8f;
    float _OuterRadius = 1.0f;
    float _InnerRadius = 0.5f;
    // Fixed.
    float _OuterMaxFactor = 2.0f;
    float _OuterMinFactor = 0.6f;
    float _VertMoveRatio = 0.005f;
    float _YScaleMax = 1.2f;
    float _YScaleMin = 0.8f;
    float _YScaleDelta = 0.01f;
    engine::Vector3 _FinalSize{1.6f, 3.0f, 1.6f};
    std::int32_t _CollisionIntDelta = 5;
    // Scene data.
    engine::Ref<engine::Camera> _Camera;
    std::vector<std::shared_ptr<engine::Material>> _BakeMaterials;
    // Taken on the first frame.
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::MeshCollider> meshCollider;
    // The model, built once on the first frame.
    std::vector<VertInfo> _VertInfo;
    std::map<float, std::vector<std::int32_t>> layerSortedIndices;  // exact heights; 0 and -0 are one key
    std::vector<engine::Vector3> primitiveVert;
    std::int32_t currCollisionInt = 0;
    // After each deformation step and each reset: the one word the game's own listeners
    // hear of it (the stage view hears the bus).
    engine::Event<const ShapingStep&> Shaped;

    // Takes back every paint stroke.
    void ResetUV();
    // The baked look: gloss and metal on the painted clay, the bake material laid over it.
    void Bake();
    // One deformation step at a world position (contact mode) or at a screen point with a
    // swipe (screen mode: outward and taller or shorter by the swipe's direction).
    void UpdateControlTransform(engine::Vector3 position, engine::Vector2 swipeVector, bool isScreenPoint);
    // Back to the template shape and height; publishes the progress.
    void ResetMesh();

    // The progress a mesh of local size `size` measures (what the bus is told).
    float ProgressOf(engine::Vector3 size) const;
    // The progress of the untouched template.
    float TemplateProgress() const { return ProgressOf(templateSize_); }
    // The clay's radius at a world height, metres from the axis: the widest of its ring of
    // vertices nearest that height, or nothing beyond its foot and rim by more than `margin`.
    std::optional<float> ClayRadiusAt(float worldY, float margin = 0.0f) const;

    // The pot as it is now: its mesh, height, paint and finish (the paint copied).
    PotState ReadState() const;
    // Shows the pot `state` describes: its mesh and height, its paint, and the fired look
    // when it was fired (the clay's own look otherwise). Publishes nothing: no play is made.
    void RestoreState(const PotState& state);

protected:
    void on_first_frame() override;
    void on_contact_enter(engine::Collider& other) override;
    void on_contact_stay(engine::Collider& other) override;
    void on_contact_leave(engine::Collider& other) override;

private:
    void Init();
    void InitVerticesBounds(std::vector<engine::Vector3> vertices, float height);
    void UpdateVerts(const std::vector<engine::Vector3>& vertices);
    // Publishes the progress and gives it back.
    float CalcProgress();
    void RebuildCollider();
    void TellStep(float progress, ShapingTool tool, float height);

    // Reused by every step, so that a warm step allocates nothing.
    std::vector<engine::Vector3> vertexScratch_;
    std::vector<std::int32_t> candidateScratch_;
    // The shaped wall's normals, welded across the texture seam and eased over the rings.
    engine::NormalSmoothing normalSmoothing_;
    std::optional<std::string> sender_;  // the pot object's instance id, as the bus's sender
    engine::Vector3 templateSize_;
    float contactDepth_ = 0.0f;  // how deep the tool whose contact runs a step reaches in
};

}  // namespace GameViews
