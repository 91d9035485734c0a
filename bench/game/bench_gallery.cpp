// The gallery's costs: keeping a fired pot (its state read, its picture rendered, the entry
// written), exporting a kept pot in each format, and opening a gallery of 1,000 kept pots
// to its first page. Run on two cores as
// `LP_NUM_THREADS=2 taskset -c 0,1 build/default/bench/bench_gallery`.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/paint/paintable.h"
#include "engine/render/render_system.h"
#include "game/gallery/gallery_folder.h"
#include "game/gallery/gallery_keeper.h"
#include "game/gallery/gallery_pages.h"
#include "game/gallery/pot_export.h"
#include "game/pot/pottery_prototype.h"
#include "game/scenes/pottery_scene.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The Pottery scene headless, its pot pressed along its height and painted, in a data folder
// of its own that goes with it.
struct Studio {
    fs::path data = fs::temp_directory_path() / ("pottery_bench_gallery_" + std::to_string(::getpid()));
    ManualClock clock;
    std::optional<Runtime> runtime;
    GameViews::PotteryPrototype* pot = nullptr;

    Studio() {
        Log::set_echo(false);
        fs::remove_all(data);
        fs::create_directories(data);
        Application::set_data_path(data.string());
        runtime.emplace(RuntimeOptions{&clock});
        RenderSystem::get().render_every_frame = false;
        runtime->load_scene_now(scenes::register_pottery_scene());
        clock.advance(1.0 / 60.0);
        runtime->frame();
        pot = SceneObject::find("Pot")->get_component<GameViews::PotteryPrototype>();
        for (int i = 0; i < 60; ++i) pot->UpdateControlTransform({1.0f, 0.4f + 0.035f * static_cast<float>(i), 0}, {}, false);
        auto& paint = *SceneObject::find("Pot")->get_component<Paintable>();
        for (int i = 0; i < 8; ++i) paint.paint({0.12f * static_cast<float>(i), 0.6f}, Color(0.9f, 0.2f, 0.1f, 1), 40, 0.6f);
        pot->Bake();
    }
    ~Studio() {
        runtime.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
        Application::reset_data_path();
    }
    Gallery::GalleryKeeper& keeper() { return *SceneObject::find("GalleryKeeper")->get_component<Gallery::GalleryKeeper>(); }
};

// What the reward entry does: the pot's state read, its 256 x 256 picture rendered, the
// entry written (four files, each flushed, and the folder renamed).
void BM_KeepAFiredPot(benchmark::State& state) {
    Studio studio;
    Gallery::GalleryFolder folder = Gallery::GalleryFolder::OfTheDataFolder();
    for (auto _ : state) {
        studio.keeper().KeepThePot();
        if (!studio.keeper().lastEntry) state.SkipWithError("the pot was not kept");
        state.PauseTiming();
        folder.Delete(*studio.keeper().lastEntry);
        state.ResumeTiming();
    }
}

void BM_ReadThePotsState(benchmark::State& state) {
    Studio studio;
    for (auto _ : state) benchmark::DoNotOptimize(studio.pot->ReadState().vertices.data());
}

// The picture alone, as the keeper renders it: the pot's snapshot camera into 256 x 256.
void BM_RenderThePicture(benchmark::State& state) {
    Studio studio;
    auto& snapshot = *studio.keeper()._Snapshot;
    for (auto _ : state) {
        auto picture = snapshot.RenderSnapshot({Gallery::GalleryKeeper::kPictureSize, Gallery::GalleryKeeper::kPictureSize});
        benchmark::DoNotOptimize(picture.get());
    }
}

// The entry alone, its pot and picture in hand: encoding and writing.
void BM_WriteAnEntry(benchmark::State& state) {
    Studio studio;
    studio.keeper().KeepThePot();
    Gallery::GalleryFolder folder = Gallery::GalleryFolder::OfTheDataFolder();
    Gallery::KeptPot pot = folder.Read(*studio.keeper().lastEntry);
    for (auto _ : state) {
        pot.madeUnixMs += 1000;
        const std::string name = folder.Keep(pot);
        state.PauseTiming();
        folder.Delete(name);
        state.ResumeTiming();
    }
}

void export_kept_pot(benchmark::State& state, Gallery::ExportFormat format) {
    Studio studio;
    studio.keeper().KeepThePot();
    const Gallery::KeptPot pot = Gallery::GalleryFolder::OfTheDataFolder().Read(*studio.keeper().lastEntry);
    const fs::path out = studio.data / (std::string("pot") + Gallery::ExtensionOf(format));
    for (auto _ : state) Gallery::WriteExport(pot.state, "pot", format, out);
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
void BM_ExportGlb(benchmark::State& state) { export_kept_pot(state, Gallery::ExportFormat::Glb); }
void BM_ExportStl(benchmark::State& state) { export_kept_pot(state, Gallery::ExportFormat::Stl); }

// A gallery of N kept pots (one written, the others the same files linked under N - 1 more
// names, so that they cost no disk), opened as the screen opens it: the names listed, the
// first page's twelve tiles read.
void BM_OpenGalleryToItsFirstPage(benchmark::State& state) {
    Studio studio;
    studio.keeper().KeepThePot();
    Gallery::GalleryFolder folder = Gallery::GalleryFolder::OfTheDataFolder();
    const fs::path first = folder.Root() / *studio.keeper().lastEntry;
    for (std::int64_t i = 1; i < state.range(0); ++i) {
        const fs::path entry = folder.Root() / Gallery::GalleryFolder::NameFor(1'700'000'000'000 + i * 60'000);
        fs::create_directory(entry);
        for (const auto& file : fs::directory_iterator(first)) fs::create_hard_link(file.path(), entry / file.path().filename());
    }
    for (auto _ : state) {
        Gallery::GalleryPages pages(folder, 12);
        const auto& tiles = pages.Page(0);
        if (tiles.size() != 12 || !tiles[11].pot) state.SkipWithError("the first page is not twelve good tiles");
        benchmark::DoNotOptimize(tiles.data());
    }
}

BENCHMARK(BM_KeepAFiredPot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadThePotsState)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderThePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAnEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportGlb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenGalleryToItsFirstPage)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
