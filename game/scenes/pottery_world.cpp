// The pottery scene's 3D world: the studio (light, camera, table, wheel, water bowl), the
// pot on the wheel, and the tool rig's three tools.

#include <cmath>
#include <memory>

#include "engine/anim/animation_controller.h"
#include "engine/core/scene_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paintable.h"
#include "game/pot/object_snapshot.h"
#include "game/pot/rotate.h"
#include "game/scenes/kiln_glow.h"
#include "game/scenes/paint_colors.h"
#include "game/scenes/pot_materials.h"
#include "game/scenes/pot_mesh.h"
#include "game/scenes/pottery_parts.h"
#include "game/tools/tools_item.h"

namespace scenes::pottery {

namespace {

using namespace engine;

constexpr Vector3 kCameraPosition{0.0f, 4.0f, -7.5f};
constexpr Vector3 kLookAt{0.0f, 1.5f, 0.0f};  // the middle of the pot
constexpr float kShieldOpenX = 3.0f;
constexpr float kShieldClosedX = 0.68f;

std::shared_ptr<Material> standard(Color color, float glossiness = 0.2f) {
    auto m = std::make_shared<Material>("Standard");
    m->set_color(color);
    m->set_float("_Glossiness", glossiness);
    return m;
}

// A shape under `parent`: a primitive mesh, placed and scaled, with one material.
SceneObject& shape(SceneObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, Vector3 position, Vector3 scale,
                   Vector3 euler_degrees = {}) {
    auto& object = SceneObject::create(name);
    if (parent != nullptr) object.transform().set_parent(&parent->transform(), false);
    object.transform().set_local_position(position);
    object.transform().set_local_rotation(Quaternion::euler(euler_degrees));
    object.transform().set_local_scale(scale);
    object.add_component<MeshFilter>().set_shared_mesh(std::move(mesh));
    object.add_component<MeshRenderer>().set_shared_material(std::move(material));
    return object;
}

void build_studio(World& world) {
    auto& sun = SceneObject::create("Light");
    sun.add_component<Light>().intensity = 1.05f;
    sun.transform().set_rotation(Quaternion::euler(45, -35, 0));
    RenderSettings::set_ambient_light({0.42f, 0.40f, 0.38f, 1.0f});
    RenderSettings::set_smooth_edges(Layers::bit(Layers::kModel));

    auto& eye = SceneObject::create("Main Camera");
    eye.transform().set_position(kCameraPosition);
    Vector3 to = kLookAt - kCameraPosition;
    float pitch = std::atan2(-to.y, std::hypot(to.x, to.z)) * 180.0f / 3.14159265f;
    eye.transform().set_rotation(Quaternion::euler(pitch, 0, 0));
    world.camera = &eye.add_component<Camera>();
    world.camera->field_of_view = 60.0f;
    world.camera->keep_width_below_aspect = 9.0f / 16.0f;  // a taller phone sees more above and below the pot
    world.camera->background_color = {0.93f, 0.86f, 0.76f, 1.0f};

    auto& table = shape(nullptr, "Table", primitives::cube(), standard({0.55f, 0.38f, 0.26f, 1}),
                        {0, -0.45f, 0.0f}, {16, 0.5f, 16});
    // Nothing casts at the table, and its one edge in sight is straight: edge smoothing leaves
    // its layer out (its bounds take in the whole lower screen).
    table.set_layer(Layers::kNoRaycast);
    auto& wheel = shape(nullptr, "Wheel", primitives::sphere(48, 12), standard({0.62f, 0.64f, 0.66f, 1}, 0.6f),
                        {0, -0.06f, 0}, {3.0f, 0.14f, 3.0f});
    auto& bowl = shape(nullptr, "WaterBowl", primitives::sphere(), standard({0.30f, 0.52f, 0.70f, 1}, 0.7f),
                       {-2.3f, 0.05f, 0.6f}, {1.0f, 0.45f, 1.0f});
    // The studio stays put: drawn once into the camera's kept backdrop, not every frame.
    for (SceneObject* still : {&table, &wheel, &bowl}) still->get_component<MeshRenderer>()->backdrop = true;
    world.attachments = {wheel, bowl};
}

void build_pot(World& world) {
    auto& object = SceneObject::create("Pot");
    object.set_layer(Layers::kModel);
    std::shared_ptr<Mesh> mesh = make_pot_mesh();
    auto& filter = object.add_component<MeshFilter>();
    filter.set_shared_mesh(mesh);
    // Drawn through every other ring and column: a quarter of the small triangles that cost
    // the software renderer most, while the shaping and the brush keep every vertex.
    filter.set_render_triangles({pot_triangles(PotShape{}, 2)});
    auto clay = make_clay_material();
    // The second slot stays empty until baking lays the glaze there.
    object.add_component<MeshRenderer>().set_materials({clay, nullptr});
    // Its texture becomes the clay's "_MainTex", clean as wet clay: an even brown, faintly grained.
    auto& paintable = object.add_component<Paintable>();
    paintable.clean_color = Color{0.55f, 0.37f, 0.28f, 1.0f};
    paintable.grain = 0.035f;
    auto& collider = object.add_component<MeshCollider>();
    collider.set_convex(true);
    collider.set_trigger(true);
    collider.set_shared_mesh(mesh);
    object.add_component<GameViews::ViewUtils::Rotate>();
    world.pot = &object.add_component<GameViews::PotteryPrototype>();
    world.pot->_Camera = *world.camera;
    world.pot->_BakeMaterials = {make_glaze_material()};
    // The pot's picture is taken from where it stands, but not from the pot itself: the
    // snapshot camera sits 3 units behind its holder in the holder's own frame and looks along
    // the world's forward axis, so a holder that spins would put it beside the pot, looking
    // past it, as often as not (a white picture).
    auto& still = SceneObject::create("PotSnapshot");
    still.transform().set_position(object.transform().position());
    world.snapshot = &still.add_component<GameViews::ViewUtils::ObjectSnapshot>();
}

std::shared_ptr<Material> glow() {
    auto m = std::make_shared<Material>("Unlit/Transparent");
    m->set_color({1.0f, 0.96f, 0.80f, 0.45f});
    return m;
}

// A frozen tool's halo: shown while the tool rests against the clay.
SceneObject& effects(SceneObject& tool, float size) {
    auto& halo = shape(&tool, "Effects", primitives::sphere(), glow(), {}, {size, size, size});
    halo.set_active(false);
    return halo;
}

// The clamp: a wooden rib with a round head that presses the clay from the right.
SceneObject& build_clamp(SceneObject*& head) {
    auto& clamp = SceneObject::create("Clamp");
    clamp.transform().set_position({1.75f, 1.5f, 0.0f});
    clamp.add_component<SphereCollider>().set_radius(0.28f);
    auto wood = standard({0.78f, 0.58f, 0.36f, 1}, 0.3f);
    head = &shape(&clamp, "Head", primitives::sphere(), wood, {}, {0.5f, 0.5f, 0.5f});
    shape(&clamp, "Handle", primitives::cube(), wood, {0.75f, 0.0f, 0.0f}, {1.1f, 0.16f, 0.16f});
    clamp.add_component<GameUtils::Control::ToolsItem>()._Effects = effects(clamp, 0.8f);
    return clamp;
}

// The brush floats just in front of the pot (the rig brings it further forward for a pot the
// hand has pulled out wider); it has no collider, so it paints without pressing the clay.
SceneObject& build_brush(SceneObject*& tip, Camera& camera) {
    auto& brush = SceneObject::create("Brush");
    brush.transform().set_position({1.75f, 1.5f, -1.3f});
    tip = &shape(&brush, "BrushTip", primitives::sphere(), standard({0.95f, 0.93f, 0.88f, 1}), {},
                 {0.2f, 0.3f, 0.2f});
    shape(&brush, "Ferrule", primitives::cube(), standard({0.75f, 0.75f, 0.78f, 1}, 0.8f), {0.08f, 0.2f, 0},
          {0.1f, 0.16f, 0.1f}, {0, 0, -25});
    shape(&brush, "Handle", primitives::cube(), standard({0.20f, 0.28f, 0.45f, 1}), {0.32f, 0.72f, 0},
          {0.09f, 1.0f, 0.09f}, {0, 0, -25});
    brush.add_component<GameUtils::Control::ToolsItem>()._Effects = effects(brush, 0.5f);
    auto& paint = brush.add_component<PaintBrush>();
    paint.tip = *tip;
    paint.camera = camera;
    brush.set_active(false);
    return brush;
}

AnimationClip shield_clip(const char* name, float from, float to, float seconds) {
    AnimationClip clip(name);
    Curve left = seconds > 0 ? Curve::ease_in_out(0, -from, seconds, -to) : Curve::constant(-to);
    Curve right = seconds > 0 ? Curve::ease_in_out(0, from, seconds, to) : Curve::constant(to);
    clip.add_track("ShieldLeft", AnimatedProperty::LocalPositionX, std::move(left));
    clip.add_track("ShieldRight", AnimatedProperty::LocalPositionX, std::move(right));
    return clip;
}

// The baker: a kiln of two halves that close around the pot and open again.
SceneObject& build_baker() {
    auto& baker = SceneObject::create("Baker");
    const Color brick_color{0.58f, 0.27f, 0.18f, 1};
    auto brick = standard(brick_color, 0.1f);
    shape(&baker, "ShieldLeft", primitives::cube(), brick, {-kShieldOpenX, 1.8f, 0}, {1.36f, 3.6f, 2.7f});
    auto& right = shape(&baker, "ShieldRight", primitives::cube(), brick, {kShieldOpenX, 1.8f, 0},
                        {1.36f, 3.6f, 2.7f});
    // The fire inside: through the crack between the halves, facing the camera, and on the
    // table around the kiln's foot.
    auto glow = [](float inner) {
        auto m = std::make_shared<Material>("Effects/SoftGlow");
        m->set_float("_Inner", inner);
        return m;
    };
    auto crack = glow(0.35f), spill = glow(0.0f);
    shape(&baker, "Crack", primitives::plane(), crack, {0, 1.8f, -1.37f}, {0.7f, 1, 3.3f}, {90, 0, 0});
    shape(&baker, "Spill", primitives::plane(), spill, {0, -0.19f, -0.2f}, {7.0f, 1, 6.0f});
    auto& heat = baker.add_component<KilnGlow>();
    heat.right_half = right;
    heat.closed_x = kShieldClosedX;
    heat.open_x = kShieldOpenX;
    heat.crack = crack;
    heat.spill = spill;
    heat.brick = brick;
    heat.brick_color = brick_color;
    auto& shield = baker.add_component<AnimationController>();
    shield.add_state("Open", shield_clip("Open", kShieldOpenX, kShieldOpenX, 0));
    shield.add_state("Closing", shield_clip("Closing", kShieldOpenX, kShieldClosedX, 0.8f));
    shield.add_state("Closed", shield_clip("Closed", kShieldClosedX, kShieldClosedX, 0));
    shield.add_state("Opening", shield_clip("Opening", kShieldClosedX, kShieldOpenX, 0.8f));
    shield.add_transition("Open", "CloseShield", "Closing");
    shield.add_exit_transition("Closing", "Closed");
    shield.add_transition("Closed", "OpenShield", "Opening");
    shield.add_exit_transition("Opening", "Open");
    baker.set_active(false);
    return baker;
}

// Soft shadows on the wheel head: the pot's, as wide as its base, and the tools' heads',
// fainter the higher they hover.
void build_shadows(World& world, std::initializer_list<SceneObject*> tool_heads) {
    constexpr float kWheelHead = 0.012f;  // just over the wheel's top
    constexpr float kTableTop = -0.2f;
    ContactShadow& pot = ContactShadow::create(world.pot->scene_object(), kWheelHead);
    pot.darkness = 0.6f;
    pot.spread = 1.7f;
    pot.fade_height = 0.5f;
    world.attachments.push_back(pot.scene_object());  // it goes into hiding with the wheel
    // And on the table, where the wheel hides it until the wheel goes into the kiln's hiding
    // (it rings the wheel's foot meanwhile): the fired pot stands over the table.
    ContactShadow& on_table = ContactShadow::create(world.pot->scene_object(), kTableTop + 0.005f);
    on_table.darkness = 0.6f;
    on_table.spread = 1.7f;
    for (SceneObject* head : tool_heads) {
        ContactShadow& tool = ContactShadow::create(*head, kWheelHead);
        tool.darkness = 0.4f;
        tool.spread = 1.8f;
        tool.fade_height = 2.5f;
    }
}

void build_rig(World& world) {
    SceneObject* head = nullptr;
    SceneObject& clamp = build_clamp(head);
    SceneObject* tip = nullptr;
    SceneObject& brush = build_brush(tip, *world.camera);
    SceneObject& baker = build_baker();
    auto& rig = SceneObject::create("ToolsControl").add_component<GameUtils::Control::ToolsControl>();
    rig._Camera = *world.camera;
    rig._Clamp = clamp;
    rig._Brush = brush;
    rig._BrushTip = *tip;
    rig._Baker = baker;
    for (const PaintSwatch& swatch : kPaintSwatches) {
        auto material = standard(swatch.color, 0.5f);
        material->name = std::string(swatch.name);
        rig._BrushTipMats.push_back(material);
    }
    world.rig = &rig;
    build_shadows(world, {head, tip});
}

}  // namespace

World build_world() {
    World world;
    build_studio(world);
    build_pot(world);
    build_rig(world);
    return world;
}

}  // namespace scenes::pottery
