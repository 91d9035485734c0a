// One headless frame of the Pottery scene while a finger sweeps the clamp against the
// spinning clay: input, physics with the pot's contacts and deformation steps, tweens, the
// UI, the studio's sound rendered on the loopback device, and (in BM_AutoplayFrame) the
// portrait 720 × 1280 picture drawn by the GL ES device. BM_AutoplayFrameNoRenderSoundOff is
// the frame without the picture with the sound turned off, so that the sound's share of a
// frame is the difference from BM_AutoplayFrameNoRender.
// BM_FloorTexturedQuad is the renderer's floor beside it: one full-screen textured lit quad
// at the same size, so that the frame reads as a ratio that holds from machine to machine.
// Run on two cores as `LP_NUM_THREADS=2 taskset -c 0,1 build/default/bench/bench_play`.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

#include "app/autoplay.h"
#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "game/pot/pottery_prototype.h"
#include "game/scenes/pottery_scene.h"
#include "game/sound/studio_sound.h"

namespace {

using namespace engine;

// The whole process's CPU time (every renderer thread's too) a frame, beside the wall time:
// on a machine shared with other work the wall time of a frame swings by a factor of two with
// what else runs on its cores, the work done much less.
class ProcessCpu {
public:
    ProcessCpu() : start_(now()) {}
    void report(benchmark::State& state) const {
        state.counters["process_cpu_ms"] =
            benchmark::Counter((now() - start_) * 1e3 / static_cast<double>(state.iterations()));
    }

private:
    static double now() {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
        return seconds(use.ru_utime) + seconds(use.ru_stime);
    }
    double start_;
};

// What the game does to spare the software renderer, each of which a variant leaves out to
// show what it gives.
struct Savings {
    bool kept_studio = true;  // the table, wheel and bowl restored from the kept backdrop
    bool coarse_pot = true;   // the pot drawn through every other ring and column
};

void autoplay_frames(benchmark::State& state, bool render, bool sound = true, Savings savings = {}) {
    Log::set_echo(false);
    AudioDevice::configure(AudioOutput::Loopback);  // as headless play has it, whatever the machine
    ManualClock clock;
    Runtime runtime({&clock});
    RenderSystem::get().render_every_frame = render;
    RenderSystem::get().keep_backdrops = savings.kept_studio;
    runtime.load_scene_now(scenes::register_pottery_scene());
    GameSound::StudioSound::Instance().SetSoundOn(sound);  // whatever the data folder says
    if (!savings.coarse_pot) SceneObject::find("Pot")->get_component<MeshFilter>()->set_render_triangles({});
    app::Autoplay player({[&] {
                              clock.advance(1.0 / 60.0);
                              runtime.frame();
                          },
                          [](std::string_view) {}});
    player.run(player.take_the_clamp());
    auto* pot = SceneObject::find("Pot")->get_component<GameViews::PotteryPrototype>();

    // Up and down the wall in three seconds each way, as the scripted player sweeps; the
    // clay goes back to its template now and then (untimed) so that it keeps giving.
    constexpr int kSteps = app::Autoplay::kFramesPerSweep + 1;
    int frame = 0;
    auto next_step = [&] { player.run(player.sweep_step(1 + frame / kSteps, frame % kSteps)); };
    for (; frame < 60; ++frame) next_step();  // warm up
    const ProcessCpu cpu;
    for (auto _ : state) {
        next_step();
        if (render) RenderSystem::get().device().finish();  // done when the renderer's threads are
        if (++frame % 1200 == 0) {
            state.PauseTiming();
            pot->ResetMesh();
            state.ResumeTiming();
        }
    }
    cpu.report(state);
    RenderSystem::get().render_every_frame = true;
    RenderSystem::get().keep_backdrops = true;
}

// The sound's own part of such a frame, alone: the studio following the clamp on the clay and
// the spinning wheel, and the loopback device mixing a frame of it.
void BM_StudioSoundFrame(benchmark::State& state) {
    const bool sound = state.range(0) != 0;
    Log::set_echo(false);
    AudioDevice::configure(AudioOutput::Loopback);
    ManualClock clock;
    Runtime runtime({&clock});
    RenderSystem::get().render_every_frame = false;
    runtime.load_scene_now(scenes::register_pottery_scene());
    auto& studio = GameSound::StudioSound::Instance();
    studio.SetSoundOn(true);
    app::Autoplay player({[&] {
                              clock.advance(1.0 / 60.0);
                              runtime.frame();
                          },
                          [](std::string_view) {}});
    player.run(player.take_the_clamp());
    for (int i = 0; i < 60; ++i) player.run(player.sweep_step(1, i));  // the clamp on the clay
    studio.SetSoundOn(sound);
    for (int i = 0; i < 60; ++i) player.run(player.sweep_step(1, 60 + i));  // faded out, when off
    for (auto _ : state) {
        studio.Update(1.0f / 60.0f);
        AudioDevice::get().advance(1.0 / 60.0);
    }
}

void BM_AutoplayFrame(benchmark::State& state) { autoplay_frames(state, true); }
void BM_AutoplayFrameNoRender(benchmark::State& state) { autoplay_frames(state, false); }
void BM_AutoplayFrameNoRenderSoundOff(benchmark::State& state) { autoplay_frames(state, false, false); }
void BM_AutoplayFrameStudioRedrawn(benchmark::State& state) {
    autoplay_frames(state, true, true, {.kept_studio = false});
}
void BM_AutoplayFrameEveryPotTriangle(benchmark::State& state) {
    autoplay_frames(state, true, true, {.coarse_pot = false});
}

// Wall time: the picture is drawn by the renderer's threads, not this one.
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AutoplayFrameNoRender)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_AutoplayFrameNoRenderSoundOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StudioSoundFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_AutoplayFrameStudioRedrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AutoplayFrameEveryPotTriangle)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// A quad a little larger than the view at `distance` in front of a camera at the origin,
// facing it, with the texture's full square.
std::shared_ptr<Mesh> screen_quad(float distance, float aspect) {
    const float half_height = distance * std::tan(30.0f * 3.14159265f / 180.0f) * 1.05f;
    const float half_width = half_height * aspect;
    auto quad = std::make_shared<Mesh>();
    quad->set_vertices({{-half_width, -half_height, distance},
                        {-half_width, half_height, distance},
                        {half_width, half_height, distance},
                        {half_width, -half_height, distance}});
    quad->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    quad->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad->set_triangles({0, 1, 2, 0, 2, 3});
    quad->recalculate_bounds();
    return quad;
}

// The floor: the least a frame of the game asks of the renderer, one lit textured pixel
// over the whole portrait screen, cleared, drawn and finished.
void BM_FloorTexturedQuad(benchmark::State& state) {
    Log::set_echo(false);
    ManualClock clock;
    Runtime runtime({&clock});
    RenderSystem& renderer = RenderSystem::get();
    Screen::set_size(720, 1280);

    auto checks = std::make_shared<Texture>(512, 512);
    for (int y = 0; y < checks->height(); ++y)
        for (int x = 0; x < checks->width(); ++x)
            checks->set_pixel(x, y, ((x / 32 + y / 32) % 2 == 0) ? Color32{214, 170, 130, 255}
                                                                : Color32{160, 110, 80, 255});
    auto material = std::make_shared<Material>("Standard");
    material->set_texture("_MainTex", checks);
    SceneObject& quad = SceneObject::create("Quad");
    quad.add_component<MeshFilter>().set_shared_mesh(screen_quad(5.0f, 720.0f / 1280.0f));
    quad.add_component<MeshRenderer>().set_shared_material(material);
    SceneObject::create("Light").add_component<Light>().transform().set_rotation(Quaternion::euler(30, -20, 0));
    SceneObject::create("Camera").add_component<Camera>();

    auto frame = [&] {
        clock.advance(1.0 / 60.0);
        runtime.frame();
        renderer.device().finish();
    };
    frame();  // uploads the quad and the texture, and compiles what the driver compiles late
    const ProcessCpu cpu;
    for (auto _ : state) frame();
    cpu.report(state);
    state.SetLabel(renderer.device().description());
}

BENCHMARK(BM_FloorTexturedQuad)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
