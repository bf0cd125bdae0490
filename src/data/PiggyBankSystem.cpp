/*
 * Works out piggy bank credits and limits directly on the shared player data, keeping no state of
 * its own. AddStar pays for the stars above the count already credited to a level, then raises
 * that count so a replay cannot earn them again. No method here requests a save.
 */
#include "data/PiggyBankSystem.h"

#include <algorithm>

#include "data/GameStorage.h"

namespace Morvu {

int PiggyBankSystem::GetStarValue(int star) {
    switch (star) {
        case 1: return 10;
        case 2: return 15;
        case 3: return 20;
        default: return 0;
    }
}

bool PiggyBankSystem::IsUnlock() const { return GameStorage::GetData().piggyBankIsUnlock; }

void PiggyBankSystem::SetUnlock() { GameStorage::GetData().piggyBankIsUnlock = true; }

int PiggyBankSystem::GetCoin() const { return GameStorage::GetData().piggyBankCoin; }

int PiggyBankSystem::GetStars(const LevelName& levelName) const {
    if (!levelName.IsValid() || !levelName.IsMainGroup() || levelName.index() < 0) return 0;
    const std::vector<int>& stars = GameStorage::GetData().piggyBankStar;
    const size_t index = static_cast<size_t>(levelName.index());
    // The list grows on demand, so a level beyond its end has no credited stars yet.
    return index < stars.size() ? stars[index] : 0;
}

bool PiggyBankSystem::IsPiggyBankFull() const {
    const GameStorage::Data& data = GameStorage::GetData();
    // Capacity grows with the bank's level: level 2 gives 800 + 200 * 2 = 1200 coins.
    return data.piggyBankCoin >= kBaseCapacity + kCapacityPerLevel * data.piggyBankLevel;
}

bool PiggyBankSystem::CanBuyPiggyBank() const { return GameStorage::GetData().piggyBankCoin >= kCanBuyCoins; }

int PiggyBankSystem::AddStar(const LevelName& levelName, int stars) {
    // Fullness is tested before the credit and the sum is not clipped: at level 0, 790 coins plus
    // 45 gives 835.
    if (!levelName.IsValid() || !levelName.IsMainGroup() || levelName.index() < 0 || IsPiggyBankFull()) return 0;
    const int credited = GetStars(levelName);
    if (stars <= credited) return 0;
    GameStorage::Data& data = GameStorage::GetData();
    int coins = 0;
    // Going from 1 credited star to 3 adds 15 + 20 = 35 coins.
    for (int star = credited + 1; star <= stars; ++star) coins += GetStarValue(star);
    const size_t index = static_cast<size_t>(levelName.index());
    if (data.piggyBankStar.size() <= index) data.piggyBankStar.resize(index + 1, 0);
    data.piggyBankStar[index] = stars;
    data.piggyBankCoin += coins;
    return coins;
}

}  // namespace Morvu
