// The aim preview on a 1,500-bubble board: one frame of aiming is the aim update (the path, the context, the
// drawer's redraw, the big bomb's range) plus the frame's own work (the dots' flow, the markers' spin), and
// the same frame with the path followed through five side-wall bounces. The board stands high above the
// turret between tall side walls, so the path bounces before it reaches the bubbles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchGameScene.h"
#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoardScroller.h"
#include "board/BubbleDefBuilder.h"
#include "board/BubbleFinder.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/ObjectLayer.h"
#include "board/PhysicsLayerSettings.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "play/BubbleEffectIndicator.h"
#include "play/BubbleEffectRangeIndicatorController.h"
#include "play/BubbleGame.h"
#include "play/BubblePathUtil.h"
#include "play/BubbleTurret.h"
#include "play/IndicatorContext.h"
#include "play/PhysicsIndicatorController.h"
#include "view/AimPreviewFactory.h"
#include "view/BoardPresentation.h"
#include "view/BubbleFactory.h"
#include "view/DotShooterIndicatorDrawer.h"
#include "view/EffectManager.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Clock = std::chrono::steady_clock;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

constexpr int kBubbleCount = 1500;
/// The turret's muzzle, and the height the board's lowest row is lifted to.
constexpr Vector3 kMuzzle{0.0f, -9.0f, 0.0f};
constexpr float kBoardBottomY = 1.0f;
/// Faces of the side walls at +-5.45: a shot's centre touches them at +-4.95.
constexpr float kWallX = 5.95f;
constexpr float kWallHeight = 4000.0f;
/// Ten degrees above the horizontal: the shallowest aim, five bounces before the board; and 25 degrees: two.
constexpr Vector2 kShallowAim{0.9848f, 0.1736f};
constexpr Vector2 kTwoBounceAim{0.9063f, 0.4226f};

class PreviewBench : public BenchSupport::BenchGameScene {
public:
    PreviewBench() {
        LoadScene([this](GameObject& root) {
            preview = AimPreviewFactory::Create(&root.transform(), game);
            game->m_physicsIndicatorController = preview;
        });
        auto& context = *game->m_gameContext;
        context.gameIsSetup = true;
        context.cellRadius = board->m_cellRadius;
        context.cellInnerRadius = BubbleGame::kCellInnerRadiusShare * context.cellRadius;
        context.fireBallRadius = BubbleGame::kFireBallRadiusShare * context.cellRadius;
        StageLevel();
        Engine::Runtime::Frame();
        LiftBoard();
        AddWalls();
        preview->SetStartPosition(kMuzzle.xy());
        Engine::Runtime::Frame();
    }

    /// 1,500 colour bubbles in full rows from row 0 down, lifted so the lowest row stands high over the turret.
    void StageLevel() {
        BubbleLevelDef level;
        for (int y = 0; static_cast<int>(level.bubbles.size()) < kBubbleCount; --y) {
            const int last = Board::sMaxBubbleInRowHalf - ((y & 1) != 0 ? 1 : 0);
            for (int x = -Board::sMaxBubbleInRowHalf; x <= last && static_cast<int>(level.bubbles.size()) < kBubbleCount; ++x) {
                BubbleDef def;
                def.kindType = BubbleKind::Type::Color;
                def.color = static_cast<uint8_t>(1 + ((x + 2 * y) % 5 + 5) % 5);
                def.pos = {x, y};
                level.bubbles.push_back(def);
            }
        }
        manager->LoadLevel(level, *queue);
        m_lowestRow = level.bubbles.back().pos.y;
        game->m_gameContext->gameIsStarted = true;
    }
    /// The scroller stays still, with the lowest row well above the turret.
    void LiftBoard() {
        manager->m_boardScroller->setEnabled(false);
        Vector3 position = board->m_boardTransform->position();
        position.y += kBoardBottomY - board->OffsetPointToWorldPosition({0, m_lowestRow}).y;
        board->m_boardTransform->setPosition(position);
    }
    int m_lowestRow = 0;

    /// Tall side walls and the top wall over row 0, in the board's physics scene (board-local space).
    void AddWalls() {
        Engine::Transform* parent = BoardPhysicsScene::Instance()->wallTransform;
        const Vector3 top = board->GetBoardTopBoardPosition();
        auto box = [parent](const char* name, int layer, Vector3 at, Vector2 size) {
            GameObject* object = GameObject::Create(name, parent);
            object->setLayer(layer);
            object->transform().setPosition(at);
            object->AddComponent<Engine::BoxCollider2D>()->setSize(size);
        };
        box("LeftWall", ObjectLayer::s_wallLayer, {-kWallX, top.y - kWallHeight / 2.0f, 0}, {1.0f, kWallHeight});
        box("RightWall", ObjectLayer::s_wallLayer, {kWallX, top.y - kWallHeight / 2.0f, 0}, {1.0f, kWallHeight});
        box("TopWall", ObjectLayer::s_topWallLayer, {0.0f, top.y + 0.5f, 0}, {11.0f, 1.0f});
    }

    PhysicsIndicatorController* preview = nullptr;
};

/// One aiming frame, the aim swinging a little from frame to frame so every update recomputes a new path.
void AimFrames(benchmark::State& state, Vector2 aim, int bounces) {
    PreviewBench bench;
    BubbleDef bomb;
    bomb.kindType = BubbleKind::Type::BigBomb;
    BubbleDefBuilder::Build(bomb);
    IndicatorContext fiveBounceContext;
    auto* drawer = static_cast<DotShooterIndicatorDrawer*>(bench.preview->m_drawer);
    BubbleEffectRangeIndicatorController* range = bench.preview->m_collisionIndicator;
    BubblePathResult path;
    int frame = 0;
    int reflections = 0;
    int markers = 0;
    for (auto _ : state) {
        const float swing = 0.0005f * static_cast<float>(frame++ % 20);
        const Vector2 dir = Vector2{aim.x, aim.y + swing}.Normalized();
        const auto start = Clock::now();
        if (bounces <= PhysicsIndicatorController::kMaxReflectionCount) {
            bench.preview->OnInput(dir, true, &bomb);
        } else {
            // The same steps as an aim update, with the path followed through more bounces than a shot's
            // preview allows.
            BubblePathUtil::GetMovePath(*bench.game, kMuzzle, Vector3(dir), bounces, path);
            fiveBounceContext.collisionPoints.assign(path.path.begin(), path.path.end());
            fiveBounceContext.dir = dir;
            fiveBounceContext.bubbleToShoot = &bomb;
            fiveBounceContext.targetCellPoint = path.hitOffsetPosition;
            fiveBounceContext.hasTargetCell = path.bubble != nullptr || path.isTopWall;
            fiveBounceContext.showTargetCellHint = true;
            if (frame == 1) {
                drawer->SetContext(&fiveBounceContext);
                range->SetContext(&fiveBounceContext);
                drawer->StartDraw();
                range->StartShow();
            }
            drawer->OnDraw();
            range->RefreshData();
        }
        Engine::Runtime::Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        reflections = static_cast<int>(bounces <= 2 ? bench.preview->context().collisionPoints.size()
                                                    : fiveBounceContext.collisionPoints.size()) -
                      2;
        markers = range->currentIndicator() != nullptr ? static_cast<int>(range->currentIndicator()->indicatorList().size()) : 0;
    }
    state.counters["reflections"] = reflections;
    state.counters["markers"] = markers;
    state.counters["dots"] = static_cast<double>(drawer->dots().size());
    state.counters["bubbles"] = bench.board->m_bubbles.Count();
}

/// The frame without any preview, for comparison: what the scene costs on its own.
void BM_IdleFrame(benchmark::State& state) {
    PreviewBench bench;
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine::Runtime::Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_AimFrame_BigBomb_TwoBounces(benchmark::State& state) { AimFrames(state, kTwoBounceAim, 2); }
void BM_AimFrame_BigBomb_FiveBounces(benchmark::State& state) { AimFrames(state, kShallowAim, 5); }

BENCHMARK(BM_IdleFrame)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
BENCHMARK(BM_AimFrame_BigBomb_TwoBounces)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
BENCHMARK(BM_AimFrame_BigBomb_FiveBounces)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
