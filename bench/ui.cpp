// Drawing a panel in the game's window (540 x 960): a box and 20 labels on one canvas, through the software
// renderer, with the heap allocations a frame makes (counted at malloc, so SDL's own count as well); and the
// same under a dimming backdrop over the whole screen.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Every allocation of the process goes through these while the benchmark runs.
extern "C" void* malloc(size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    if (g_counting) ++g_allocations;
    return __libc_realloc(p, size);
}

using namespace Engine;

namespace {
void RunPanel(benchmark::State& state, bool backdrop) {
    Log::SetEcho(false);
    Runtime::Init();
    Canvas* canvas = UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    Transform* root = &canvas->transform();
    if (backdrop) UIBuilder::CreateImage("Backdrop", root, RectPlacement::Fill(), Color(0, 0, 0, 0.6f));
    Image* box = UIBuilder::CreateImage("Box", root, RectPlacement::Centered({0, 0}, {900, 1400}), Color::White());
    box->setSprite(Sprite::RoundedBox(0.1f));
    for (int i = 0; i < 20; ++i)
        UIBuilder::CreateText("Label" + std::to_string(i), root, RectPlacement::Centered({0, 600.0f - i * 62.0f}, {800, 60}),
                              "Level " + std::to_string(i + 1) + " - 3 stars", 40, Color(0.2f, 0.1f, 0.3f, 1.0f));
    SDL_Renderer* renderer = Display::renderer();
    Runtime::RunFrames(3);
    for (int i = 0; i < 3; ++i) CanvasSystem::Draw(renderer);  // warm: every copy made
    long frames = 0;
    g_allocations = 0;
    for (auto _ : state) {
        g_counting = true;
        CanvasSystem::Draw(renderer);
        g_counting = false;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(g_allocations) / static_cast<double>(frames);
    state.counters["graphics"] = static_cast<double>(CanvasSystem::CollectGraphics().size());
    Runtime::Shutdown();
}

void BM_PanelWithTwentyLabels(benchmark::State& state) { RunPanel(state, false); }
BENCHMARK(BM_PanelWithTwentyLabels)->Unit(benchmark::kMicrosecond);

void BM_PanelWithTwentyLabelsOverABackdrop(benchmark::State& state) { RunPanel(state, true); }
BENCHMARK(BM_PanelWithTwentyLabelsOverABackdrop)->Unit(benchmark::kMicrosecond);
}  // namespace
