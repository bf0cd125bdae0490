/*
 * Peels one colour layer off a two-layer bubble or bursts a source bubble, handing the modifier's
 * cause to the burst animation both times.
 */
#include "board/BaseColorMatchBoardModifier.h"

#include "board/OnBoardBubble.h"

namespace Morvu::BubbleGameNS {

void BubbleSystem::BaseColorMatchBoardModifier::PopSource(OnBoardBubble& source) {
    m_bubbleSystem->PlayBurstAnimation(source, CauseReason());
    m_bubbleSystem->OnBubbleWillBeDestroy(source, shared_from_this());
}

bool BubbleSystem::BaseColorMatchBoardModifier::PeelLayer(OnBoardBubble& bubble, int matchedColor) {
    BubbleDef& def = bubble.def;
    m_bubbleSystem->RemoveCloud(bubble);
    // With color 3 and extraPigment 5, matching 3 leaves 5; matching 5 leaves 3.
    if (matchedColor == def.color) def.color = def.extraPigment;
    def.extraPigment = 0;
    m_bubbleSystem->RebuildView(bubble);
    m_bubbleSystem->PlayBurstAnimation(bubble, CauseReason());
    return true;
}

}  // namespace Morvu::BubbleGameNS
