// Drawing costs: a full board of sprites through one camera, a board of the bubble art, and a screen's worth of
// particles.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"

using namespace Engine;

namespace {
Camera* MakeCamera() {
    auto* object = GameObject::Create("Camera");
    object->transform().setPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->setOrthographicSize(8.0f);
    return camera;
}

void BM_SixHundredSpritesThroughOneCamera(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Init();
    Camera* camera = MakeCamera();
    auto circle = Sprite::Circle();
    for (int i = 0; i < 600; ++i) {
        auto* bubble = GameObject::Create("Bubble");
        bubble->transform().setPosition({(i % 12) * 0.8f - 4.4f, (i / 12) * 0.7f - 14.0f, 0});
        auto* r = bubble->AddComponent<SpriteRenderer>();
        r->setSprite(circle);
        r->setSize({0.8f, 0.8f});
        r->setColor(Color((i % 7) / 7.0f, 0.5f, 1.0f - (i % 5) / 5.0f, 1.0f));
        r->setSortingOrder(i % 3);
    }
    SDL_Renderer* renderer = Display::renderer();
    for (auto _ : state) camera->Render(renderer);
    Runtime::Shutdown();
}
BENCHMARK(BM_SixHundredSpritesThroughOneCamera)->Unit(benchmark::kMicrosecond);

void BM_FortyBurstsSimulated(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Init();
    for (int i = 0; i < 40; ++i) {
        auto* object = GameObject::Create("Effect");
        object->SetActive(false);
        auto* ps = object->AddComponent<ParticleSystem>();
        ps->main.startLifetime = MinMaxValue(0.5f, 1.5f);
        ps->main.gravityModifier = 0.5f;
        ps->emission.rateOverTime = 25.0f;
        ps->emission.bursts = {{0.0f, 25}};
        object->SetActive(true);
    }
    Runtime::RunFrames(60);  // warm: every system at its steady count
    for (auto _ : state) Runtime::Frame();
    Runtime::Shutdown();
}
BENCHMARK(BM_FortyBurstsSimulated)->Unit(benchmark::kMicrosecond);
// A full board of bubble art at the window's scale: 11 columns by 20 rows of hex cells, each a colour skin's
// base and pigment (every seventh cell a special bubble's picture on top), 480 sprites drawn through one camera
// by the software renderer (as headless runs draw) and, where a display offers one, by the accelerated one.
// "texture_runs" counts the stretches of one texture in the draw order: what batching can merge at best.
void DrawArtBoard(benchmark::State& state, bool windowed) {
    Log::SetEcho(false);
    RuntimeOptions options;
    options.width = 1080;
    options.height = 1920;
    options.headless = !windowed;
    if (!Runtime::Init(options) || !Display::renderer()) {
        Runtime::Shutdown();
        state.SkipWithError("no renderer of this kind here");
        return;
    }
    VectorArt::ApplyRescale(true);
    Camera* camera = MakeCamera();
    camera->setOrthographicSize(10.0f);
    const ArtCatalogue& art = ArtCatalogue::Shared();
    const char* specials[] = {"bubble/Bomb", "bubble/Ice", "bubble/Lightning", "bubble/Rainbow", "bubble/Wood"};
    std::vector<SpriteRenderer*> drawn;
    auto add = [&](const std::string& name, Vector2 at, int order) {
        auto* object = GameObject::Create(name);
        object->transform().setPosition({at.x, at.y, 0});
        auto* r = object->AddComponent<SpriteRenderer>();
        r->setSprite(art.Get(name));
        r->setSortingOrder(order);
        drawn.push_back(r);
    };
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 11; ++column) {
            const int cell = row * 11 + column;
            const Vector2 at{(column - 5.0f + (row % 2) * 0.5f) * 1.0f, 9.0f - row * 0.866f};
            const std::string skin = "skin/" + std::to_string(cell % 8 + 1);
            add(skin + "/base", at, 0);
            add(skin + "/pigment", at, 1);
            if (cell % 7 == 0) add(specials[cell / 7 % 5], at, 2);
        }
    SDL_Renderer* renderer = Display::renderer();
    auto frame = [&] {
        camera->Render(renderer);
        if (windowed) {
            // The accelerated renderer queues its work: wait for the picture.
            Uint32 pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
    };
    frame();
    for (auto _ : state) frame();
    std::vector<std::pair<int, const Texture*>> order;
    for (SpriteRenderer* r : drawn) order.emplace_back(r->sortingOrder(), r->sprite()->texture());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int runs = 0;
    for (size_t i = 0; i < order.size(); ++i) runs += i == 0 || order[i].second != order[i - 1].second;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) state.SetLabel(info.name);
    state.counters["sprites"] = static_cast<double>(drawn.size());
    state.counters["texture_runs"] = runs;
    Runtime::Shutdown();
}
void BM_ArtBoardSoftware(benchmark::State& state) { DrawArtBoard(state, false); }
BENCHMARK(BM_ArtBoardSoftware)->Unit(benchmark::kMicrosecond);
void BM_ArtBoardAccelerated(benchmark::State& state) { DrawArtBoard(state, true); }
BENCHMARK(BM_ArtBoardAccelerated)->Unit(benchmark::kMicrosecond);

}  // namespace
