#include "board/DirectionalLaserBoardModifier.h"

#include "board/DirectionalLaserController.h"
#include "board/OnBoardBubble.h"
#include "engine/core/Time.h"
#include "view/EffectManager.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::DirectionalLaserBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::DirectionalLaserBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    BubbleSystem& system = *m_bubbleSystem;
    const int rotation = sourceBubbleDef.has_value() ? sourceBubbleDef->rotation : 0;
    if (system.m_effectManager != nullptr)
        system.m_effectManager->PlayDirectionalLaser(
            sourceBubble->boardPosition, static_cast<float>(DirectionalLaserController::RotationToDegree(rotation)));
    const float startTime = Engine::Time::time();
    std::vector<RingEntry> entries = LineEntries(matchedBubble);
    co_await WalkRingsCo(std::move(entries));
    co_await HoldAtLeastCo(startTime, kMinDuration);
    co_await Engine::NextFrame();
    system.OnBoardModifierCompleted(*self);
}

Engine::Routine BubbleSystem::DirectionalLaserBoardModifier::RingWaitCo() { co_await Engine::WaitForSeconds(kStepDelay); }

void BubbleSystem::DirectionalLaserBoardModifier::PopSource(OnBoardBubble& source) {
    m_bubbleSystem->PlayBurstAnimation(source, EffectCauseReason::DirectionalLaser);
    m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
}

}  // namespace Morvu::BubbleGameNS
