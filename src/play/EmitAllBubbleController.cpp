/*
 * Turns the shots left after a level into flying bubbles that score where they land. One coroutine
 * drops the board, then launches the turret's views and after them the queue's bubbles, while
 * Update moves and lands whatever is in flight. The two meet in the list of flying bubbles: the
 * coroutine adds to it and waits for it to empty, and landing takes entries out. A tap ends the
 * launches or that wait, and the final phase then scores and recycles what remains in the turret
 * list, in the air and in the queue.
 */
#include "play/EmitAllBubbleController.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BubbleDropManager.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/BubbleView.h"
#include "board/GameModeContext.h"
#include "board/IBoardPresentation.h"
#include "board/OnBoardBubble.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "data/AudioManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/tween/Tweens.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"

namespace Morvu::BubbleGameNS {

namespace {
/// The skip label stands this share of the turret's height below the turret's bottom.
constexpr float kLabelBelowTurret = 0.7f;
constexpr Engine::Vector3 kLabelPunch{0.2f, 0.2f, 0.2f};
constexpr float kLabelPunchDuration = 0.25f;
/// The target area keeps this margin at the sides and the top, and leaves out the board's lower third.
constexpr float kTargetMargin = 1.0f;

void PlayShootSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShoot();
}
}  // namespace

void EmitAllBubbleController::StartEmitAllBubble(BubbleGame* bubbleGame) {
    m_bubbleGame = bubbleGame;
    // The object is inactive between emissions and has to be active for the routine and Update to
    // run.
    gameObject()->SetActive(true);
    if (m_tapToSkipLabelTransform != nullptr) m_tapToSkipLabelTransform->gameObject()->SetActive(false);
    m_clickEnabled = false;
    StartRoutine(EmitRoutine());
}

void EmitAllBubbleController::OnClick() {
    if (m_clickEnabled) m_isClicked = true;
}

float EmitAllBubbleController::Curve(float t) const {
    if (m_bubbleMoveCurve) return m_bubbleMoveCurve(t);
    // Fast at first, then slowing: half the flight time already gives 0.75 of the way.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

Engine::Routine EmitAllBubbleController::EmitRoutine() {
    m_emitting = true;
    m_launchTimes.clear();
    BubbleSystem* bubbleSystem = m_bubbleGame->m_bubbleSystem;
    BubbleDropManager* dropManager = bubbleSystem != nullptr ? bubbleSystem->m_bubbleDropManager : nullptr;
    BubbleTurret* turret = m_bubbleGame->m_turret;
    ILevelScene& scene = m_bubbleGame->levelScene();
    std::vector<BubbleView*> turretViews;

    const LevelName& level = m_bubbleGame->m_gameContext->levelName;
    // An index of 5 gives 6 and can't be skipped, an index of 6 gives 7 and can; a level name that
    // isn't valid can be skipped as well.
    if (!level.IsValid() || level.index() + 1 > kSkippableLevelNumber) {
        if (m_tapToSkipLabelTransform != nullptr && turret != nullptr) {
            const Engine::Bounds bounds = turret->GetBoundsInWorld();
            Engine::Vector3 position = m_tapToSkipLabelTransform->position();
            // Only the height changes. A turret with its bottom at -4 and a height of 2 puts the
            // label at -5.4.
            position.y = bounds.min().y - kLabelBelowTurret * bounds.size().y;
            m_tapToSkipLabelTransform->setPosition(position);
            m_tapToSkipLabelTransform->gameObject()->SetActive(true);
            m_tapToSkipLabelTransform->setLocalScale({1.0f, 1.0f, 1.0f});
            Engine::Tweens::PunchScale(*m_tapToSkipLabelTransform, kLabelPunch, kLabelPunchDuration, 10, 1.0f);
        }
        m_clickEnabled = true;
    }

    // Drops a tap left from an earlier emission. The routine doesn't pause between enabling taps
    // and this line, so no new tap is lost.
    m_isClicked = false;
    bool dropStarted = false;
    bool dropCompleted = false;
    float lastLaunchTime = 0.0f;
    bool hasLaunched = false;
    ShootBubbleQueue* queue = turret != nullptr ? turret->m_shootBubbleQueue : nullptr;
    // Read before the slots are detached; bubbles from the queue start here later.
    m_launchPosition = turret != nullptr ? turret->GetSlotPosition(0) : Engine::Vector3{};

    const Stage* stage = m_bubbleGame->m_stage;
    const Engine::Bounds board = stage != nullptr ? stage->m_boardWorldBounds : Engine::Bounds{};
    const Engine::Vector3 boardMin = board.min();
    const Engine::Vector3 boardMax = board.max();
    // A board from 0 to 10 across and 0 to 12 up gives targets from 1 to 9 across and 4 to 11 up.
    m_targetMin = {boardMin.x + kTargetMargin, boardMin.y + board.size().y / 3.0f};
    m_targetMax = {boardMax.x - kTargetMargin, boardMax.y - kTargetMargin};

    if (turret != nullptr) {
        // The slots are emptied only once the turret is idle. From then on this routine owns the
        // views and must launch or recycle them.
        co_await Engine::WaitWhile([turret] { return turret->IsBusy(); });
        turret->DetachAllSlots(turretViews);
    }

    // Launch phase.
    while (true) {
        // Runs in the first pass only; bubbles already marked for removal are left out of the
        // drop.
        if (!dropStarted) {
            dropStarted = true;
            std::vector<OnBoardBubble*> onBoard;
            if (Board* boardModel = m_bubbleGame->m_board())
                for (auto* node = boardModel->m_bubbles.First(); node != nullptr; node = node->Next())
                    if (!node->Value()->isMarkedTobeRemoved) onBoard.push_back(node->Value());
            if (dropManager != nullptr && !onBoard.empty())
                dropManager->StartDropBubble(onBoard, bubbleSystem->GetCombo(), false, nullptr);
        }
        // A tap during the start of the drop isn't lost: its flag stays set and is read as soon as
        // this phase ends.
        if (dropManager != nullptr && dropManager->IsInDropStart()) {
            co_await Engine::NextFrame();
            continue;
        }
        if (m_isClicked) break;
        // Latched, so bubbles that start dropping later no longer hold up the launches.
        if (!dropCompleted) {
            if (dropManager != nullptr && dropManager->HasBubbleDroping()) {
                co_await Engine::NextFrame();
                continue;
            }
            dropCompleted = true;
        }
        const float now = Engine::Time::time();
        // The first launch needs no earlier one to measure from, hence the separate flag.
        if (!hasLaunched || now - lastLaunchTime >= kLaunchInterval) {
            if (!turretViews.empty()) {
                // Taken from the end, so the launch order is the reverse of the list's order.
                BubbleView* view = turretViews.back();
                turretViews.pop_back();
                Launch(view);
                lastLaunchTime = now;
                hasLaunched = true;
            } else if (m_bubbleGame->m_gameModeContext->infinityAmmo) {
                // With infinite ammo the queue isn't launched; the emission ends with the turret's
                // own bubbles.
                break;
            } else {
                if (queue != nullptr && queue->GetPlayerBubbleCount() > 0) {
                    if (std::optional<BubbleDef> def = queue->NextPlayerBubble(false)) {
                        Engine::Transform* root = bubbleSystem != nullptr ? bubbleSystem->m_rootTransform : &transform();
                        if (BubbleView* view = scene.CreateBubbleView(*def, root)) {
                            view->transform().setPosition(m_launchPosition);
                            Launch(view);
                        }
                        lastLaunchTime = now;
                        hasLaunched = true;
                    }
                }
                // Tested after the take, so the loop ends in the same frame as the last launch
                // instead of an interval later.
                if (queue == nullptr || queue->GetPlayerBubbleCount() <= 0) break;
            }
        }
        co_await Engine::NextFrame();
    }

    // Final phase.
    if (!m_isClicked) co_await Engine::WaitWhile([this] { return !m_emitingBubbles.empty() && !m_isClicked; });
    BubbleSystem::BubbleScoreController* score = bubbleSystem != nullptr ? bubbleSystem->m_scoreController.get() : nullptr;
    // Has work only after a tap, since the other exits from the loop need this list to be empty.
    for (BubbleView* view : turretViews) {
        if (score != nullptr) score->AddEmitScore(1);
        scene.RecycleBubbleView(view);
    }
    turretViews.clear();
    // Scored by count, without a burst. No pause lies between here and the clear, so MoveBubbles
    // can't land the same bubbles again.
    for (EmitBubbleData& data : m_emitingBubbles) {
        scene.RecycleBubbleView(data.bubbleView);
        if (score != nullptr) score->AddEmitScore(1);
    }
    m_emitingBubbles.clear();
    if (queue != nullptr) {
        const int32_t left = queue->GetPlayerBubbleCount();
        if (left > 0) {
            // The count is scored in one call before the queue is reduced: 5 shots left add 5 at
            // once.
            if (score != nullptr) score->AddEmitScore(left);
            queue->DecreasePlayerBubble(left, true);
        }
    }
    // After a tap the board may still be dropping; the emission counts as running until that is
    // over.
    co_await Engine::WaitWhile([dropManager] { return dropManager != nullptr && dropManager->HasBubbleDroping(); });
    m_clickEnabled = false;
    if (m_tapToSkipLabelTransform != nullptr) m_tapToSkipLabelTransform->gameObject()->SetActive(false);
    m_emitting = false;
    gameObject()->SetActive(false);
}

void EmitAllBubbleController::Launch(BubbleView* view) {
    if (view == nullptr) return;
    EmitBubbleData data;
    data.bubbleView = view;
    data.targetPos = {Engine::Random::Range(m_targetMin.x, m_targetMax.x), Engine::Random::Range(m_targetMin.y, m_targetMax.y),
                      0.0f};
    data.startPos = view->transform().position();
    data.startTime = Engine::Time::time();
    const float distance = (data.targetPos - data.startPos).Magnitude();
    // The near end is the straight rise to the target area's lower edge, the far end its upper
    // right corner. From (5, 0) to an area of 1 to 9 by 4 to 11 these are 4 and about 11.7, so a
    // distance of 7.85 gives a share of 0.5 and 0.65 seconds, varied to between 0.52 and 0.78.
    const float nearDistance = std::fabs(data.startPos.y - m_targetMin.y);
    const float farDistance = (Engine::Vector3{m_targetMax.x, m_targetMax.y, 0.0f} - data.startPos).Magnitude();
    const float span = farDistance - nearDistance;
    // Without a positive span there is nothing to divide by and the flight takes the base time;
    // the clamp caps targets farther away than that corner.
    const float share = span > 0.0f ? std::clamp((distance - nearDistance) / span, 0.0f, 1.0f) : 0.0f;
    data.duration = (kBaseDuration + kDurationSpan * share) * Engine::Random::Range(kMinDurationFactor, kMaxDurationFactor);
    m_emitingBubbles.push_back(data);
    m_launchTimes.push_back(data.startTime);
    PlayShootSound();
}

void EmitAllBubbleController::Update() { MoveBubbles(); }

void EmitAllBubbleController::MoveBubbles() {
    const float now = Engine::Time::time();
    for (auto it = m_emitingBubbles.begin(); it != m_emitingBubbles.end();) {
        // Taken before the erase, which invalidates only the erased element's iterator in a list.
        auto next = std::next(it);
        EmitBubbleData& data = *it;
        const float t = data.duration > 0.0f ? std::clamp((now - data.startTime) / data.duration, 0.0f, 1.0f) : 1.0f;
        const float p = Curve(t);
        // The position stops at the target even if a custom curve overshoots, while landing tests
        // the raw value. Such a curve has to reach 1 by the end, or the bubble stays in the list
        // and the routine waits for a tap.
        Engine::Vector3 position = data.startPos + (data.targetPos - data.startPos) * std::clamp(p, 0.0f, 1.0f);
        position.z = 0.0f;
        if (data.bubbleView != nullptr) data.bubbleView->transform().setPosition(position);
        if (p >= 1.0f) {
            Land(data);
            m_emitingBubbles.erase(it);
        }
        it = next;
    }
}

void EmitAllBubbleController::Land(EmitBubbleData& data) {
    const Engine::Vector3 position = data.targetPos;
    uint8_t color = 0;
    // Read before the view is recycled; 0 stands for no colour and skips the burst, but the
    // landing still scores.
    if (data.bubbleView != nullptr && data.bubbleView->m_def != nullptr) color = data.bubbleView->m_def->color;
    m_bubbleGame->levelScene().RecycleBubbleView(data.bubbleView);
    data.bubbleView = nullptr;
    BubbleSystem* bubbleSystem = m_bubbleGame->m_bubbleSystem;
    if (bubbleSystem == nullptr) return;
    if (color != 0) bubbleSystem->presentation().PlayColorMatch(position, color);
    if (bubbleSystem->m_scoreController != nullptr) bubbleSystem->m_scoreController->AddEmitScore(position);
}

}  // namespace Morvu::BubbleGameNS
