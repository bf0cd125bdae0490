/*
 * Keeps the chest's stars and flags in the shared player record and draws its rewards. Awake locks
 * the chest and SetUnlock opens it for use, while the getters read the record afresh on each call.
 * GetReward only builds a reward: it neither grants the items nor takes stars out of the chest.
 */
#include "data/StarChestSystem.h"

#include "data/GameItem.h"
#include "data/GameResources.h"
#include "data/GameStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Morvu {

void StarChestSystem::Awake() {
    GameSystem<StarChestSystem>::Awake();
    GameStorage::GetData().starChestIsUnlocked = false;
}

void StarChestSystem::SetUnlock() {
    GameStorage::Data& data = GameStorage::GetData();
    // Only a call that finds the chest locked sets the stars, replacing the earlier count with 12;
    // repeated calls leave progress alone.
    if (!data.starChestIsUnlocked) {
        data.starsInChest = kStarsOnUnlock;
        m_starToCollect = 0;
    }
    data.starChestIsUnlocked = true;
}

bool StarChestSystem::IsUnlock() const { return GameStorage::GetData().starChestIsUnlocked; }

int StarChestSystem::GetStars() const { return GameStorage::GetData().starsInChest; }

RewardContext StarChestSystem::GetReward() const {
    RewardContext reward;
    // Coins are drawn before the booster; swapping the two draws would change what a given random
    // sequence yields.
    const int coins = kRewardCoins[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(kRewardCoins.size())))];
    reward.items.push_back({GameItemName::Name::Coin, coins, 0});
    const GameResources* resources = GameResources::Instance();
    const std::vector<GameItem*> boosters = resources != nullptr ? resources->m_boosterGameItems : std::vector<GameItem*>{};
    if (boosters.empty()) {
        Engine::Log::Error("The game data lists no booster items: the chest reward holds coins only");
        return reward;
    }
    const GameItem* booster = boosters[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(boosters.size())))];
    if (booster != nullptr) reward.items.push_back({booster->itemName, 1, 0});
    return reward;
}

bool StarChestSystem::IsHintTutorialShow() const { return GameStorage::GetData().isStarChestHintTutorialShow; }

void StarChestSystem::SetHintTutorialIsShow() { GameStorage::GetData().isStarChestHintTutorialShow = true; }

bool StarChestSystem::IsOpenTutorialShow() const { return GameStorage::GetData().isStarChestOpenTutorialShow; }

void StarChestSystem::SetOpenTutorialIsShow() { GameStorage::GetData().isStarChestOpenTutorialShow = true; }

}  // namespace Morvu
