// Building a level's board: the largest shipped level, and a desktop board of 1,500 bubbles packed into its
// lowest rows or spread over all 2,000 rows of its cell store. Each iteration clears the board first and runs a
// frame (untimed), then builds the level with views, colliders and springs from warm pools; the cold load
// builds it in a fresh scene. And a board reset at three sizes, which should cost in proportion to the bubbles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelDefAsset.h"
#include "board/BubbleSystem.h"
#include "board/PhysicsLayerSettings.h"
#include "core/LevelArchive.h"
#include "core/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/Physics2D.h"
#include "play/BubbleGame.h"
#include "board/ShootBubbleQueue.h"
#include "view/BoardPresentation.h"
#include "view/BubbleFactory.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::GameObject;

/// The board's part of the game scene and its physics scene, built once per benchmark.
class BoardBench {
public:
    /// `nullPresentation`: the board gets bare views and colliders instead of the view pools' ones.
    explicit BoardBench(bool nullPresentation = false) {
        Engine::Log::SetEcho(false);
        Engine::Runtime::Init();
        PhysicsLayerSettings::Apply();
        BoardPhysicsScene::RegisterScene();
        Engine::SceneManager::Register("BubbleGame", [this, nullPresentation](Engine::Scene&) {
            GameObject* root = GameObject::Create("BubbleGame");
            game = root->AddComponent<BubbleGame>();
            board = root->AddComponent<Board>();
            manager = root->AddComponent<BoardManager>();
            GameObject* boardObject = GameObject::Create("Board", &root->transform());
            board->m_boardTransform = &boardObject->transform();
            board->m_bubbleContainerTransform = &GameObject::Create("Bubbles", &boardObject->transform())->transform();
            manager->m_board = board;
            manager->m_boardScroller = root->AddComponent<BoardScroller>();
            game->m_boardManager = manager;
            game->m_bubbleSystem = root->AddComponent<BubbleSystem>();
            if (!nullPresentation) game->m_bubbleSystem->m_presentation = root->AddComponent<BoardPresentation>();
            auto* factory = GameObject::Create("BubbleFactory", &root->transform())->AddComponent<BubbleFactory>();
            for (int type = 1; type <= BubbleKind::LastIndex; ++type) {
                BubbleFactory::BubblePoolContext pool;
                pool.bubbleDef.kindType = static_cast<BubbleKind::Type>(type);
                factory->m_poolDef.push_back(std::move(pool));
            }
            queue = root->AddComponent<ShootBubbleQueue>();
        });
        Engine::SceneManager::LoadSceneImmediate(BoardPhysicsScene::kSceneName);
        Engine::SceneManager::LoadSceneImmediate("BubbleGame");
        Engine::Runtime::Frame();
        board->InitBoard(1.0f);
        queue->SetRandomColor(std::vector<uint8_t>{1, 2, 3, 4, 5});
        queue->SetRandom(1985);
    }
    ~BoardBench() { Engine::Runtime::Shutdown(); }

    /// The first build makes every view and collider (reported as cold_ms); the timed ones reuse them. A frame
    /// runs after each reset, as it would in the game, so what the reset let go is gone before the next load.
    void Run(benchmark::State& state, const BubbleLevelDef& level) {
        const auto start = std::chrono::steady_clock::now();
        manager->LoadLevel(level, *queue);
        const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - start;
        for (auto _ : state) {
            state.PauseTiming();
            manager->ResetBoard();
            Engine::Runtime::Frame();
            state.ResumeTiming();
            manager->LoadLevel(level, *queue);
            benchmark::DoNotOptimize(board->m_bubbles.Count());
        }
        state.counters["bubbles"] = board->m_bubbles.Count();
        state.counters["rows"] = board->m_topRowY - board->m_bottomRowY + 1;
        state.counters["cold_ms"] = cold.count();
    }

    BubbleGame* game = nullptr;
    Board* board = nullptr;
    BoardManager* manager = nullptr;
    ShootBubbleQueue* queue = nullptr;
};

/// The shipped level with the most bubbles.
std::shared_ptr<BubbleLevelDef> LargestShippedLevel() {
    BubbleLevelDefAsset::Register();
    const std::string path =
        Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), std::string(Morvu::LevelManager::kLevelBundlePath));
    std::string error;
    auto archive = Morvu::LevelArchive::Open(path, error);
    Morvu::LevelArchiveRoot* root = archive != nullptr ? archive->LoadRootObject(error) : nullptr;
    std::shared_ptr<BubbleLevelDef> largest;
    if (root == nullptr) return largest;
    for (const auto& group : root->GetBundleInfo()->levels) {
        for (const auto& asset : group->m_levels) {
            auto level = asset != nullptr ? std::dynamic_pointer_cast<BubbleLevelDef>(asset->GetLevelDef()) : nullptr;
            if (level != nullptr && (largest == nullptr || level->bubbles.size() > largest->bubbles.size())) largest = level;
        }
    }
    return largest;
}

constexpr int kBubbleCount = 1500;
constexpr int kDesktopRows = Board::kDesktopRingBufferRows;

/// 1,500 colour bubbles, one in nine a random colour. Packed: full 11-cell rows from row 0 up. Spread: one
/// or two bubbles a row over rows 0 to 1,999.
BubbleLevelDef DesktopLevel(bool spread) {
    BubbleLevelDef level;
    for (int i = 0; static_cast<int>(level.bubbles.size()) < kBubbleCount; ++i) {
        BubbleDef def;
        def.kindType = BubbleKind::Type::Color;
        def.color = static_cast<uint8_t>(1 + i % 9);
        if (spread) {
            const int y = i * (kDesktopRows - 1) / (kBubbleCount - 1);
            def.pos = {(i * 7) % 10 - 5, y};
        } else {
            const int y = i / 11;
            const int x = i % 11 - 5;
            if (y % 2 == 1 && x == 5) continue;
            def.pos = {x, y};
        }
        level.bubbles.push_back(def);
    }
    return level;
}

void LoadLargestShipped(benchmark::State& state, bool nullPresentation) {
    auto level = LargestShippedLevel();
    if (level == nullptr) {
        state.SkipWithError("the shipped level archive is missing");
        return;
    }
    BoardBench bench(nullPresentation);
    bench.Run(state, *level);
}

void LoadDesktop(benchmark::State& state, bool spread, bool nullPresentation) {
    const BubbleLevelDef level = DesktopLevel(spread);
    BoardBench bench(nullPresentation);
    bench.Run(state, level);
}

void BM_LoadLevel_LargestShipped(benchmark::State& state) { LoadLargestShipped(state, false); }
BENCHMARK(BM_LoadLevel_LargestShipped)->Unit(benchmark::kMicrosecond);
void BM_LoadLevel_Desktop1500Packed(benchmark::State& state) { LoadDesktop(state, false, false); }
BENCHMARK(BM_LoadLevel_Desktop1500Packed)->Unit(benchmark::kMicrosecond);

// Cold: each load is the first in a fresh game scene, so every view, collider and spring is made new. Besides
// the mean, the least and the middle of the loads, by the clock and by the thread's processor time.
void BM_LoadLevel_Desktop1500PackedCold(benchmark::State& state) {
    const BubbleLevelDef level = DesktopLevel(false);
    std::vector<double> loads, loadsCpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BoardBench>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = BenchSupport::ThreadCpuMs();
        bench->manager->LoadLevel(level, *bench->queue);
        loadsCpu.push_back(BenchSupport::ThreadCpuMs() - cpuStart);
        loads.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        state.counters["bubbles"] = bench->board->m_bubbles.Count();
        bench.reset();
        state.ResumeTiming();
    }
    BenchSupport::MinAndMedian(state, "load", loads);
    BenchSupport::MinAndMedian(state, "load_cpu", loadsCpu);
}
BENCHMARK(BM_LoadLevel_Desktop1500PackedCold)->Unit(benchmark::kMicrosecond)->Iterations(15);

// A board reset of packed boards of 375 to 1,500 bubbles: the time should grow in proportion.
void BM_ResetBoard(benchmark::State& state) {
    const BubbleLevelDef full = DesktopLevel(false);
    BubbleLevelDef level;
    level.bubbles.assign(full.bubbles.begin(), full.bubbles.begin() + state.range(0));
    BoardBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.manager->LoadLevel(level, *bench.queue);
        Engine::Runtime::Frame();
        state.ResumeTiming();
        bench.manager->ResetBoard();
        state.PauseTiming();
        Engine::Runtime::Frame();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResetBoard)->Arg(375)->Arg(750)->Arg(1500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel_Desktop1500Spread(benchmark::State& state) { LoadDesktop(state, true, false); }
BENCHMARK(BM_LoadLevel_Desktop1500Spread)->Unit(benchmark::kMicrosecond);

// The same with the null presentation.
void BM_LoadLevel_LargestShipped_NullPresentation(benchmark::State& state) { LoadLargestShipped(state, true); }
BENCHMARK(BM_LoadLevel_LargestShipped_NullPresentation)->Unit(benchmark::kMicrosecond);
void BM_LoadLevel_Desktop1500Packed_NullPresentation(benchmark::State& state) { LoadDesktop(state, false, true); }
BENCHMARK(BM_LoadLevel_Desktop1500Packed_NullPresentation)->Unit(benchmark::kMicrosecond);
void BM_LoadLevel_Desktop1500Spread_NullPresentation(benchmark::State& state) { LoadDesktop(state, true, true); }
BENCHMARK(BM_LoadLevel_Desktop1500Spread_NullPresentation)->Unit(benchmark::kMicrosecond);

}  // namespace
