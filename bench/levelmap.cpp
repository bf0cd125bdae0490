// The level map over a 1,800-level group: one frame of scrolling (the map's logic with its culling and
// entry views) and the per-frame box query alone.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/SafeFile.h"
#include "shell/LevelMap.h"
#include "shell/LevelMapPhysics.h"
#include "shell/LevelSceneManager.h"
#include "shell/MapScrollView.h"
#include "shell/WorldMap.h"

using namespace Engine;
using namespace Morvu;
using namespace Morvu::LevelMapNS;

namespace {
constexpr int kLevelCount = 1800;

/// Boots the map scene over 1,800 main-group levels (its save in a scratch folder) and shows it.
LevelMap* ShowMap() {
    Log::SetEcho(false);
    Paths::SetPersistentDataPath("/tmp/morvu-bench-levelmap");
    Paths::EnsureDirectory(Paths::persistentDataPath());
    Runtime::Init();
    LevelMap::s_isAppInitCompleted = [] { return true; };
    auto* levels = GameObject::Create("App")->AddComponent<LevelManager>();
    GameLevelContainer main;
    main.m_levelName = "Main";
    main.m_levels.resize(kLevelCount);
    levels->AddLevel(main, 0);
    LevelMap::RegisterScene();
    SceneManager::LoadSceneAsync(LevelSceneManager::kSceneName);
    Runtime::RunUntil([] { return LevelMap::Instance() && LevelMap::Instance()->IsSetup(); }, 60);
    LevelMap* map = LevelMap::Instance();
    map->ShowScene(nullptr);
    Runtime::RunUntil([map] { return map->m_levelMapContext.launchIsCompleted; }, 60);
    return map;
}

void Finish() {
    LevelMap::s_isAppInitCompleted = nullptr;
    Runtime::Shutdown();
    SceneManager::ClearRegistry();
}

/// A frame of scrolling up the road and back (a page tile every 40 frames), drawing left out.
void BM_ScrollTheMapOneFrame(benchmark::State& state) {
    LevelMap* map = ShowMap();
    MapScrollView* scroll = map->m_worldScrollView;
    float direction = 1.0f;
    for (auto _ : state) {
        if (scroll->verticalNormalizedPosition() >= 1.0f) direction = -1.0f;
        if (scroll->verticalNormalizedPosition() <= 0.0f) direction = 1.0f;
        scroll->ScrollBy(direction * 0.128f);
        Runtime::Frame();
    }
    benchmark::DoNotOptimize(map->m_worldMap->m_itemUpdate()->visibleLevelEntries().size());
    Finish();
}
BENCHMARK(BM_ScrollTheMapOneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

/// The culling's box query alone, over the screen's box at places along the road.
void BM_BoxQueryOfTheScreen(benchmark::State& state) {
    LevelMap* map = ShowMap();
    const PhysicsScene2D scene = map->m_worldMap->m_physicsScene();
    ContactFilter2D filter;
    filter.SetLayerMask(LayerMask::GetMask({LevelMapPhysics::kBackgroundLayer, LevelMapPhysics::kPointLayer}));
    std::array<Collider2D*, WorldMap::ItemUpdater::kColliderBufferSize> hits{};
    const Vector3 size = map->m_worldBounds.size();
    const float height = map->m_worldMap->m_mapSize().y;
    float y = 0.0f;
    int total = 0;
    for (auto _ : state) {
        y += 0.37f;
        if (y > height) y = 0.0f;
        total += scene.OverlapBox({0.0f, y}, {size.x, size.y}, 0.0f, filter, std::span<Collider2D*>(hits));
    }
    benchmark::DoNotOptimize(total);
    Finish();
}
BENCHMARK(BM_BoxQueryOfTheScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
