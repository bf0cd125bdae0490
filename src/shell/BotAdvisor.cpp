/*
 * Watches the running game from one endless routine and writes a line of advice whenever a player
 * would have to act. Each frame it looks at three situations in turn: a level waiting for a shot,
 * a finished level with a panel up, and the level map at rest. For a shot it asks the level bot
 * for a direction and turns it into a press and a release point; for a panel it looks up a button
 * that can really be hit. It changes nothing in the game, so the advice repeats until the reader
 * follows it, except on the map, which is announced once per visit.
 */
#include "shell/BotAdvisor.h"

#include <optional>

#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/SceneName.h"
#include "core/UIPanel.h"
#include "engine/core/Time.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/LevelBot.h"
#include "play/PlayerAimInput.h"
#include "shell/BubbleSceneManager.h"
#include "shell/LevelSceneManager.h"
#include "view/UI_DoubleReward.h"

namespace Morvu {

namespace {

using BubbleGameNS::BubbleGame;
using BubbleGameNS::LevelBot;
using Engine::Vector2;

/// A world point as a window pixel (top left origin), through the camera the aim input reads with.
Vector2 WindowPixel(const BubbleGame& game, Engine::Vector3 world) {
    // Uses the main camera when the aim input has none. With no camera at all the world point
    // passes through unprojected, and only its y is flipped.
    const Engine::Camera* camera = game.m_aimInput->m_camera != nullptr ? game.m_aimInput->m_camera : Engine::Camera::main();
    const Engine::Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    // Screen y grows upwards from the bottom while window pixels count from the top: with a height
    // of 1920, screen y 1500 becomes 420.
    return {screen.x, static_cast<float>(Engine::Display::height()) - screen.y};
}

// The map's own flag is not enough: the game scene must not be started and no scene switch may be
// running. Without a scene manager the answer is false.
bool MapIsShown() {
    const GameSceneManager* scenes = GameSceneManager::Instance();
    return LevelSceneManager::s_sceneIsStarted && !BubbleGame::s_sceneIsStarted && scenes != nullptr &&
           !scenes->m_isInTransition();
}

/// The window pixel at the middle of a button as the UI last laid it out, or none when it is not drawn or
/// something else lies on top of it there.
std::optional<Vector2> ButtonPixel(const Engine::Button* button) {
    if (button == nullptr || !button->IsInteractable()) return std::nullopt;
    for (const Engine::CanvasSystem::Item& item : Engine::CanvasSystem::CollectGraphics()) {
        // The graphic must sit on the button's own object, since its rectangle gives the tap
        // point; labels and icons on child objects are passed over here.
        if (item.graphic == nullptr || item.graphic->gameObject() != button->gameObject()) continue;
        const Engine::RectTransform* rect = item.graphic->rectTransform();
        if (rect == nullptr) continue;
        const Vector2 screen = item.context.localToScreen.Apply(rect->rect().center());
        const Engine::GameObject* top = Engine::EventSystem::RaycastTop(screen);
        // A hit on a child, such as the button's label, still counts as the button. Anything else
        // on top means a tap there would miss, so the search goes on.
        if (top == nullptr || (top != button->gameObject() && !top->transform().IsChildOf(&button->transform()))) continue;
        return Vector2{screen.x, static_cast<float>(Engine::Display::height()) - screen.y};
    }
    return std::nullopt;
}

/// Where a player taps to get past the shown panel without taking anything: a reward popup's claim button,
/// else the panel's close button.
std::optional<Vector2> DeclinePixel() {
    // A popup whose claim button is covered or disabled does not end the search: the close button
    // of the newest panel is tried next. No result at all makes the caller advise the back key.
    if (const Engine::Scene* scene = Engine::SceneManager::GetSceneByName(BubbleSceneManager::kSceneName))
        if (const UI_DoubleReward* popup = scene->FindComponent<UI_DoubleReward>(false))
            if (std::optional<Vector2> claim = ButtonPixel(popup->m_claimButton.get())) return claim;
    if (UIPanel::s_activePanelList.Empty()) return std::nullopt;
    return ButtonPixel(UIPanel::s_activePanelList.Last()->Value()->m_closeButton.get());
}

// A panel still animating in does not count, so no advice points at a button that is moving.
bool PanelIsShown() {
    if (UIPanel::s_activePanelList.Empty()) return false;
    const UIPanel* panel = UIPanel::s_activePanelList.Last()->Value();
    return panel != nullptr && panel->IsShowCompleted();
}

}  // namespace

void BotAdvisor::Start() { StartRoutine(AdviseCo()); }

Engine::Routine BotAdvisor::AdviseCo() {
    LevelBot bot(LevelBot::Options{1, 1, false, false});
    // Starts one interval in the past, so the first panel is advised without a wait: at time 0 the
    // difference is already 1 second.
    float lastBack = -kBackInterval;
    bool mapAdvised = false;
    while (true) {
        // The frame wait stands at the head of the loop, so each branch that ends in continue
        // still yields and cannot spin within one frame.
        co_await Engine::NextFrame();
        BubbleGame* game = BubbleGame::s_sceneIsStarted ? BubbleGame::Instance() : nullptr;
        if (game != nullptr && LevelBot::IsWaitingForPlayer(*game)) {
            // A level in play means the map was left, so its next appearance is announced again.
            mapAdvised = false;
            const BubbleGameNS::BubbleDef& shot = *game->m_turret->GetReadyShootBubbleDef();
            std::optional<LevelBot::Choice> choice = bot.ChooseShot(*game, shot);
            // When the bot finds no shot, the advice is straight up, so the reader still has
            // something to fire.
            const Vector2 dir = choice ? choice->dir : Vector2{0.0f, 1.0f};
            const Engine::Vector3 front = game->m_turret->GetSlotPosition(0);
            const Vector2 from = WindowPixel(*game, front + Engine::Vector3{0.0f, kPressHeight, 0.0f});
            // Direction and release point are both measured from the front slot, not from the
            // press point. The press starts above the slot and the finger is then dragged to the
            // point along the chosen direction.
            const Vector2 to = WindowPixel(*game, front + Engine::Vector3(dir * LevelBot::kFingerDistance));
            std::fprintf(m_out, "advice aim %.0f %.0f %.0f %.0f\n", from.x, from.y, to.x, to.y);
            // Flushed after each line, because a stream into a pipe is buffered and the reader
            // would otherwise wait for advice that was already given.
            std::fflush(m_out);
            const float until = Engine::Time::unscaledTime() + kRepeatAfter;
            // Holds further advice until the shot is taken or the time is up. Advice given at 10.0
            // seconds is repeated just after 13.0 if the level still waits.
            co_await Engine::WaitUntil([game, until] {
                return !LevelBot::IsWaitingForPlayer(*game) || Engine::Time::unscaledTime() > until;
            });
            continue;
        }
        // The interval covers taps as well as the back key, which gives the panel time to react
        // before the same advice comes again.
        if (game != nullptr && game->m_gameContext->gameIsCompleted && PanelIsShown() &&
            Engine::Time::unscaledTime() - lastBack >= kBackInterval) {
            lastBack = Engine::Time::unscaledTime();
            if (std::optional<Vector2> tap = DeclinePixel())
                std::fprintf(m_out, "advice tap %.0f %.0f\n", tap->x, tap->y);
            else
                std::fprintf(m_out, "advice back\n");
            std::fflush(m_out);
            continue;
        }
        if (!mapAdvised && MapIsShown() && !PanelIsShown()) {
            // Stays set until a level waits for the player again, so closing a panel over the map
            // does not print the line twice.
            mapAdvised = true;
            const LevelManager* levels = LevelManager::Instance();
            // The index counts from 0 and the printed level from 1: index 11 gives open=12.
            // Without a level manager it prints 0, which is no level number.
            const int open = levels != nullptr ? levels->GetLastUnlockedLevelIndex(0) + 1 : 0;
            std::fprintf(m_out, "advice map open=%d\n", open);
            std::fflush(m_out);
        }
    }
}

}  // namespace Morvu
