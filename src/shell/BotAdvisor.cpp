#include "shell/BotAdvisor.h"

#include <optional>

#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/SceneName.h"
#include "core/UIPanel.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/render/Camera.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/LevelBot.h"
#include "play/PlayerAimInput.h"
#include "shell/LevelSceneManager.h"

namespace Morvu {

namespace {

using BubbleGameNS::BubbleGame;
using BubbleGameNS::LevelBot;
using Engine::Vector2;

/// A world point as a window pixel (top left origin), through the camera the aim input reads with.
Vector2 WindowPixel(const BubbleGame& game, Engine::Vector3 world) {
    const Engine::Camera* camera = game.m_aimInput->m_camera != nullptr ? game.m_aimInput->m_camera : Engine::Camera::main();
    const Engine::Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    return {screen.x, static_cast<float>(Engine::Display::height()) - screen.y};
}

bool MapIsShown() {
    const GameSceneManager* scenes = GameSceneManager::Instance();
    return LevelSceneManager::s_sceneIsStarted && !BubbleGame::s_sceneIsStarted && scenes != nullptr &&
           !scenes->m_isInTransition();
}

bool PanelIsShown() {
    if (UIPanel::s_activePanelList.Empty()) return false;
    const UIPanel* panel = UIPanel::s_activePanelList.Last()->Value();
    return panel != nullptr && panel->IsShowCompleted();
}

}  // namespace

void BotAdvisor::Start() { StartRoutine(AdviseCo()); }

Engine::Routine BotAdvisor::AdviseCo() {
    LevelBot bot(LevelBot::Options{1, 1, false, false});
    float lastBack = -kBackInterval;
    bool mapAdvised = false;
    while (true) {
        co_await Engine::NextFrame();
        BubbleGame* game = BubbleGame::s_sceneIsStarted ? BubbleGame::Instance() : nullptr;
        if (game != nullptr && LevelBot::IsWaitingForPlayer(*game)) {
            mapAdvised = false;
            const BubbleGameNS::BubbleDef& shot = *game->m_turret->GetReadyShootBubbleDef();
            std::optional<LevelBot::Choice> choice = bot.ChooseShot(*game, shot);
            const Vector2 dir = choice ? choice->dir : Vector2{0.0f, 1.0f};
            const Engine::Vector3 front = game->m_turret->GetSlotPosition(0);
            const Vector2 from = WindowPixel(*game, front + Engine::Vector3{0.0f, kPressHeight, 0.0f});
            const Vector2 to = WindowPixel(*game, front + Engine::Vector3(dir * LevelBot::kFingerDistance));
            std::fprintf(m_out, "advice aim %.0f %.0f %.0f %.0f\n", from.x, from.y, to.x, to.y);
            std::fflush(m_out);
            const float until = Engine::Time::unscaledTime() + kRepeatAfter;
            co_await Engine::WaitUntil([game, until] {
                return !LevelBot::IsWaitingForPlayer(*game) || Engine::Time::unscaledTime() > until;
            });
            continue;
        }
        if (game != nullptr && game->m_gameContext->gameIsCompleted && PanelIsShown() &&
            Engine::Time::unscaledTime() - lastBack >= kBackInterval) {
            lastBack = Engine::Time::unscaledTime();
            std::fprintf(m_out, "advice back\n");
            std::fflush(m_out);
            continue;
        }
        if (!mapAdvised && MapIsShown() && !PanelIsShown()) {
            mapAdvised = true;
            const LevelManager* levels = LevelManager::Instance();
            const int open = levels != nullptr ? levels->GetLastUnlockedLevelIndex(0) + 1 : 0;
            std::fprintf(m_out, "advice map open=%d\n", open);
            std::fflush(m_out);
        }
    }
}

}  // namespace Morvu
