// One headless frame of the Pottery scene while a finger sweeps the clamp against the
// spinning clay: input, physics with the pot's contacts and deformation steps, tweens, the
// UI, the studio's sound rendered on the loopback device, and (in BM_AutoplayFrame) the
// portrait 720 × 1280 picture drawn by the GL ES device. BM_AutoplayFrameNoRenderSoundOff is
// the frame without the picture with the sound turned off, so that the sound's share of a
// frame is the difference from BM_AutoplayFrameNoRender.
// Run on two cores as `LP_NUM_THREADS=2 taskset -c 0,1 build/default/bench/bench_play`.

#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "pot/pottery_prototype.h"
#include "scenes/pottery_scene.h"
#include "sound/studio_sound.h"

namespace {

using namespace engine;

void autoplay_frames(benchmark::State& state, bool render, bool sound = true) {
    Log::set_echo(false);
    AudioDevice::configure(AudioOutput::Loopback);  // as headless play has it, whatever the machine
    ManualClock clock;
    Runtime runtime({&clock});
    RenderSystem::get().render_every_frame = render;
    runtime.load_scene_now(scenes::register_pottery_scene());
    GameSound::StudioSound::Instance().SetSoundOn(sound);  // whatever the data folder says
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
    for (auto _ : state) {
        next_step();
        if (render) RenderSystem::get().device().finish();  // done when the renderer's threads are
        if (++frame % 1200 == 0) {
            state.PauseTiming();
            pot->ResetMesh();
            state.ResumeTiming();
        }
    }
    RenderSystem::get().render_every_frame = true;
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

// Wall time: the picture is drawn by the renderer's threads, not this one.
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AutoplayFrameNoRender)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_AutoplayFrameNoRenderSoundOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StudioSoundFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
