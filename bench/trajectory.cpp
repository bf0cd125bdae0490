// The shot's path as the aim preview computes it every aim frame: a path with five side-wall reflections
// that ends on a bubble of a 1,500-bubble board, in the game scene the program builds (its walls, its board
// physics scene with every bubble's collider).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "board/Board.h"
#include "board/BubbleDef.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/kernel/Transform.h"
#include "play/BubbleGame.h"
#include "play/BubblePathUtil.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector3;

constexpr int kBubbleCount = 1500;
constexpr int kReflections = 5;
/// The board is lifted this far after its start, so a shallow shot has room to reflect below it.
constexpr float kLift = 12.0f;

std::shared_ptr<BubbleLevelDef> FullBoard() {
    auto level = std::make_shared<BubbleLevelDef>();
    level->bubbleColors = {1, 2, 3, 4, 5};
    level->ballCount = 30;
    const int half = Board::sMaxBubbleInRowHalf;
    for (int y = 0; static_cast<int>(level->bubbles.size()) < kBubbleCount; --y)
        for (int x = -half; x <= half - ((y & 1) != 0 ? 1 : 0) && static_cast<int>(level->bubbles.size()) < kBubbleCount;
             ++x) {
            BubbleDef def;
            def.kindType = BubbleKind::Type::Color;
            def.color = static_cast<uint8_t>(1 + ((x * 7 - y * 3) % 5 + 5) % 5);
            def.pos = {x, y};
            level->bubbles.push_back(def);
        }
    return level;
}

void GetMovePathWithFiveReflections(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::Runtime::Init();
    PhysicsLayerSettings::Apply();
    Morvu::BubbleGameScene::Register();
    Engine::SceneManager::LoadSceneImmediate(Morvu::BubbleSceneManager::kSceneName);
    BubbleGame* game = BubbleGame::Instance();
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelDef = FullBoard();
    game->StartGame(param);
    Engine::Runtime::RunUntil([game] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable(); },
                              6000);
    Engine::Transform& boardTransform = *game->m_board()->m_boardTransform;
    Vector3 position = boardTransform.position();
    position.y += kLift;
    boardTransform.setPosition(position);
    Engine::Runtime::Frame();

    // The steepest aim that still reflects five times before it meets the board.
    const Vector3 start = game->m_turret->GetSlotPosition(0);
    BubblePathResult result;
    Vector3 dir;
    for (float degrees = 80.0f; degrees > 10.0f; degrees -= 0.25f) {
        const float radians = degrees * 3.14159265f / 180.0f;
        dir = {std::cos(radians), std::sin(radians), 0.0f};
        BubblePathUtil::GetMovePath(*game, start, dir, 1000, result);
        if (result.bounceCount == kReflections && result.bubble != nullptr) break;
    }
    if (result.bounceCount != kReflections || result.bubble == nullptr) {
        state.SkipWithError("no aim with five reflections onto a bubble");
        Engine::Runtime::Shutdown();
        return;
    }
    for (auto _ : state) {
        BubblePathUtil::GetMovePath(*game, start, dir, 1000, result);
        benchmark::DoNotOptimize(result.path.data());
    }
    state.counters["reflections"] = result.bounceCount;
    state.counters["bubbles"] = game->m_board()->m_bubbles.Count();
    Engine::Runtime::Shutdown();
    Engine::SceneManager::ClearRegistry();
}
BENCHMARK(GetMovePathWithFiveReflections)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(false);

}  // namespace
