/*
 * Shows the laser's ray in the direction of its source bubble, then leaves the strike to the base
 * class's StrikeCo. PopSource supplies the laser's own part of that strike: its burst and the
 * notice that it will be destroyed.
 */
#include "board/DirectionalLaserBoardModifier.h"

#include "board/DirectionalLaserController.h"
#include "board/OnBoardBubble.h"
#include "board/IBoardPresentation.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::DirectionalLaserBoardModifier::Start() { m_bubbleSystem->StartRoutine(StartCo(shared_from_this())); }

Engine::Routine BubbleSystem::DirectionalLaserBoardModifier::StartCo(std::shared_ptr<BoardModifier> self) {
    // Without a source definition the ray uses rotation 0, which RotationToDegree turns into 360
    // degrees.
    const int rotation = sourceBubbleDef.has_value() ? sourceBubbleDef->rotation : 0;
    m_bubbleSystem->presentation().PlayDirectionalLaser(sourceBubble->boardPosition,
                                      static_cast<float>(DirectionalLaserController::RotationToDegree(rotation)));
    co_await StrikeCo(self);
}

void BubbleSystem::DirectionalLaserBoardModifier::PopSource(OnBoardBubble& source) {
    m_bubbleSystem->PlayBurstAnimation(source, EffectCauseReason::DirectionalLaser);
    m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
}

}  // namespace Morvu::BubbleGameNS
