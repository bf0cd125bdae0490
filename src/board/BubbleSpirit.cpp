/*
 * Holds the flight state shared by the spirits and the step that carries one to its target. Init
 * must run before the spirit joins its controller's list, as it creates the list node. Having a
 * target and wandering are separate states: a targeted spirit keeps its wander mark until it comes
 * near the bubble.
 */
#include "board/BubbleSpirit.h"

#include "board/Board.h"
#include "board/BubbleSpiritController.h"
#include "board/BubbleWing.h"
#include "board/OnBoardBubble.h"
#include "core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kernel/Transform.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

// The node, target, controller and flight flags keep their defaults, so a copy needs its own Init.
BubbleSpirit::BubbleSpirit(const BubbleSpirit& other)
    : Engine::Component(other),
      m_transform(other.m_transform),
      m_spiritType(other.m_spiritType),
      m_renderTargetScale(other.m_renderTargetScale) {}

BubbleSpirit::~BubbleSpirit() = default;

// The copied pointer still names the template's transform until it is remapped here.
void BubbleSpirit::OnCloned(const Engine::CloneMap& map) { m_transform = map.Remap(m_transform); }

void BubbleSpirit::Init(BubbleSystem::BubbleSpiritController* controller) {
    m_node = std::make_unique<Engine::LinkedListNode<BubbleSpirit*>>(this);
    m_spiritController = controller;
}

void BubbleSpirit::SetWander() {
    m_isWander = true;
    const float x = Engine::Random::Value();
    const float y = Engine::Random::Value();
    m_wanderStartPos = {x, y};
    m_wanderTime = 0.0f;
}

void BubbleSpirit::SetTarget(OnBoardBubble* bubble) {
    m_targetBubble = bubble;
    m_idleTimeBeforeFindGotoTarget = Engine::Random::Range(kIdleBeforeGotoMin, kIdleBeforeGotoMax);
}

bool BubbleSpirit::IsTargetValid() const {
    return m_targetBubble != nullptr && !m_targetBubble->isMarkedTobeRemoved && !BubbleWing::IsInAir(*m_targetBubble);
}

// Needs a target, which is read without a check. With neither a view nor a board to ask, the
// result is the origin.
Engine::Vector3 BubbleSpirit::TargetWorldPosition() const {
    if (m_targetBubble->bubbleView != nullptr) return m_targetBubble->bubbleView->transform().position();
    const BubbleSystem* system = m_spiritController != nullptr ? m_spiritController->GetBubbleSystem() : nullptr;
    const Board* board = system != nullptr ? system->m_board : nullptr;
    return board != nullptr ? board->OffsetPointToWorldPosition(m_targetBubble->pos()) : Engine::Vector3{};
}

void BubbleSpirit::StepToTarget() {
    Engine::Transform& t = *m_transform;
    const Engine::Vector3 target = TargetWorldPosition();
    const Engine::Vector3 current = t.position();
    const Engine::Vector2 next = MathUtil::MoveTowards({current.x, current.y}, {target.x, target.y},
                                                       kGotoTargetSpeed * Engine::Time::deltaTime());
    const float left = Engine::Vector2::Distance(next, {target.x, target.y});
    // This must come before the arrival call, which may set the spirit wandering again.
    if (left < kStopWanderDistance) ClearWander();
    const bool reached = left < kReachDistance;
    // On arrival the spirit snaps exactly onto the target; z is 0 either way.
    t.setPosition(reached ? Engine::Vector3{target.x, target.y, 0.0f} : Engine::Vector3{next.x, next.y, 0.0f});
    // Kept last because the controller may destroy this spirit during the call.
    if (reached && m_spiritController != nullptr) m_spiritController->OnTargetReach(*this);
}

}  // namespace Morvu::BubbleGameNS
