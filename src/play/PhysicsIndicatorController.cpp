/*
 * Turns each aim update into a predicted path and shows it through a drawer and a range preview.
 * OnInput picks the reflection limit, has UpdateKeyPoints cast the path and copy it into the
 * shared context, and then refreshes both views, which read that context. Setup must link the
 * views first, and the start position must be set before the paths mean anything.
 */
#include "play/PhysicsIndicatorController.h"

#include "board/BubbleDef.h"
#include "board/BubbleDefExtension.h"
#include "board/IBubbleLevel.h"
#include "board/OnBoardBubble.h"
#include "play/BubbleEffectRangeIndicatorController.h"
#include "play/ShooterIndicatorDrawer.h"

namespace Morvu::BubbleGameNS {

using Tag = BubbleTagDef::Tag;

PhysicsIndicatorController::PhysicsIndicatorController()
    : m_context(std::make_unique<IndicatorContext>()), m_pathResult(std::make_unique<BubblePathResult>()) {}

PhysicsIndicatorController::~PhysicsIndicatorController() = default;

void PhysicsIndicatorController::Setup(ShooterIndicatorDrawer* drawer,
                                       BubbleEffectRangeIndicatorController* collisionIndicator) {
    m_drawer = drawer;
    m_collisionIndicator = collisionIndicator;
    // The views get a raw pointer to a context this controller owns, so they must not use it once
    // the controller is gone.
    if (m_drawer != nullptr) m_drawer->SetContext(m_context.get());
    if (m_collisionIndicator != nullptr) m_collisionIndicator->SetContext(m_context.get());
    m_maxReflectionCount = kMaxReflectionCount;
}

void PhysicsIndicatorController::Start() {
    if (m_bubbleGame == nullptr) m_bubbleGame = IBubbleLevel::Current();
}

int PhysicsIndicatorController::ReflectionLimit(const BubbleDef& bubbleToShoot) {
    return BubbleDefExtension::HasAnyTag(bubbleToShoot, Tag::FireBall) ? kFireBallReflectionCount
                                                                         : kMaxReflectionCount;
}

// The state tests make repeated calls harmless: OnInput comes here on every update without a
// preview.
void PhysicsIndicatorController::Hide() {
    if (m_drawer != nullptr && m_drawer->IsDrawing()) m_drawer->StopDraw();
    if (m_collisionIndicator != nullptr && m_collisionIndicator->m_isShow()) m_collisionIndicator->StopShow();
}

void PhysicsIndicatorController::OnInput(Engine::Vector2 dir, bool show, const BubbleDef* bubbleToShoot) {
    IndicatorContext& context = *m_context;
    context.dir = dir;
    context.bubbleToShoot = bubbleToShoot;
    if (bubbleToShoot == nullptr || !show) {
        Hide();
        return;
    }
    m_maxReflectionCount = ReflectionLimit(*bubbleToShoot);
    // The path is renewed before the views start or draw, so they do not show the previous aim.
    UpdateKeyPoints(dir, m_maxReflectionCount);
    // A shot tagged as fireball or lightning gets no hint of a landing cell.
    context.showTargetCellHint = !BubbleDefExtension::HasAnyTag(*bubbleToShoot, Tag::FireBall | Tag::Lightning);

    if (m_drawer != nullptr && !m_drawer->IsDrawing()) m_drawer->StartDraw();
    if (m_collisionIndicator != nullptr && !m_collisionIndicator->m_isShow()) m_collisionIndicator->StartShow();
    if (m_drawer != nullptr) m_drawer->OnDraw();
    if (m_collisionIndicator != nullptr) m_collisionIndicator->RefreshData();
}

void PhysicsIndicatorController::UpdateKeyPoints(Engine::Vector2 dir, int maxBounceCount) {
    IndicatorContext& context = *m_context;
    BubblePathResult& result = *m_pathResult;
    // Start may not have run yet, or may have found no level, so the lookup is tried again here.
    if (m_bubbleGame == nullptr) m_bubbleGame = IBubbleLevel::Current();
    if (m_bubbleGame != nullptr) {
        BubblePathUtil::GetMovePath(*m_bubbleGame, Engine::Vector3(context.startPosition), Engine::Vector3(dir),
                                    maxBounceCount, result);
    } else {
        // With no level the result is emptied by hand, or the last path would stay on show. The
        // hit position keeps its old value, which hasTargetCell masks.
        result.path.clear();
        result.bubble = nullptr;
        result.isTopWall = false;
        result.isSideWall = false;
    }
    context.collisionPoints.assign(result.path.begin(), result.path.end());
    context.targetCellPoint = result.hitOffsetPosition;
    // An unfinished path has no end cell to show.
    context.hasTargetCell = result.path.size() >= 2 && (result.isTopWall || result.bubble != nullptr);
    context.hasHitCell = result.bubble != nullptr;
    // Written just when a bubble is hit; otherwise it holds an old cell, so readers must test
    // hasHitCell first.
    if (context.hasHitCell) context.hitCellPoint = result.bubble->pos();
}

}  // namespace Morvu::BubbleGameNS
