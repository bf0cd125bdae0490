// One shot's round: a colour shot that completes a group of 60 and cuts 200 bubbles off, and the same on a
// 1,500-bubble board in three shapes, from the attach to the last cut-off bubble on the floor, frame by frame
// (the counters give the slowest and the mean frame of the round's logic: rules, routines, physics of the
// falling bubbles, no drawing). An idle frame of a 1,500-bubble board. And the finder on a 1,500-bubble
// board: the colour flood fill over one big group and over the largest group of five random colours, and the
// roof check over the whole board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "BenchGameScene.h"
#include "BenchTiming.h"
#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleFinder.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "view/BubbleFactory.h"
#include "view/BubbleHud.h"
#include "view/BubbleSpringPointForce.h"
#include "board/BubbleView.h"
#include "view/BoardPresentation.h"
#include "view/EffectManager.h"
#include "view/TopBarUI.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Clock = std::chrono::steady_clock;
using Engine::GameObject;
using Engine::Vector2Int;

/// The game scene with everything a round uses, on a stage 11 units wide and 20 high.
class ShotBench : public BenchSupport::BenchGameScene {
public:
    static constexpr int kShotsLeft = 1000;
    static constexpr int kSettleFrames = 30;

    /// `nullPresentation`: the board draws nothing and gets bare views and colliders.
    explicit ShotBench(bool nullPresentation = false) {
        LoadScene([this, nullPresentation](GameObject& root) { AddParts(root, nullPresentation); });
        drop->SetupFloor({0, -9.5f, 0});
        game->m_gameContext->gameIsSetup = true;
        // The scene settles (its top bar, which the board's resting place is measured from, comes in over the
        // first frames) before the first level is staged, as the game's start lets it: otherwise the first round
        // stages its board off its resting place, the board glides and the rounds differ.
        for (int frame = 0; frame < kSettleFrames; ++frame) Engine::Runtime::Frame();
    }

    /// The top bar, the springs of the presentation and the drop manager.
    void AddParts(GameObject& root, bool nullPresentation) {
        auto* hud = root.AddComponent<BubbleHud>();
        hud->m_topUI = root.AddComponent<TopBarUI>();
        hud->m_topUI->SetupTopBar(nullptr, game->m_stage->m_worldBounds, 1.5f, 0.0f);
        game->m_hud = hud;
        presentation->m_bubbleSpringPointForce = presentation->gameObject()->AddComponent<BubbleSpringPointForce>();
        if (nullPresentation) system->m_presentation = nullptr;

        GameObject* dropObject = GameObject::Create("BubbleDropManager", &root.transform());
        drop = dropObject->AddComponent<BubbleDropManager>();
        drop->m_floorCollider = dropObject->AddComponent<Engine::BoxCollider2D>();
        drop->m_rootTransform = &GameObject::Create("Falling", &root.transform())->transform();
        system->m_bubbleDropManager = drop;
    }

    /// Clears the board and builds `level` with the board at rest and the game started.
    void StageLevel(const BubbleLevelDef& level) {
        drop->ResetState();
        manager->ResetBoard();
        system->ResetState();
        game->m_gameTarget->ResetState();
        manager->LoadLevel(level, *queue);
        // Shots go straight into the rules: enough are left that no round runs the level out of them.
        queue->m_virtualPlayerBubbleCount = kShotsLeft;
        Engine::Vector3 position = board->m_boardTransform->position();
        position.y += manager->m_boardScroller->GetBoardBottomRowTargetPosition() -
                      manager->m_boardScroller->GetBoardBottomPosition();
        board->m_boardTransform->setPosition(position);
        // The colliders the load made get their bodies in the next frame, as in the game, where the level's
        // start runs many frames before the first shot: that frame belongs to the load, not to the round.
        Engine::Runtime::Frame();
        game->m_gameContext->gameIsStarted = true;
    }

    /// Fires a colour shot whose flight ends in `cell`.
    void Shoot(uint8_t color, Vector2Int cell) {
        m_shotDef = BubbleDef{};
        m_shotDef.kindType = BubbleKind::Type::Color;
        m_shotDef.color = color;
        BubbleView* view = system->viewFactory().CreateBubbleViewFromPool(&m_shotDef, board->m_bubbleContainerTransform, true);
        view->transform().setPosition(board->OffsetPointToWorldPosition(cell));
        game->OnShootBubble(view, false, false, {0.0f, 1.0f});
        system->m_context.playerBubble->dir = {0.0f, 1.0f};
        game->OnPlayerBubbleMoveCompleted(*system->m_context.playerBubble);
    }

    bool RoundDone() const { return !system->m_context.isRunning && system->m_context.playerBubble == nullptr; }
    bool DropsDone() const { return !drop->HasBubbleDroping() && drop->m_inDrapStartCount == 0; }

    BubbleDropManager* drop = nullptr;

private:
    BubbleDef m_shotDef;
};

BubbleDef ColorBubble(int x, int y, int color) {
    BubbleDef def;
    def.kindType = BubbleKind::Type::Color;
    def.color = static_cast<uint8_t>(color);
    def.pos = {x, y};
    return def;
}

int FirstColumn() { return -Board::sMaxBubbleInRowHalf; }
int LastColumn(int row) { return Board::sMaxBubbleInRowHalf - ((row & 1) != 0 ? 1 : 0); }

/// A round's board: `group` - 1 colour-1 bubbles fill the cells from the roof row down, row by row, and the
/// shot lands in the next cell, completing a group of `group`; the `hanging` bubbles of colours 2 to 5 after it
/// are held by the group alone, so all of them fall.
struct RoundBoard {
    BubbleLevelDef level;
    Vector2Int shotCell;
};

RoundBoard GroupAndHanging(int group, int hanging) {
    RoundBoard round;
    int cell = 0;
    for (int y = 0; cell < group + hanging; --y)
        for (int x = FirstColumn(); x <= LastColumn(y) && cell < group + hanging; ++x, ++cell) {
            if (cell < group - 1) round.level.bubbles.push_back(ColorBubble(x, y, 1));
            else if (cell == group - 1) round.shotCell = {x, y};
            else round.level.bubbles.push_back(ColorBubble(x, y, 2 + ((x - y * 3) % 4 + 4) % 4));
        }
    return round;
}

using BenchSupport::MinAndMedian;
using BenchSupport::ThreadCpuMs;

/// Plays the round of `round` once per iteration, from the shot to the last falling bubble on the floor.
void RunRound(benchmark::State& state, const RoundBoard& round, int group, bool nullPresentation = false) {
    ShotBench bench(nullPresentation);
    double slowestFrame = 0.0;
    double slowestRoundFrame = 0.0;
    std::vector<double> slowestPerRound;
    std::vector<double> slowestCpuPerRound;
    double frameTime = 0.0;
    int frames = 0;
    int roundFrames = 0;
    int popped = 0;
    int landed = 0;
    bool finished = true;
    for (auto _ : state) {
        bench.StageLevel(round.level);
        const int onBoard = bench.board->m_bubbles.Count();
        const auto roundStart = Clock::now();
        bench.Shoot(1, round.shotCell);
        bool roundDone = false;
        double slowestThisRound = 0.0;
        double slowestCpuThisRound = 0.0;
        int frame = 0;
        for (; frame < 20000 && !(bench.RoundDone() && bench.DropsDone()); ++frame) {
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuMs();
            Engine::Runtime::Frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowestCpuThisRound = std::max(slowestCpuThisRound, ThreadCpuMs() - cpuStart);
            slowestFrame = std::max(slowestFrame, ms);
            slowestThisRound = std::max(slowestThisRound, ms);
            frameTime += ms;
            ++frames;
            if (!roundDone) {
                slowestRoundFrame = std::max(slowestRoundFrame, ms);
                ++roundFrames;
                roundDone = bench.RoundDone();
            }
        }
        slowestPerRound.push_back(slowestThisRound);
        slowestCpuPerRound.push_back(slowestCpuThisRound);
        finished = finished && bench.RoundDone() && bench.DropsDone();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - roundStart).count());
        popped = onBoard + 1 - bench.board->m_bubbles.Count();
        landed = onBoard + 1 - bench.board->m_bubbles.Count() - group;
        benchmark::DoNotOptimize(popped);
    }
    if (!finished) state.SkipWithError("a round did not end within 20,000 frames");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["on_board"] = static_cast<double>(round.level.bubbles.size());
    state.counters["left_board"] = popped;
    state.counters["dropped"] = landed;
    state.counters["round_frames"] = roundFrames / iterations;
    state.counters["frames_to_last_landing"] = frames / iterations;
    state.counters["slowest_round_frame_ms"] = slowestRoundFrame;
    state.counters["slowest_frame_ms"] = slowestFrame;
    state.counters["mean_frame_ms"] = frameTime / frames;
    // Each round's slowest frame, over the rounds, by the clock and by the processor time it took.
    MinAndMedian(state, "slowest_frame", std::move(slowestPerRound));
    MinAndMedian(state, "slowest_frame_cpu", std::move(slowestCpuPerRound));
}

void BM_ShotRound_Pop60Drop200(benchmark::State& state) { RunRound(state, GroupAndHanging(60, 200), 60); }
BENCHMARK(BM_ShotRound_Pop60Drop200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
void BM_ShotRound_Pop60Drop200_NullPresentation(benchmark::State& state) {
    RunRound(state, GroupAndHanging(60, 200), 60, true);
}
BENCHMARK(BM_ShotRound_Pop60Drop200_NullPresentation)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A 1,500-bubble board (the shot's bubble among them) in three shapes, given as pops and drops: a group of 60
// holding 1,440 bubbles, 750 and 750, and one chain of 1,500.
void RunBoard1500(benchmark::State& state, bool nullPresentation) {
    const int group = static_cast<int>(state.range(0));
    const int hanging = static_cast<int>(state.range(1));
    RunRound(state, GroupAndHanging(group, hanging), group, nullPresentation);
}
void Board1500Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"pops", "drops"})->Args({60, 1440})->Args({750, 750})->Args({1500, 0});
    b->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
}
void BM_ShotRound_Board1500(benchmark::State& state) { RunBoard1500(state, false); }
BENCHMARK(BM_ShotRound_Board1500)->Apply(Board1500Shapes);
// The same rounds with the null presentation: the rules, routines and physics alone, no views or effects.
void BM_ShotRound_Board1500_NullPresentation(benchmark::State& state) { RunBoard1500(state, true); }
BENCHMARK(BM_ShotRound_Board1500_NullPresentation)->Apply(Board1500Shapes);

constexpr int kLargeBoard = 1500;

/// 1,500 bubbles in full rows from row 0 down, of one colour or of five colours drawn at random (seeded).
BubbleLevelDef LargeBoard(bool oneColour) {
    BubbleLevelDef level;
    std::mt19937 random(1985);
    std::uniform_int_distribution<int> colour(1, 5);
    for (int y = 0; static_cast<int>(level.bubbles.size()) < kLargeBoard; --y)
        for (int x = FirstColumn(); x <= LastColumn(y) && static_cast<int>(level.bubbles.size()) < kLargeBoard; ++x)
            level.bubbles.push_back(ColorBubble(x, y, oneColour ? 1 : colour(random)));
    return level;
}

// An idle frame of a 1,500-bubble board: the game started, nothing shot, every bubble at rest. Springs,
// views and colliders that do not move should cost next to nothing.
void BM_IdleFrame_Board1500(benchmark::State& state) {
    ShotBench bench;
    bench.StageLevel(LargeBoard(false));
    Engine::Runtime::RunFrames(180);  // whatever the load set moving comes to rest
    for (auto _ : state) Engine::Runtime::Frame();
    state.counters["bubbles"] = bench.board->m_bubbles.Count();
}
BENCHMARK(BM_IdleFrame_Board1500)->Unit(benchmark::kMicrosecond);

void RunFill(benchmark::State& state, bool oneColour) {
    ShotBench bench;
    bench.StageLevel(LargeBoard(oneColour));
    // The fill starts from the bubble with the largest group, the worst a shot into mixed colours meets.
    OnBoardBubble* start = nullptr;
    std::vector<OnBoardBubble*> found;
    found.reserve(kLargeBoard);
    size_t largest = 0;
    for (OnBoardBubble* bubble : bench.board->m_bubbles) {
        found.clear();
        bench.finder->FindMatchColor(*bubble, found, OnBoardBubble::NextVersion());
        if (found.size() > largest) {
            largest = found.size();
            start = bubble;
        }
    }
    for (auto _ : state) {
        found.clear();
        start->distanceFromSource = 0;
        bench.finder->FindMatchColor(*start, found, OnBoardBubble::NextVersion());
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["bubbles"] = bench.board->m_bubbles.Count();
    state.counters["found"] = static_cast<double>(found.size());
}

void BM_Finder_FloodFill1500OneColour(benchmark::State& state) { RunFill(state, true); }
BENCHMARK(BM_Finder_FloodFill1500OneColour)->Unit(benchmark::kMicrosecond);

void BM_Finder_FloodFill1500MixedColours(benchmark::State& state) { RunFill(state, false); }
BENCHMARK(BM_Finder_FloodFill1500MixedColours)->Unit(benchmark::kMicrosecond);

void BM_Finder_RoofCheck1500(benchmark::State& state) {
    ShotBench bench;
    bench.StageLevel(LargeBoard(false));
    std::vector<OnBoardBubble*> cut;
    cut.reserve(kLargeBoard);
    for (auto _ : state) {
        cut.clear();
        bench.finder->FlushBubbles();
        bench.finder->GetNotFlushBubbles(cut);
        benchmark::DoNotOptimize(cut.data());
    }
    state.counters["bubbles"] = bench.board->m_bubbles.Count();
    state.counters["roof"] = bench.board->m_nailedBubbles.Count();
    state.counters["cut"] = static_cast<double>(cut.size());
}
BENCHMARK(BM_Finder_RoofCheck1500)->Unit(benchmark::kMicrosecond);

}  // namespace
