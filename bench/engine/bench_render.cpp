// Whole headless frames on the software renderer: a 1280 x 720 screen full of lit spheres,
// the frame loop's rendering included and finished on the GPU side.
//
//   build/default/bench/bench_render
//   LP_NUM_THREADS=2 build/default/bench/bench_render     (the renderer's thread count)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

constexpr int kSphereSegments = 25;
constexpr int kSphereRings = 20;  // 2 x 25 x 20 = 1000 triangles a sphere
constexpr float kSpacing = 1.15f;

// `triangles` worth of spheres in a grid as wide as the 16:9 view, all of it on screen.
void build_scene(int triangles) {
    auto sphere = primitives::sphere(kSphereSegments, kSphereRings);
    const int count = std::max(1, triangles / static_cast<int>(sphere->triangle_count()));
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * 16.0 / 9.0))));
    const int rows = (count + columns - 1) / columns;
    auto clay = std::make_shared<Material>("Standard");
    clay->set_color(Color(0.78f, 0.5f, 0.33f));

    // Far enough for the whole grid to fit the 60-degree view at aspect 16:9.
    const float tan_half = std::tan(30.0f * 3.14159265f / 180.0f);
    const float half_width = columns * kSpacing * 0.5f;
    const float half_height = rows * kSpacing * 0.5f;
    const float distance =
        std::max(half_width / (tan_half * 16.0f / 9.0f), half_height / tan_half) + 0.5f;
    for (int i = 0; i < count; ++i) {
        SceneObject& ball = SceneObject::create("Ball");
        ball.add_component<MeshFilter>().set_shared_mesh(sphere);
        ball.add_component<MeshRenderer>().set_shared_material(clay);
        float x = (static_cast<float>(i % columns) + 0.5f) * kSpacing - half_width;
        float y = half_height - (static_cast<float>(i / columns) + 0.5f) * kSpacing;
        ball.transform().set_position({x, y, distance});
    }
    SceneObject::create("Sun").add_component<Light>().transform().set_rotation(
        Quaternion::euler(50, -30, 0));
    SceneObject::create("Camera").add_component<Camera>();
}

void BM_Frame720p(benchmark::State& state) {
    ManualClock clock;
    Runtime runtime({&clock});
    RenderSystem& renderer = RenderSystem::get();
    Screen::set_size(1280, 720);
    build_scene(static_cast<int>(state.range(0)));
    // The first frame uploads the mesh and compiles what the driver compiles late.
    clock.advance(1.0 / 60.0);
    runtime.frame();
    renderer.device().finish();

    for (auto _ : state) {
        clock.advance(1.0 / 60.0);
        runtime.frame();
        renderer.device().finish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(renderer.device().description());
}
// The frame is done when the renderer's threads are: wall time, not this thread's CPU time.
BENCHMARK(BM_Frame720p)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
