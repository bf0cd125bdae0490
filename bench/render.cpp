// Drawing costs: a full board of sprites through one camera, and a screen's worth of particles.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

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
}  // namespace
