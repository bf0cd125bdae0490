#pragma once
// The level chests: one on the fourth main-group level and on every eighth level after it. The first win
// of such a level earns a chest; the marker in the player record says up to which level the chest steps
// have been done, and the progress toward the next chest is shown on the win panel and on the map.
#include <memory>
#include <vector>

#include "data/GameStorage.h"
#include "data/GameSystem.h"

namespace Morvu {

class LevelChestSystem : public GameSystem<LevelChestSystem> {
public:
    /// Level indices: the first chest and the levels between two chests.
    static constexpr int kFirstChestIndex = 3;
    static constexpr int kChestInterval = 8;

    struct ChestPoint {
        bool hasChest = false;
        /// -1 when no further chest.
        int nextChestIndex = -1;
        /// -1 before the first chest; a chest level's own index.
        int previousChestIndex = -1;
    };

    /// Toward the next chest: `done` of `span` levels; all 0 when no further chest.
    struct Progress {
        float fraction = 0.0f;
        int done = 0;
        int span = 0;
    };

    /// The player record's level-chest sub-record, shared with it.
    std::shared_ptr<GameStorage::LevelChestDataV2> m_levelChestData;
    /// One per main-group level.
    std::vector<ChestPoint> m_chestPoints;

    /// The chest point of `levelIndex` clamped into the main group (no chest without levels).
    bool HasChest(int levelIndex) const;
    int GetPreviousChestIndex(int levelIndex) const;
    /// The next chest's index, -1 when none.
    int GetTargetLevelIndex(int levelIndex) const;
    Progress GetProgress(int levelIndex) const;

    int GetLevel() const { return m_levelChestData ? m_levelChestData->level : -1; }
    void LevelUp(int newLevelIndex);

    /// Lays out the chest points of a main group of `levelCount` levels.
    void CreateChestPoints(int levelCount);

    /// The marker follows the passed levels, and the chest points the main group.
    void OnLevelLoaded() override;

protected:
    void Awake() override;

private:
    void Init();
    const ChestPoint* PointAt(int levelIndex) const;
};

}  // namespace Morvu
