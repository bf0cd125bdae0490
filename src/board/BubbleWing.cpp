/*
 * Runs one bubble's wing overlay and moves its view in the air, one step per Tick while the wing
 * is flying. A step flaps, heads for the landing cell, adds the wander drift and then looks at the
 * landing request, so flight and drift can overlap. Landing is indirect: arrival raises a request,
 * and Tick passes it to the controller's StopFly once the closed frame has been shown.
 */
#include "board/BubbleWing.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BubbleWingController.h"
#include "board/OnBoardBubble.h"
#include "core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "board/BubbleView.h"

namespace Morvu::BubbleGameNS {

bool BubbleWing::IsInAir(const OnBoardBubble& bubble) { return bubble.wing != nullptr && bubble.wing->m_isFlying; }

void BubbleWing::ShowFrame(int index) {
    // Without a picture or frames this returns quietly, and Tick still advances the index, so a
    // wing without pictures can land too.
    if (m_renderHolder == nullptr || m_renderHolder->spriteRenderer == nullptr || m_wingController == nullptr) return;
    const auto& frames = m_wingController->m_wingSprites;
    if (index < 0 || index >= static_cast<int>(frames.size())) return;
    m_renderHolder->spriteRenderer->setSprite(frames[static_cast<size_t>(index)]);
}

void BubbleWing::SetIdleFrame() { ShowFrame(0); }

void BubbleWing::StartFly() {
    // Leaves the wander and target flags alone: AddWanderBubble sets the drift before it starts
    // the flight.
    m_isFlying = true;
    m_isStopRequest = false;
    m_wingIndex = 0;
}

void BubbleWing::RequestStopFly() {
    m_isStopRequest = true;
    m_completeRound = 1;
}

void BubbleWing::SetWander() {
    m_isWander = true;
    const float x = Engine::Random::Value();
    const float y = Engine::Random::Value();
    m_wanderStartPos = {x, y};
    // The drift follows the change of the noise, so a sample left from an earlier path would show
    // as a jump.
    m_lastNoisePosition = MathUtil::kNoNoiseSample;
    m_wanderTime = 0.0f;
}

void BubbleWing::SetHasTarget() {
    m_idleTimeBeforeFindGotoTarget = Engine::Random::Range(kIdleBeforeGotoMin, kIdleBeforeGotoMax);
    m_hasTarget = true;
}

void BubbleWing::Tick() {
    if (!m_isFlying) return;
    const int frameCount = kFrameCount;
    const float now = Engine::Time::time();
    // At most one frame per step: at 60 steps a second each step passes the interval, at 120 every
    // second one does.
    if (now - m_lastTime > kFrameInterval) {
        m_lastTime = now;
        ShowFrame(m_wingIndex);
        m_wingIndex = (m_wingIndex + 1) % frameCount;
    }
    if (m_hasTarget) {
        if (m_idleTimeBeforeFindGotoTarget > 0.0f) m_idleTimeBeforeFindGotoTarget -= Engine::Time::deltaTime();
        if (m_idleTimeBeforeFindGotoTarget <= 0.0f) TickGotoTarget();
    }
    if (m_isWander) TickWander();
    // The closed frame has just been shown when the index has moved on from it.
    if (m_isStopRequest && m_wingIndex == 1 % frameCount) {
        // RequestStopFly sets the count to 1, so the first check that gets here already lands.
        const int round = m_completeRound--;
        if (round <= 1 && m_wingController != nullptr) m_wingController->StopFly(*bubble);
    }
}

void BubbleWing::TickGotoTarget() {
    if (bubble == nullptr || bubble->bubbleView == nullptr || m_wingController == nullptr) return;
    const Board* board = m_wingController->GetBubbleSystem()->m_board;
    Engine::Transform& view = bubble->bubbleView->transform();
    const Engine::Vector3 target = board->OffsetPointToWorldPosition(bubble->pos());
    const Engine::Vector3 current = view.position();
    // The step is 9 times the frame time, 0.15 units at 60 steps a second.
    const Engine::Vector2 next = MathUtil::MoveTowards({current.x, current.y}, {target.x, target.y},
                                                       kGotoTargetSpeed * Engine::Time::deltaTime());
    const float left = Engine::Vector2::Distance(next, {target.x, target.y});
    // The drift has to end near the cell, or it would keep pushing the view away from a target it
    // must meet within 0.001.
    if (left < kStopWanderDistance) ClearWander();
    const bool reached = left < kReachDistance;
    view.setPosition(reached ? Engine::Vector3{target.x, target.y, 0.0f} : Engine::Vector3{next.x, next.y, 0.0f});
    if (reached) {
        // Keeps the flight step from running again while the wings finish their beat.
        m_hasTarget = false;
        RequestStopFly();
    }
}

void BubbleWing::TickWander() {
    if (bubble == nullptr || bubble->bubbleView == nullptr) return;
    const Engine::Vector2 step = MathUtil::NoiseDriftStep(m_wanderStartPos, m_wanderTime, kWanderAmplitude, m_lastNoisePosition);
    Engine::Transform& view = bubble->bubbleView->transform();
    view.setLocalPosition(view.localPosition() + Engine::Vector3(step));
    m_wanderTime += Engine::Time::deltaTime();
}

}  // namespace Morvu::BubbleGameNS
