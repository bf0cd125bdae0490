#pragma once
// The star chest: it collects the stars won on main-group levels and opens for a reward once it holds
// 20. Its stars and flags live in the player record. The chest is switched off: creating the system
// clears its unlocked flag, and only the map's unlock check turns it on again.
#include <array>

#include "data/GameSystem.h"
#include "data/RewardContext.h"

namespace Morvu {

class StarChestSystem : public GameSystem<StarChestSystem> {
public:
    static constexpr int kStarFullNumber = 20;
    /// Level numbers up to this one earn no stars for the chest.
    static constexpr int kUnlockLevel = 3;
    /// Stars the unlock puts into an empty chest.
    static constexpr int kStarsOnUnlock = 12;

    /// The coin amounts a chest reward draws from.
    static constexpr std::array<int, 3> kRewardCoins = {5, 10, 15};

    /// Stars won since the map last moved them into the chest; not saved.
    int m_starToCollect = 0;

    /// The first unlock starts the chest with 12 stars and forgets stars waiting to be collected.
    void SetUnlock();
    bool IsUnlock() const;
    int GetStars() const;
    bool IsChestFull() const { return GetStars() >= kStarFullNumber; }

    /// A new chest reward: coins drawn uniformly from 5, 10 and 15, then one booster drawn uniformly from
    /// the game's booster items (none when the game data lists none), both from the engine's random source.
    RewardContext GetReward() const;

    bool IsHintTutorialShow() const;
    void SetHintTutorialIsShow();
    bool IsOpenTutorialShow() const;
    void SetOpenTutorialIsShow();

protected:
    void Awake() override;
};

}  // namespace Morvu
