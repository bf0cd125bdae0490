#include "play/BoosterManager.h"

namespace Morvu::BubbleGameNS {

bool BoosterManager::CollectBubble(OnBoardBubble&) { return false; }

void BoosterManager::UpdateComboRewardBooster(bool) {}

}  // namespace Morvu::BubbleGameNS
