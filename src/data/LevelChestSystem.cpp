/*
 * Works out for each level whether it holds a chest and which chests lie before and after it.
 * OnLevelLoaded fills the table through CreateChestPoints, and the queries read it through
 * PointAt, so before that they report no chest. The marker level is written straight into the
 * player record that Init obtains during Awake.
 */
#include "data/LevelChestSystem.h"

#include <algorithm>

#include "data/Player.h"

namespace Morvu {

void LevelChestSystem::Awake() {
    GameSystem<LevelChestSystem>::Awake();
    Init();
}

void LevelChestSystem::Init() {
    auto& slot = GameStorage::GetData().levelChest;
    GameStorage::EnsureRecord(slot);
    m_levelChestData = slot;
}

void LevelChestSystem::OnLevelLoaded() {
    GameSystem<>::OnLevelLoaded();
    const Player* player = Player::Instance();
    if (player && m_levelChestData) m_levelChestData->level = player->GetPlayerLevel_Pass() - 1;
    CreateChestPoints(player ? player->GetPlayerMaxLevel() : 0);
}

void LevelChestSystem::CreateChestPoints(int levelCount) {
    const int last = levelCount - 1;
    m_chestPoints.assign(static_cast<size_t>(std::max(0, levelCount)), ChestPoint{});
    int next = kFirstChestIndex;
    int previous = -1;
    // With 13 levels, indices 3 and 11 hold chests: 0 to 2 point to 3, 3 to 10 point to 11, and 11
    // and 12 have no next chest.
    for (int i = 0; i <= last; ++i) {
        ChestPoint& point = m_chestPoints[static_cast<size_t>(i)];
        if (next > last) {
            point.hasChest = false;
            point.nextChestIndex = -1;
        } else if (i < next) {
            point.hasChest = false;
            point.nextChestIndex = next;
        } else {
            point.hasChest = true;
            previous = i;
            next += kChestInterval;
            point.nextChestIndex = next <= last ? next : -1;
        }
        point.previousChestIndex = previous;
    }
}

const LevelChestSystem::ChestPoint* LevelChestSystem::PointAt(int levelIndex) const {
    // Must come first: std::clamp needs low <= high, and an empty table would give it the range 0
    // to -1.
    if (m_chestPoints.empty()) return nullptr;
    return &m_chestPoints[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(m_chestPoints.size()) - 1))];
}

bool LevelChestSystem::HasChest(int levelIndex) const {
    const ChestPoint* point = PointAt(levelIndex);
    return point && point->hasChest;
}

int LevelChestSystem::GetPreviousChestIndex(int levelIndex) const {
    const ChestPoint* point = PointAt(levelIndex);
    return point ? point->previousChestIndex : -1;
}

int LevelChestSystem::GetTargetLevelIndex(int levelIndex) const {
    const ChestPoint* point = PointAt(levelIndex);
    return point ? point->nextChestIndex : -1;
}

LevelChestSystem::Progress LevelChestSystem::GetProgress(int levelIndex) const {
    const int prev = GetPreviousChestIndex(levelIndex);
    const int next = GetTargetLevelIndex(levelIndex);
    // An index past the end also leaves here, since it is clamped to the last level, which never
    // has a next chest.
    if (next == -1) return {};
    Progress progress;
    // Index 5 lies between 3 and 11: done 2 of 8, fraction 0.25. Index 0 has previous -1 and next
    // 3: done 1 of 4.
    progress.span = next - prev > 1 ? next - prev : 1;
    progress.done = levelIndex - prev;
    progress.fraction = static_cast<float>(progress.done) / static_cast<float>(progress.span);
    return progress;
}

void LevelChestSystem::LevelUp(int newLevelIndex) {
    if (m_levelChestData) m_levelChestData->level = newLevelIndex;
}

}  // namespace Morvu
