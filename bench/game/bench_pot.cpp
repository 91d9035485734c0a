// The game's hot path: one deformation step of the pot (vertices, bounds, normals and the
// collider rebuild) with a tool pressing at its middle height, on the template mesh and on
// meshes with 4 and 16 times its vertices.

#include <benchmark/benchmark.h>

#include <bullet/LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/mesh_collider.h"
#include "game/pot/pottery_prototype.h"
#include "game/scenes/pot_mesh.h"

namespace {

using namespace engine;

// Bullet allocates through its own hooks; count those too.
std::size_t g_bullet_allocations = 0;
void* bullet_alloc(std::size_t size) {
    ++g_bullet_allocations;
    return std::malloc(size);
}
void bullet_free(void* memory) { std::free(memory); }

void BM_DeformStep(benchmark::State& state) {
    btAlignedAllocSetCustom(bullet_alloc, bullet_free);
    Log::set_echo(false);
    ManualClock clock;
    Runtime runtime({&clock});
    int factor = static_cast<int>(state.range(0));  // 1, 4, 16 times the vertices
    int scale = factor == 1 ? 1 : (factor == 4 ? 2 : 4);
    scenes::PotShape shape;
    shape.segments = 64 * scale;
    shape.rings = 60 * scale + 1;

    auto& object = SceneObject::create("Pot");
    object.add_component<MeshFilter>().set_shared_mesh(scenes::make_pot_mesh(shape));
    object.add_component<MeshRenderer>().set_materials(
        {std::make_shared<Material>("Standard"), std::make_shared<Material>("Standard")});
    auto& collider = object.add_component<MeshCollider>();
    collider.set_convex(true);
    collider.set_trigger(true);
    collider.set_shared_mesh(object.get_component<MeshFilter>()->shared_mesh());
    auto& pot = object.add_component<GameViews::PotteryPrototype>();
    clock.advance(1.0 / 60.0);
    runtime.frame();  // the pot's set-up
    state.counters["vertices"] = static_cast<double>(pot.primitiveVert.size());

    // Warm every buffer, then count what a step allocates.
    for (int i = 0; i < 3; ++i) {
        pot.UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
        collider.bounds();
    }
    std::size_t before = bench::allocations();
    std::size_t bullet_before = g_bullet_allocations;
    int steps = 0;
    for (auto _ : state) {
        pot.UpdateControlTransform({0, 1.5f, 0}, {0, 0}, false);
        // The collider rebuilds when physics next looks at it (the next step): do it here.
        benchmark::DoNotOptimize(collider.bounds());
        if (++steps % 40 == 0) {
            // The band reaches its radius limits after some 80 steps: start over, untimed.
            state.PauseTiming();
            pot.ResetMesh();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/step"] = benchmark::Counter(
        static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs/step"] = benchmark::Counter(
        static_cast<double>(g_bullet_allocations - bullet_before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeformStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
