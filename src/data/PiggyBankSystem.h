#pragma once
// The piggy bank: main-group levels credit it with coins for each star earned there for the first time,
// until it is full; the player can buy it out once it holds enough. Its coins, the stars credited per level
// and its flags live in the player record. This is the part of it the win panel's display needs.
#include "core/LevelName.h"
#include "data/GameSystem.h"

namespace Morvu {

class PiggyBankSystem : public GameSystem<PiggyBankSystem> {
public:
    static constexpr int kBaseCapacity = 800;
    static constexpr int kCapacityPerLevel = 200;
    static constexpr int kCanBuyCoins = 500;

    /// Coins for star number 1, 2 or 3; 0 for any other.
    static int GetStarValue(int star);

    bool IsUnlock() const;
    void SetUnlock();
    int GetCoin() const;
    /// Stars already credited for a main-group level; 0 for other groups.
    int GetStars(const LevelName& levelName) const;
    bool IsPiggyBankFull() const;
    bool CanBuyPiggyBank() const;
    /// Credits a main-group level's newly earned stars when the bank is not full; the coins added.
    int AddStar(const LevelName& levelName, int stars);
};

}  // namespace Morvu
