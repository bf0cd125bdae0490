#include "data/StarChestSystem.h"

#include "data/GameStorage.h"

namespace Morvu {

void StarChestSystem::Awake() {
    GameSystem<StarChestSystem>::Awake();
    GameStorage::GetData().starChestIsUnlocked = false;
}

void StarChestSystem::SetUnlock() {
    GameStorage::Data& data = GameStorage::GetData();
    if (!data.starChestIsUnlocked) {
        data.starsInChest = kStarsOnUnlock;
        m_starToCollect = 0;
    }
    data.starChestIsUnlocked = true;
}

bool StarChestSystem::IsUnlock() const { return GameStorage::GetData().starChestIsUnlocked; }

int StarChestSystem::GetStars() const { return GameStorage::GetData().starsInChest; }

bool StarChestSystem::IsHintTutorialShow() const { return GameStorage::GetData().isStarChestHintTutorialShow; }

void StarChestSystem::SetHintTutorialIsShow() { GameStorage::GetData().isStarChestHintTutorialShow = true; }

bool StarChestSystem::IsOpenTutorialShow() const { return GameStorage::GetData().isStarChestOpenTutorialShow; }

void StarChestSystem::SetOpenTutorialIsShow() { GameStorage::GetData().isStarChestOpenTutorialShow = true; }

}  // namespace Morvu
