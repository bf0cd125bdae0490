/*
 * Runs the start of a level as one routine: the board is built out of sight, placed with its top
 * row at the screen's bottom edge, then raised frame by frame to its resting place. LoadLevelCo
 * does the set-up and the waiting; StepScroll does one frame of work on the shared members and
 * raises the flags that end the loop. The set-up must come first, since StepScroll uses the board,
 * the scroller and the cached rows untested. Physics is script-driven during the scroll and is
 * given back before the bubble system hears that loading is complete.
 */
#include "play/LoadLevelToBoard.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardScroller.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "board/TimboController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/ILevelStartParts.h"
#include "play/MainCharacter.h"

namespace Morvu::BubbleGameNS {

namespace {
/// While the board scrolls in, the physics neither steps nor follows moved transforms by itself; whatever
/// ends the scroll-in (its end, or the routine stopped with its owner) gives both back.
class ScriptedPhysics {
public:
    // Both settings are static on Physics2D, so until Release runs they hold for all bodies and
    // not just for the board.
    ScriptedPhysics() {
        Engine::Physics2D::setSimulationMode(Engine::Physics2D::SimulationMode::Script);
        Engine::Physics2D::setAutoSyncTransforms(false);
    }
    ~ScriptedPhysics() { Release(); }
    ScriptedPhysics(const ScriptedPhysics&) = delete;
    ScriptedPhysics& operator=(const ScriptedPhysics&) = delete;

    // The body runs once. LoadLevelCo calls this when the glide ends, and the destructor's later
    // call returns at the flag; if the routine is destroyed halfway, the destructor makes the
    // first call.
    void Release() {
        if (m_released) return;
        m_released = true;
        Engine::Physics2D::setAutoSyncTransforms(true);
        // Moved transforms are pushed into the physics before fixed stepping resumes, so the first
        // step works on the board's resting place and not on where it stood before the glide.
        Engine::Physics2D::SyncTransforms();
        Engine::Physics2D::setSimulationMode(Engine::Physics2D::SimulationMode::FixedUpdate);
    }

private:
    bool m_released = false;
};
}  // namespace

Engine::Routine BubbleGame::LoadLevelToBoard::LoadLevelCo(BubbleGame& bubbleGame) {
    m_bubbleGame = &bubbleGame;
    m_boardManager = bubbleGame.m_boardManager;
    m_board = bubbleGame.m_board();
    m_context = bubbleGame.m_gameContext.get();
    const BubbleLevelDef* levelDef = m_context->levelDef();
    // A null queue also stands for a missing turret, so the check below covers both and the turret
    // can be bound as a reference further down.
    ShootBubbleQueue* queue = bubbleGame.m_turret != nullptr ? bubbleGame.m_turret->m_shootBubbleQueue : nullptr;
    ILevelScene& scene = bubbleGame.scene();
    if (m_board == nullptr || m_board->m_boardTransform == nullptr || m_boardManager == nullptr || levelDef == nullptr ||
        queue == nullptr) {
        Engine::Log::Error("BubbleGame: no level or no board to load it into");
        bubbleGame.OpenScreen();
        co_return;
    }

    Engine::Transform& boardTransform = *m_board->m_boardTransform;
    const Engine::Vector3 saved = boardTransform.localPosition();
    // Nothing suspends between the two moves, so no frame passes with the board at the build
    // height.
    boardTransform.setLocalPosition({0, kBuildHeight, 0});
    m_boardManager->LoadLevel(*levelDef, *queue);
    boardTransform.setLocalPosition(saved);
    BubbleTurret& turret = *bubbleGame.m_turret;

    // Has to run before the two m_gameTarget calls below, which use the pointer untested.
    bubbleGame.SetupGameTarget();
    scene.SetupGameTarget(bubbleGame);
    bubbleGame.m_gameTarget->UpdateTargetCount();
    bubbleGame.m_gameTarget->TriggerTargetChanged();
    bubbleGame.OpenScreen();

    BoardScroller* scroller = m_boardManager->m_boardScroller;
    const Stage* stage = bubbleGame.m_stage;
    // A missing scroller or stage takes this branch too. It shows neither the information panel
    // nor the character's entry.
    if (m_board->m_topRowY == Board::kInvalidRowY || scroller == nullptr || stage == nullptr) {
        // An empty board has nothing to scroll in: the ring comes at once.
        scene.HideLoadingOverlay();
        if (turret.m_ringEffect != nullptr) turret.m_ringEffect->Show();
        if (bubbleGame.m_bubbleSystem != nullptr) bubbleGame.m_bubbleSystem->OnLevelLoadComplete();
        co_await Engine::NextFrame();
        scene.ShowBottomUI();
        turret.ShowPlayerCount();
        Engine::Log::Info("Load Level Completed");
        co_return;
    }
    m_screenBottomY = stage->m_worldBounds.min().y;
    scroller->SetBoardRowToWorldRow(m_board->m_topRowY, stage->GetWorldRowY(m_screenBottomY));
    // Both rows are kept as the bounds for spawning, which counts down from the top row because
    // lower rows have smaller numbers.
    m_topRow = m_board->m_topRowY;
    m_bottomRow = m_board->m_bottomRowY;
    co_await Engine::NextFrame();

    if (BubbleSystem* system = bubbleGame.m_bubbleSystem; system != nullptr && system->m_timboController != nullptr)
        system->m_timboController->RefreshTimboView();
    LoadBugs(*levelDef);

    m_nextSpawnRow = m_topRow;
    // Read once: the step, the arrival test and the trigger distances all measure against this
    // fixed height.
    m_bottomRowTarget = scroller->GetBoardBottomRowTargetPosition();
    m_currentSpeed = kStartSpeed;
    // The cruising speed follows the board's scale: at 0.5 it is 14 * 0.5 = 7 units per second.
    // The start speed is not scaled.
    m_defaultTargetSpeed = kTargetSpeed * Board::sBoardScale;
    m_targetSpeed = m_defaultTargetSpeed;
    m_isBoosted = false;
    scene.HideLoadingOverlay();
    turret.HidePlayerCount();
    m_moveCompleted = m_spawnCompleted = m_topWallShown = m_bottomShown = m_characterShown = false;
    ScriptedPhysics physics;
    m_startTime = Engine::Time::time();
    // A negative time means that the slow-down has not begun.
    m_decelerationStartTime = -1.0f;
    m_targetInfoPanel = nullptr;

    while (true) {
        StepScroll();
        // Arrival alone does not end the loop, as the rows must be spawned too. The three display
        // flags are up by then, because a distance under 0.001 is also under their limits of 1 and
        // 5.
        if (m_moveCompleted && m_spawnCompleted && m_topWallShown && m_bottomShown && m_characterShown) break;
        co_await Engine::NextFrame();
    }

    physics.Release();
    if (bubbleGame.m_bubbleSystem != nullptr) bubbleGame.m_bubbleSystem->OnLevelLoadComplete();
    co_await Engine::NextFrame();
    scene.ShowBottomUI();
    turret.ShowPlayerCount();

    if (m_targetInfoPanel != nullptr) {
        ITargetInfoPanel* panel = m_targetInfoPanel;
        const float shown = Engine::Time::time() - m_panelShowTime;
        // The panel opened while the board was still gliding, so that time counts. Shown for 0.5 s
        // it stays 1.5 s more; shown for 1.8 s, the 0.2 s left is raised to 0.6 s.
        m_panelRemainTime = bubbleGame.services().IsAutoLoadLevelTestMode()
                                ? kPanelMinTime
                                : std::max(kPanelShowTime - shown, kPanelMinTime);
        while (m_panelRemainTime > 0.0f && !panel->isVideoWatch() && !panel->skipClick()) {
            co_await Engine::NextFrame();
            m_panelRemainTime -= Engine::Time::deltaTime();
        }
        // A video that is still playing holds the panel open, even when the remaining time has run
        // out.
        co_await Engine::WaitWhile([panel] { return panel->isPlayingVideo(); });
        if (panel->isVideoWatch()) bubbleGame.OnWatchRewardVideo(WatchVideoSource::InGame_GameStart);
        panel->Close(false);
        co_await Engine::WaitForSecondsRealtime(kPanelCloseWait);
    }
    Engine::Log::Info("Load Level Completed");
}

// Spawns rows before moving, then measures the distance after the move, so the triggers act on
// this frame's position. The speed worked out at the end drives the next frame's step.
void BubbleGame::LoadLevelToBoard::StepScroll() {
    BoardScroller& scroller = *m_boardManager->m_boardScroller;
    Engine::Transform& boardTransform = *m_board->m_boardTransform;
    const float dt = Engine::Time::deltaTime();

    // Rows get their views as they rise above the screen's bottom edge.
    if (!m_spawnCompleted) {
        // The margin of one unit gives a row its view shortly before it can be seen. Several rows
        // may pass in one frame; the first one still too low ends the loop, as the rest lie below
        // it.
        while (m_nextSpawnRow >= m_bottomRow && m_board->CubePointToWorldPosition({0, m_nextSpawnRow}).y > m_screenBottomY - 1.0f) {
            SpawnRow(m_nextSpawnRow);
            --m_nextSpawnRow;
        }
        if (m_nextSpawnRow < m_bottomRow) m_spawnCompleted = true;
    }

    const float position = scroller.GetBoardBottomPosition();
    if (!m_moveCompleted) {
        const float maxStep = m_currentSpeed * dt;
        // The clamp prevents overshoot: at 6 units per second and a frame of 0.02 s the step is at
        // most 0.12, but with 0.05 left it is 0.05.
        const float step = std::clamp(m_bottomRowTarget - position, -maxStep, maxStep);
        Engine::Vector3 world = boardTransform.position();
        world.y += step;
        boardTransform.setPosition(world);
        if (std::abs(m_bottomRowTarget - scroller.GetBoardBottomPosition()) < kArrivedDistance) m_moveCompleted = true;
    }
    const float distance = std::abs(m_bottomRowTarget - scroller.GetBoardBottomPosition());

    if (!m_topWallShown && distance < kPanelDistance) {
        // Set before the panel is asked for, so a null panel is not requested again; LoadLevelCo
        // then skips its panel wait.
        m_topWallShown = true;
        m_targetInfoPanel = m_bubbleGame->scene().ShowTargetInfoPanel(*m_bubbleGame);
        if (m_targetInfoPanel == nullptr) LogSkippedStepOnce("no target information panel");
        m_panelShowTime = Engine::Time::time();
        ShowBoardTop();
    }
    if (!m_bottomShown && distance < kRingDistance) {
        // Set whether or not there is a ring, because the loop waits for this flag.
        m_bottomShown = true;
        if (BubbleTurret* turret = m_bubbleGame->m_turret; turret != nullptr && turret->m_ringEffect != nullptr)
            turret->m_ringEffect->Show();
    }
    if (!m_characterShown && distance < kCharacterDistance) {
        m_characterShown = true;
        if (m_bubbleGame->m_mainCharacter != nullptr) m_bubbleGame->m_mainCharacter->ShowEntryAnimation();
    }

    if (!m_isBoosted && (Engine::Input::GetMouseButton(0) || m_bubbleGame->services().IsAutoLoadLevelTestMode())) {
        m_isBoosted = true;
        // At a board scale of 1 the target rises from 14 to 42, while the current speed gains its
        // 2 units at once.
        m_targetSpeed = m_defaultTargetSpeed * kBoostFactor;
        m_currentSpeed += kBoostAddSpeed;
    }

    const float now = Engine::Time::time();
    float t = 0.0f;
    Engine::Ease ease = Engine::Ease::InQuad;
    if (distance < kSlowDownDistance) {
        if (m_decelerationStartTime < 0.0f) {
            m_decelerationStartTime = now;
            // Divided once, on the first frame inside the zone: at a scale of 1, 14 becomes about
            // 9.3 and a boosted 42 becomes 28.
            m_targetSpeed /= kSlowDownFactor;
        }
        // Doubling the elapsed time brings t to 1 after half a second; the speed-up in the other
        // branch takes a full second.
        t = std::clamp((now - m_decelerationStartTime) * 2.0f, 0.0f, 1.0f);
        ease = Engine::Ease::OutQuad;
    } else {
        t = std::clamp(now - m_startTime, 0.0f, 1.0f);
    }
    // Eases from the current speed, not from the start speed, so each frame closes part of the gap
    // that is left.
    m_currentSpeed = Engine::Easing::Value(m_currentSpeed, m_targetSpeed, t, ease);
}

void BubbleGame::LoadLevelToBoard::ShowBoardTop() {
    Engine::Transform* top = m_board->m_boardTopTransform;
    if (top == nullptr) return;
    const float radius = m_board->m_cellRadius;
    const float height = m_board->CubePointToBoardPosition({0, m_topRow}).y + radius;
    Engine::Vector3 local = top->localPosition();
    // The marker starts one unit above its resting height and is activated there, so it is first
    // seen at the top of its slide.
    local.y = height + 1.0f;
    top->setLocalPosition(local);
    top->gameObject()->SetActive(true);
    local.y = height;
    Engine::Tweens::LocalMove(*top, local, kBoardTopMoveDuration);
}

void BubbleGame::LoadLevelToBoard::SpawnRow(int32_t targetRow) {
    if (m_board->m_ringBuffer.height() == 0) return;
    for (BoardGrid_Cell* cell : m_board->m_ringBuffer.GetRow(targetRow)) {
        OnBoardBubble* bubble = cell != nullptr ? cell->bubble : nullptr;
        // Bubbles that already have a view are passed over, so spawning a row twice makes no
        // second view.
        if (bubble != nullptr && bubble->bubbleView == nullptr) m_boardManager->CreateOnBoardBubbleView(bubble);
    }
}

void BubbleGame::LoadLevelToBoard::LoadBugs(const BubbleLevelDef& levelDef) {
    BubbleSystem* system = m_bubbleGame->m_bubbleSystem;
    // Without a bubble system the level still loads, but without its bugs.
    if (system == nullptr) return;
    for (const BubbleLevelDef::Bug& bug : levelDef.bugs) {
        constexpr int kSpider = 1;
        constexpr int kBeetle = 2;
        system->CreateBubbleBugAtPoint(bug.IsSpider() ? kSpider : kBeetle, {bug.x, bug.y});
    }
}

}  // namespace Morvu::BubbleGameNS
