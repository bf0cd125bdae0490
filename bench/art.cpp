// The art set: making every named picture's sprite at 1080x1920, and what a window resize costs the frame it
// lands in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/render/ArtCatalogue.h"
#include "engine/render/VectorArt.h"

namespace {

// Reads the whole table from nothing (files included) and gives every picture its place at the reference size;
// the pixels are drawn when first needed, so none are here.
void BM_LoadWholeArtSetAt1080x1920(benchmark::State& state) {
    const Engine::ArtCatalogue& catalogue = Engine::ArtCatalogue::Shared();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::VectorArt::ClearCache();
        Engine::VectorArt::FixScale(1.0f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalogue.LoadAll());
    }
    state.counters["pictures"] = static_cast<double>(catalogue.size());
}
BENCHMARK(BM_LoadWholeArtSetAt1080x1920)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// A resize with the whole set loaded: the frame that sees the new size only starts the redraw, and the frame
// that finds it done only swaps images in. Both are timed; the redraw itself runs beside the frames.
void BM_ResizeFrameStall(benchmark::State& state) {
    const Engine::ArtCatalogue& catalogue = Engine::ArtCatalogue::Shared();
    Engine::VectorArt::ClearCache();
    Engine::VectorArt::FixScale(1.0f);
    catalogue.LoadAll();
    bool big = false;
    double worst = 0.0;
    for (auto _ : state) {
        big = !big;
        auto t0 = std::chrono::steady_clock::now();
        Engine::VectorArt::FixScale(big ? 0.75f : 1.0f);  // the frame the resize lands in
        double stall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        while (Engine::VectorArt::IsRescaling()) {
            // Frames go on while the redraw runs; each asks whether it is done.
            auto f0 = std::chrono::steady_clock::now();
            Engine::VectorArt::ApplyRescale(false);
            stall = std::max(stall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.ResumeTiming();
        worst = std::max(worst, stall);
        state.SetIterationTime(stall / 1000.0);
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_ResizeFrameStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace
