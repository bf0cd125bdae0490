/*
 * Shares out a level's collected bubbles: shot boosters go out kind by kind behind one gate, and a
 * single count of colour bubbles from the board feeds two further features.
 */
#include "play/CollectionActivityManager.h"

#include "play/ILevelServices.h"
#include "play/InGameCollectionStatistic.h"

namespace Morvu::BubbleGameNS {

void CollectionActivityManager::OnCollectFromGameResult(const InGameCollectionStatistic& statistic) {
    ILevelServices& services = m_services != nullptr ? *m_services : ILevelServices::Default();
    if (services.CanDoCollection()) {
        for (BubbleKind::Type type : InGameCollectionStatistic::s_boosterNames) {
            const int32_t count = statistic.GetCollectedShootBubbleCount(type);
            if (count > 0) services.AddCollectionForTemp(type, count);
        }
    }
    const int32_t colorCount = statistic.GetCollectedOnboardBubbleCount(BubbleKind::Type::Color);
    if (colorCount > 0) services.AddTreasureCollectionOnly(colorCount);
    // Only the service's gate applies here, so a count of 0 is passed on too.
    if (services.CanSeasonCollectItem()) services.AddSeasonCollectionInCache(colorCount);
}

}  // namespace Morvu::BubbleGameNS
