#pragma once
// Hands what a won level collected to the live features.
#include "data/GameSystem.h"

namespace Morvu::BubbleGameNS {

class ILevelServices;
class InGameCollectionStatistic;

/// After a won main-group level: the booster shots go to the daily booster activity, the colour bubbles
/// collected from the board to the seasonal collection event and to the season pass.
class CollectionActivityManager : public GameSystem<CollectionActivityManager> {
public:
    void OnCollectFromGameResult(const InGameCollectionStatistic& inGameCollectionStatistic);

    /// The season pass system (editor reference; not read).
    Engine::Component* m_goldPassActivity = nullptr;
    /// The live features; the real services when null.
    ILevelServices* m_services = nullptr;
};

}  // namespace Morvu::BubbleGameNS
