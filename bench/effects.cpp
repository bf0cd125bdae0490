// The effect pools at play: fourteen pools with about two hundred live particles between them, one frame's
// update (particle steps and the pools' recycling look) and drawing them through one camera. And a mass pop's
// effects: 630 colour-match effects and score numbers started in one frame from warm pools, the same from pools
// pushed out of the caches first (as a game's pools are by the time a big chain pops), and the score numbers
// rising in the frames after.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "view/BubbleScoreEffectManager.h"
#include "view/EffectManager.h"
#include "view/RecycleParticlePool.h"

using namespace Morvu::BubbleGameNS;

namespace {
constexpr int kParticlesPerEffect = 14;

/// One effect playing from each pool, every one with kParticlesPerEffect particles that outlive the run.
int PlayAllPools(EffectManager& manager) {
    for (RecycleParticlePool* pool : manager.Pools()) {
        std::vector<Engine::ParticleSystem*> systems;
        pool->m_objectTemplate->gameObject()->GetComponentsInChildren(systems, true);
        const int each = kParticlesPerEffect / static_cast<int>(systems.size());
        int left = kParticlesPerEffect;
        for (size_t i = 0; i < systems.size(); ++i) {
            const int count = i + 1 == systems.size() ? left : each;
            left -= count;
            systems[i]->main.startLifetime = 1.0e6f;
            systems[i]->main.maxParticles = count;
            systems[i]->emission.bursts = {{0.0f, count}};
        }
    }
    const Engine::Vector3 at{0.0f, 2.0f, 0.0f};
    manager.PlayColorMatch(at, 1);
    manager.PlayChameleon(at, 2);
    manager.PlayClone(at);
    manager.PlayDirectionalLaser(at, 30.0f);
    manager.PlayLightning(at);
    manager.PlaySoapBubbleBurstWorld(at, true);
    manager.PlayIceBurstWorld(at);
    manager.PlayWoodBurstWorld(at);
    manager.PlayBubbleDropBurstWorld(at, false);
    manager.PlayCloudBurstWorld(at);
    manager.PlaySpiderWebBurstWorld(at);
    manager.PlayInkSplashWorld(at);
    manager.PlayTimboBurstWorld(at);
    manager.PlayBombBurstWorld(at, true);
    int live = 0;
    for (RecycleParticlePool* pool : manager.Pools())
        for (auto* node = pool->m_runningObjects.First(); node != nullptr; node = node->Next()) {
            std::vector<Engine::ParticleSystem*> systems;
            node->Value()->gameObject()->GetComponentsInChildren(systems);
            for (Engine::ParticleSystem* ps : systems) live += ps->particleCount();
        }
    return live;
}

Engine::Camera* g_camera = nullptr;

EffectManager* MakeScene(bool withCamera) {
    Engine::Log::SetEcho(false);
    Engine::Runtime::Init();
    if (withCamera) {
        auto* object = Engine::GameObject::Create("Camera");
        object->transform().setPosition({0, 0, -10});
        g_camera = object->AddComponent<Engine::Camera>();
        g_camera->setOrthographicSize(8.0f);
    }
    Engine::Runtime::AddHook(Engine::FramePhase::Update, [] { RecycleParticlePool::s_updateEvent.Invoke(); });
    auto* manager = Engine::GameObject::Create("EffectManager")->AddComponent<EffectManager>();
    manager->m_worldTransform = &Engine::GameObject::Create("World")->transform();
    manager->m_boardTransform = &Engine::GameObject::Create("BoardEffects")->transform();
    Engine::Runtime::Frame();
    return manager;
}

void BM_FourteenPoolsFrameUpdate(benchmark::State& state) {
    EffectManager* manager = MakeScene(false);
    const int live = PlayAllPools(*manager);
    Engine::Runtime::RunFrames(10);
    for (auto _ : state) Engine::Runtime::Frame();
    state.counters["live_particles"] = live;
    state.counters["running_effects"] = 14;
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_FourteenPoolsFrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_FourteenPoolsRecycleLook(benchmark::State& state) {
    EffectManager* manager = MakeScene(false);
    PlayAllPools(*manager);
    // The odd frames' walk over every running effect, without the particles' step.
    for (auto _ : state)
        for (RecycleParticlePool* pool : manager->Pools())
            for (auto* node = pool->m_runningObjects.First(); node != nullptr; node = node->Next())
                benchmark::DoNotOptimize(node->Value()->IsAlive());
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_FourteenPoolsRecycleLook)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_FourteenPoolsDraw(benchmark::State& state) {
    EffectManager* manager = MakeScene(true);
    PlayAllPools(*manager);
    Engine::Runtime::RunFrames(10);
    Engine::Camera* camera = g_camera;
    SDL_Renderer* renderer = Engine::Display::renderer();
    for (auto _ : state) camera->Render(renderer);
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_FourteenPoolsDraw)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);

constexpr int kMassPop = 630;

/// Every pooled effect back in its pool, the pools warm for kMassPop of each.
void RecycleAll(EffectManager& manager) {
    manager.ResetState();
    manager.m_bubbleScoreEffectManager->ResetState();
}

void StartMassPop(EffectManager& manager) {
    for (int i = 0; i < kMassPop; ++i) {
        const Engine::Vector3 at{static_cast<float>(i % 30) * 0.3f - 4.5f, static_cast<float>(i / 30) * 0.3f, 0.0f};
        manager.PlayColorMatch(at, static_cast<uint8_t>(1 + i % 5));
        manager.m_bubbleScoreEffectManager->EmitScore(at, 10 + 10 * (i % 7));
    }
}

EffectManager* MakeMassPopScene() {
    EffectManager* manager = MakeScene(false);
    // The reserve is made a few copies a frame.
    for (int i = 0; i < 400 && manager->m_colorMatchPool->idleCount() < kMassPop; ++i) {
        manager->ReserveForBoard(kMassPop);
        Engine::Runtime::Frame();
    }
    for (int i = 0; i < 100; ++i) {
        manager->ReserveForBoard(kMassPop);
        Engine::Runtime::Frame();
    }
    StartMassPop(*manager);
    Engine::Runtime::RunFrames(2);
    RecycleAll(*manager);
    return manager;
}

/// Reads and writes well past the caches, so that what the pools hold was last touched long ago, as in a game's
/// mass pop after a round's play.
void EvictCaches() {
    static std::vector<char> s_sweep(64u << 20);
    for (size_t i = 0; i < s_sweep.size(); i += 64) s_sweep[i] = static_cast<char>(s_sweep[i] + 1);
    benchmark::ClobberMemory();
}

/// A mass pop's start from warm pools, or from pools pushed out of the caches first (`cold`).
void RunMassPopStart(benchmark::State& state, bool cold) {
    EffectManager* manager = MakeMassPopScene();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        StartMassPop(*manager);
        state.PauseTiming();
        RecycleAll(*manager);
        state.ResumeTiming();
    }
    state.counters["effects"] = kMassPop;
    Engine::Runtime::Shutdown();
}

void BM_MassPopEffectsStart(benchmark::State& state) { RunMassPopStart(state, false); }
BENCHMARK(BM_MassPopEffectsStart)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_MassPopEffectsStartCold(benchmark::State& state) { RunMassPopStart(state, true); }
BENCHMARK(BM_MassPopEffectsStartCold)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_MassPopScoreNumbersRise(benchmark::State& state) {
    EffectManager* manager = MakeMassPopScene();
    BubbleScoreEffectManager& scores = *manager->m_bubbleScoreEffectManager;
    for (int i = 0; i < kMassPop; ++i) scores.EmitScore({static_cast<float>(i % 30) * 0.3f, 0.0f, 0.0f}, 10);
    Engine::Runtime::Frame();
    // Their clip lasts 0.8 s: each round of 20 frames starts them afresh.
    int frame = 0;
    for (auto _ : state) {
        if (++frame == 20) {
            state.PauseTiming();
            frame = 0;
            scores.ResetState();
            for (int i = 0; i < kMassPop; ++i) scores.EmitScore({static_cast<float>(i % 30) * 0.3f, 0.0f, 0.0f}, 10);
            Engine::Runtime::Frame();
            state.ResumeTiming();
        }
        Engine::Runtime::Frame();
    }
    state.counters["numbers"] = kMassPop;
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_MassPopScoreNumbersRise)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
