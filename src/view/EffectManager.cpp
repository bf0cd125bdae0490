#include "view/EffectManager.h"

#include "view/BubbleScoreEffectManager.h"
#include "view/ModifiedBubbleEffectManager.h"

namespace Morvu::BubbleGameNS {

EffectManager::EffectManager()
    : m_bubbleScoreEffectManager(std::make_unique<BubbleScoreEffectManager>()),
      m_modifiedBubbleEffectManager(std::make_unique<ModifiedBubbleEffectManager>()) {}

EffectManager::~EffectManager() = default;

}  // namespace Morvu::BubbleGameNS
