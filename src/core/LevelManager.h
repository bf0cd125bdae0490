#pragma once
// The registry of every playable level: the groups of the level archive with their saved progress.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelItemData.h"
#include "core/LevelStatusSave.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

class GameLevelContainer;
class LevelArchive;
class LevelArchiveRoot;

class LevelManager : public Singleton<LevelManager> {
public:
    /// One level group.
    class LevelInfo {
    public:
        int levelGroup = 0;
        std::string name;
        std::unique_ptr<LevelStatusSave> save;
        std::vector<LevelItemData> levels;
        int calculatedRateCount = 0;
        int lastUnlockedLevelIndex = -1;

        int levelCount() const { return static_cast<int>(levels.size()); }
    };

    static constexpr std::string_view kMainGroupName = "Main";
    static constexpr std::string_view kLevelBundlePath = "Platform/levels_assets_all.bundle";
    static constexpr int kInitialGroupSlots = 5;
    /// The one app version that registers only the first levels of a group.
    static constexpr std::string_view kCappedVersion = "1.38.5086";
    static constexpr int kCappedLevelCount = 1750;

    LevelManager();

    /// True once the archive was read; read-only from outside.
    const bool& m_isLevelLoaded = m_levelLoaded;
    std::vector<std::unique_ptr<LevelInfo>> m_levelInfos;
    std::string m_guid;
    /// Raised with the open archive and its root object before the archive is released.
    Engine::Event<LevelArchive*, LevelArchiveRoot*> m_onLevelLoadedFromBundleEvent;

    /// Starts reading the level archive unless it was read (or is being read).
    void LoadLevel();

    LevelItemData* GetLevel(const LevelName& name) const;
    LevelItemData* GetLevel(LevelInfo* group, int levelIndex) const;
    LevelItemData* GetMainLevel(int index) const { return GetLevel(LevelName(0, index)); }
    LevelInfo* GetLevelInfo(int groupIndex) const;
    LevelInfo* GetLevelInfo(std::string_view groupName) const;
    int LevelNameToLevelGroup(std::string_view groupName) const;
    LevelInfo* GetMainLevelInfo() const { return GetLevelInfo(kMainGroupName); }
    int GetLevelCount(int group) const;
    int GetGroupCount() const;
    int GetLevelGroupCount() const { return GetGroupCount(); }
    int GetMainLevelRateCount() const;
    int GetLastUnlockedLevelIndex(int group) const;
    LevelName GetLastUnlockedLevel(int group) const;
    bool IsCurrentLevel(const LevelName& name) const;

    void UnlockLevel(const LevelName& name, bool cheat = false);
    /// Stores the rate as given and returns new minus old; 0 for a level that does not exist.
    int SetRate(const LevelName& name, int newRate);
    void SetSaveDirty(const LevelName& name);
    LevelStatusSave* GetSave(int group) const;
    /// Writes every group save that changed; a group whose write fails stays marked for the next save.
    void Save();
    void UnLockAllLevel();
    void SetMainLevelForDebug(int levelIndex);
    void ReloadLevelStatus(LevelInfo* group, std::vector<LevelStatus>& list);
    void CreateLevelDifficulty(LevelInfo* group);
    int GetFreeGroupIndex() const;
    std::string GetLevelBundle() const;

    /// Registers one level group in the given slot (growing the slots when needed).
    void AddLevel(const GameLevelContainer& container, int levelGroup);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Engine::Routine LoadLevelCo();

    bool m_levelLoaded = false;
    bool m_isLoading = false;
    Engine::Subscription m_sceneChangedSubscription;
};

}  // namespace Morvu
