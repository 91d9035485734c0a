/*
 * Shapes the pot by moving the vertices of its mesh. Init measures the template and fills the
 * height index and the vertex flags; contacts and screen swipes then both end in
 * UpdateControlTransform, which picks vertices through that index, moves them in a scratch copy
 * and hands the copy to UpdateVerts. UpdateVerts renews bounds, normals and collider, after which
 * the progress goes to the bus and then to Shaped, so the mesh must be up to date before either is
 * told. Baking, reading and restoring work on the same mesh and materials but tell no step.
 */
#include "game/pot/pottery_prototype.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/paint/painting.h"
#include "engine/physics/physics.h"
#include "game/pot/rotate.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "game/tools/tools_item.h"

namespace GameViews {

using engine::Vector2;
using engine::Vector3;
using GameUtils::Control::ToolsItem;
using MessageBus::Messages::BMUpdateProgress;

namespace {

constexpr float kPi = 3.1415927f;  // single precision, as the fall-off is defined

// A texture of its own: a plain copy would share the device's copy of the original.
std::shared_ptr<engine::Texture> copy_of(const engine::Texture& texture) {
    auto copy = std::make_shared<engine::Texture>(texture.width(), texture.height(), texture.has_mipmaps());
    copy->filter = texture.filter;
    copy->wrap = texture.wrap;
    copy->set_pixels(texture.pixels());
    return copy;
}

// Null when the object carries no ToolsItem, which the contact handlers test for before doing
// anything.
ToolsItem* tool_of(engine::Collider& other) {
    return other.scene_object().get_component<ToolsItem>();
}

}  // namespace

// --- set-up ---

void PotteryPrototype::on_first_frame() {
    // Found before Init, which uses the filter and the renderer without a null test. Those two are
    // required components; the collider is not, so RebuildCollider copes without one.
    meshFilter = scene_object().get_component<engine::MeshFilter>();
    meshCollider = scene_object().get_component<engine::MeshCollider>();
    meshRenderer = scene_object().get_component<engine::MeshRenderer>();
    Init();
}

void PotteryPrototype::Init() {
    Vector3 size = meshRenderer->bounds().size();
    _OuterRadius = size.x * 0.5f;
    // A slice is the unit in which _TouchRange counts: a pot 3 high with 20 layers has slices of
    // 0.15, and a range of 3 then reaches 0.45 up and down. _Layer must not be 0.
    _Height = size.y / static_cast<float>(_Layer);
    _InnerRadius = size.x * 0.5f * InnerOuterRatio;
    const std::vector<Vector3>& vertices = meshFilter->mesh()->vertices();
    // Copied before any step moves a vertex, since ResetMesh returns to these positions and
    // TemplateProgress measures the size taken next.
    primitiveVert = vertices;
    templateSize_ = meshFilter->mesh()->bounds().size();
    // InitVerticesBounds appends to the lists in this map, so what an earlier run left would put
    // each index in twice and move its vertex twice in a step.
    layerSortedIndices.clear();
    InitVerticesBounds(vertices, size.y);
    if (auto* rotate = scene_object().get_component<ViewUtils::Rotate>()) rotate->speed = 50;
    transform().set_local_scale({1, 1, 1});
    sender_ = std::to_string(scene_object().instance_id());
}

void PotteryPrototype::InitVerticesBounds(std::vector<Vector3> vertices, float height) {
    _VertInfo.assign(vertices.size(), VertInfo());
    int inner_cap = 0, outer_cap = 0, other_cap = 0, outer = 0, inner = 0;
    const float outer_sq = _OuterRadius * _OuterRadius;
    const float inner_sq = _InnerRadius * _InnerRadius;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        // The key is the exact template height, so vertices share a ring only when their y values
        // are equal. Later steps look vertices up by this key and do not rebuild the map.
        layerSortedIndices[v.y].push_back(static_cast<std::int32_t>(i));
        VertInfo& info = _VertInfo[i];
        info.OuterEnabled = true;
        info.InnerEnabled = true;
        // The cap planes are y = 0 and y = height, so the template has to stand on its own origin
        // for its bottom to count as a cap.
        info.IsCap = v.y < 0.001f || std::abs(v.y - height) < 0.001f;
        float q = v.x * v.x + v.z * v.z;
        // Squared distances are compared, which spares a root but makes the tolerance one of
        // squares. With an inner radius of 0.8 the square is 0.64, so the inner test passes from
        // about 0.794 to 0.806.
        info.IsOuterSide = std::abs(q - outer_sq) < 0.001f;
        info.IsInnerSide = std::abs(q - inner_sq) < 0.01f;
        // A rim vertex is both a cap and a side, so the combined cases come first; each vertex is
        // counted once at most, and the counts serve the log alone.
        if (info.IsOuterSide && info.IsCap)
            ++outer_cap;
        else if (info.IsInnerSide && info.IsCap)
            ++inner_cap;
        else if (info.IsCap)
            ++other_cap;
        else if (info.IsOuterSide)
            ++outer;
        else if (info.IsInnerSide)
            ++inner;
    }
    engine::Log::info("InnerCap: {} OuterCap: {} OtherCap: {} Outer: {} Inner: {} Total: {}", inner_cap,
                      outer_cap, other_cap, outer, inner, vertices.size());
}

// --- painting and baking ---

void PotteryPrototype::ResetUV() { engine::Painting::undo_all(); }

void PotteryPrototype::Bake() {
    std::shared_ptr<engine::Material> own = meshRenderer->material();
    own->set_float("_GlossMapScale", 0.3f);
    own->set_float("_Metallic", 1.0f);
    std::shared_ptr<engine::Texture> painted = own->get_texture("_MainTex");
    std::vector<std::shared_ptr<engine::Material>> materials = meshRenderer->materials();
    // Gloss and metal are already set by now, so without a bake material the clay still changes
    // its finish and just lacks the second layer.
    if (_BakeMaterials.empty() || !_BakeMaterials[0]) {
        engine::Log::warning("The pot has no bake material to lay over its paint");
        return;
    }
    // Both materials now hold the same texture object, not two copies of the paint.
    _BakeMaterials[0]->set_texture("_MainTex", painted);
    if (materials.size() < 2) materials.resize(2);  // the scene gives two slots; do not write past one
    materials[1] = _BakeMaterials[0];
    meshRenderer->set_materials(std::move(materials));
}

// --- the state a kept pot is made of ---

PotState PotteryPrototype::ReadState() const {
    PotState state;
    const engine::Mesh& mesh = *meshFilter->mesh();
    state.vertices = mesh.vertices();
    state.uv = mesh.uv();
    state.triangles = mesh.triangles(0);
    // Sub-meshes are joined into one list behind the first, because RestoreState sets a single
    // triangle list.
    for (int sub = 1; sub < mesh.sub_mesh_count(); ++sub) {
        const auto& more = mesh.triangles(sub);
        state.triangles.insert(state.triangles.end(), more.begin(), more.end());
    }
    state.yScale = transform().local_scale().y;
    const std::shared_ptr<engine::Material> own = meshRenderer->shared_material();
    // Without a material the paint and finish fields keep the defaults of PotState.
    if (own) {
        if (auto painted = own->get_texture("_MainTex")) state.paint = copy_of(*painted);
        state.metallic = own->get_float("_Metallic");
        state.glossiness = own->get_float("_Glossiness");
        state.glossMapScale = own->get_float("_GlossMapScale");
    }
    const auto& materials = meshRenderer->shared_materials();
    // A filled second slot is what marks a pot as fired; Bake and RestoreState are where this
    // class fills it.
    if (materials.size() > 1 && materials[1]) {
        state.fired = true;
        state.glaze = materials[1]->color();
    }
    return state;
}

void PotteryPrototype::RestoreState(const PotState& state) {
    const std::shared_ptr<engine::Mesh>& mesh = meshFilter->mesh();
    // Emptied before the vertices are swapped, so that no triangle points past the end of a
    // shorter vertex list in between. The height index is not rebuilt here, so further shaping
    // relies on the state's vertices being in the template's order.
    mesh->set_triangles({});
    mesh->set_vertices(state.vertices);
    mesh->set_uv(state.uv);
    mesh->set_triangles(state.triangles);
    mesh->recalculate_bounds();
    mesh->recalculate_normals();
    meshFilter->set_mesh(mesh);
    RebuildCollider();
    Vector3 scale = transform().local_scale();
    transform().set_local_scale({scale.x, state.yScale, scale.z});

    std::shared_ptr<engine::Material> own = meshRenderer->material();
    // Into the texture the brush paints on, so the pot can still be painted afterwards.
    const std::shared_ptr<engine::Texture> current = own->get_texture("_MainTex");
    // Pixels are written in place only when both sizes match; otherwise the material gets a copy,
    // so that later strokes do not paint into the kept state.
    if (state.paint && current && current->width() == state.paint->width() &&
        current->height() == state.paint->height())
        current->set_pixels(state.paint->pixels());
    else if (state.paint)
        own->set_texture("_MainTex", copy_of(*state.paint));
    own->set_float("_Metallic", state.metallic);
    own->set_float("_Glossiness", state.glossiness);
    own->set_float("_GlossMapScale", state.glossMapScale);
    std::vector<std::shared_ptr<engine::Material>> materials = meshRenderer->materials();
    if (materials.size() < 2) materials.resize(2);
    // Cleared first, so a pot that was not fired loses the layer left by one shown before it.
    materials[1] = nullptr;
    if (state.fired && !_BakeMaterials.empty() && _BakeMaterials[0]) {
        _BakeMaterials[0]->set_color(state.glaze);
        // Read back from the material after the paint was restored above, so the glaze layer shows
        // the restored texture.
        _BakeMaterials[0]->set_texture("_MainTex", own->get_texture("_MainTex"));
        materials[1] = _BakeMaterials[0];
    }
    meshRenderer->set_materials(std::move(materials));
}

// --- contacts ---

// An object without a ToolsItem cannot be frozen or shape the pot: its contacts are ignored.
void PotteryPrototype::on_contact_enter(engine::Collider& other) {
    if (ToolsItem* tool = tool_of(other)) tool->SetFreeze(true, 1.0f);
}

void PotteryPrototype::on_contact_leave(engine::Collider& other) {
    if (ToolsItem* tool = tool_of(other)) tool->SetFreeze(false, 1.0f);
}

void PotteryPrototype::on_contact_stay(engine::Collider& other) {
    if (tool_of(other) == nullptr) return;
    // The count is shared by the tools in contact and goes on after a contact ends. With a delta
    // of 5, reports one to five only count and the sixth runs a step and starts over.
    ++currCollisionInt;
    if (currCollisionInt > _CollisionIntDelta) {
        // How far the tool's head reaches in past the clay's wall, for those who answer the press.
        const Vector3 at = other.transform().position();
        const Vector3 axis = transform().position();
        const float reach = other.bounds().extents.x;
        const std::optional<float> clay = ClayRadiusAt(at.y, reach);
        const float from_axis = Vector2(at.x - axis.x, at.z - axis.z).magnitude();
        // The tool's near edge lies at from_axis - reach. With clay at 1.0, the tool at 1.2 and a
        // reach of 0.3, the edge is at 0.9 and the depth 0.1. It is capped at the head's full
        // width and must be set before the step, whose TellStep reads and clears it.
        contactDepth_ = clay ? std::clamp(*clay - (from_axis - reach), 0.0f, 2.0f * reach) : 0.0f;
        UpdateControlTransform(at, Vector2(0, 0), false);
        currCollisionInt = 0;
    }
}

// --- shaping ---

void PotteryPrototype::UpdateControlTransform(Vector3 position, Vector2 swipeVector, bool isScreenPoint) {
    // A screen point becomes the x and y of the clay it hits, and a miss ends the call with
    // nothing changed or told. z is left as it came, because only x and y are used further on.
    Vector3 p = position;
    if (isScreenPoint) {
        engine::RayHit hit;
        engine::Ray ray = _Camera->screen_point_to_ray(p);
        if (!engine::Physics::ray_cast(ray, hit, std::numeric_limits<float>::infinity(),
                                       engine::Physics::kDefaultRaycastLayers))
            return;
        p.x = hit.point.x;
        p.y = hit.point.y;
    }
    const std::shared_ptr<engine::Mesh>& mesh = meshFilter->mesh();
    std::vector<Vector3>& v = vertexScratch_;
    // Worked on as a copy, so the mesh changes once, in UpdateVerts, when the whole step is
    // computed.
    v.assign(mesh->vertices().begin(), mesh->vertices().end());
    const float reach = _Height * static_cast<float>(_TouchRange);
    const engine::Transform& t = transform();

    std::vector<std::int32_t>& candidates = candidateScratch_;
    candidates.clear();
    for (const auto& [height, indices] : layerSortedIndices) {
        // Template heights go through the transform, so the choice follows the pot's present
        // vertical scale. The comparison is strict, which also leaves out the rings where the
        // fall-off would be zero.
        float h = t.transform_point({0, height, 0}).y;
        if (std::abs(p.y - h) < reach) candidates.insert(candidates.end(), indices.begin(), indices.end());
    }

    // The sign tells whether the swipe leads away from world x = 0: a swipe of -2 at x = -0.5
    // gives +1, so outward. A product of 0 moves no wall in screen mode, while contact mode always
    // presses inward.
    const float s = swipeVector.x * p.x;
    const bool outward = isScreenPoint && s > 0;
    const bool skip_inward = isScreenPoint && !(s < 0);
    const float wall = _OuterRadius - _InnerRadius;
    for (std::int32_t c : candidates) {
        Vector3& vertex = v[static_cast<std::size_t>(c)];
        VertInfo& info = _VertInfo[static_cast<std::size_t>(c)];
        Vector3 d = t.transform_direction(t.inverse_transform_point({vertex.x, 0, vertex.z}));
        float max, min;
        if (info.IsCap || info.IsOuterSide) {
            // Inner limits are the outer ones less the wall thickness, so the wall keeps its room
            // at both ends. For radii 1.0 and 0.8 the outer range is 0.6 to 2.0 and the inner 0.4
            // to 1.8.
            max = _OuterMaxFactor * _OuterRadius;
            min = _OuterMinFactor * _OuterRadius;
        } else {
            max = _OuterMaxFactor * _OuterRadius - wall;
            min = _OuterMinFactor * _OuterRadius - wall;
        }
        float hv = t.transform_point(vertex).y;
        float length = d.magnitude();
        info.OuterEnabled = (max - length) > 0;
        info.InnerEnabled = (length - min) > 0;
        float distance = std::abs(p.y - hv);
        // The cosine runs from 1 at the touched height to 0 at the edge of the reach. Halfway it
        // is about 0.71, so a ratio of 0.005 moves a vertex by about 0.0035 there.
        float falloff = std::cos((distance / reach) * kPi * 0.5f);
        float amount = _VertMoveRatio * falloff;
        Vector3 direction = d.normalized();
        if (outward && info.OuterEnabled) vertex = vertex + direction * amount;
        if (!skip_inward && info.InnerEnabled) vertex = vertex - direction * amount;
    }

    float bounds_height = meshRenderer->bounds().size().y;
    Vector3 scale = transform().local_scale();
    if (isScreenPoint) {
        if (swipeVector.y > 0) scale.y = std::min(scale.y + _YScaleDelta, _YScaleMax);
        if (swipeVector.y < 0) scale.y = std::max(scale.y - _YScaleDelta, _YScaleMin);
    } else if (p.y > bounds_height) {
        scale.y = std::max(scale.y - _YScaleDelta, _YScaleMin);
    }
    transform().set_local_scale(scale);

    // The scale is already set, because TellStep reports it, and the vertices go in before
    // CalcProgress, which measures the bounds renewed here. Those bounds are local, so stretching
    // or squashing alone does not alter the progress.
    UpdateVerts(v);
    const float progress = CalcProgress();
    TellStep(progress, isScreenPoint ? ShapingTool::Hand : ShapingTool::Clamp, p.y);
}

void PotteryPrototype::TellStep(float progress, ShapingTool tool, float height) {
    ShapingStep step;
    step.progress = progress;
    step.tool = tool;
    step.pressDepth = tool == ShapingTool::Clamp ? contactDepth_ : 0.0f;
    step.height = height;
    step.size = meshFilter->mesh()->bounds().size();
    step.yScale = transform().local_scale().y;
    // Spent with this step, so a later one cannot report an old depth; cleared before the
    // listeners run.
    contactDepth_ = 0.0f;
    Shaped.invoke(step);
}

std::optional<float> PotteryPrototype::ClayRadiusAt(float worldY, float margin) const {
    // Covers a call made before the first frame has found the mesh and built the index.
    if (!meshFilter || layerSortedIndices.empty()) return std::nullopt;
    const engine::Transform& t = transform();
    const Vector3 scale = t.local_scale();
    const float height = t.inverse_transform_point({t.position().x, worldY, t.position().z}).y;
    const auto& rings = layerSortedIndices;
    if (height < rings.begin()->first - margin / scale.y || height > rings.rbegin()->first + margin / scale.y)
        return std::nullopt;
    // lower_bound gives the first ring at or above the height, and the one below wins only if
    // strictly nearer. Between rings at 1.0 and 1.15, a height of 1.05 takes 1.0. Above the top
    // ring the search ends past the map and steps back to it.
    auto ring = rings.lower_bound(height);
    if (ring == rings.end() || (ring != rings.begin() && height - std::prev(ring)->first < ring->first - height))
        ring = std::prev(ring);
    const std::vector<Vector3>& vertices = meshFilter->mesh()->vertices();
    float radius = 0.0f;
    for (std::int32_t i : ring->second) {
        const Vector3& v = vertices[static_cast<std::size_t>(i)];
        // A ring may hold inner and outer wall vertices alike; the maximum picks the outer
        // surface.
        radius = std::max(radius, std::hypot(v.x * scale.x, v.z * scale.z));
    }
    return radius;
}

void PotteryPrototype::UpdateVerts(const std::vector<Vector3>& vertices) {
    const std::shared_ptr<engine::Mesh>& mesh = meshFilter->mesh();
    mesh->set_vertices(vertices);
    mesh->recalculate_bounds();
    mesh->recalculate_normals();
    // Runs after the normals are recalculated, which would otherwise overwrite the smoothed ones.
    normalSmoothing_.apply(*mesh);
    meshFilter->set_mesh(mesh);
    RebuildCollider();
}

void PotteryPrototype::RebuildCollider() {
    if (!meshCollider) return;
    // Holds the mesh while the collider lets go of it. The same mesh object is used from step to
    // step, so the null in between makes the second call a change instead of a repeat.
    std::shared_ptr<engine::Mesh> mesh = meshFilter->mesh();
    meshCollider->set_shared_mesh(nullptr);
    meshCollider->set_shared_mesh(mesh);
}

void PotteryPrototype::ResetMesh() {
    // Goes through the same path as a step, so normals and collider follow. The scale is put back
    // before TellStep reads it; the paint is left alone.
    UpdateVerts(primitiveVert);
    Vector3 scale = transform().local_scale();
    transform().set_local_scale({scale.x, 1, scale.z});
    TellStep(CalcProgress(), ShapingTool::Reset, 0.0f);
}

float PotteryPrototype::ProgressOf(Vector3 size) const {
    // The error is the length of the size difference on three axes. A size of (2, 3, 2) against
    // (1.6, 3, 1.6) is off by about 0.57 and gives 0.43. Any error below 0.1 counts as done, and
    // one above 1 gives a negative progress.
    float e = (size - _FinalSize).magnitude();
    float p = e < 0.1f ? 1.0f : 1.0f - e;
    return std::min(p, 1.0f);
}

float PotteryPrototype::CalcProgress() {
    const float p = ProgressOf(meshFilter->mesh()->bounds().size());
    if (!sender_) sender_ = std::to_string(scene_object().instance_id());
    MessageBus::MessageBus::Instance().Publish(BMUpdateProgress(p), sender_);
    return p;
}

}  // namespace GameViews
