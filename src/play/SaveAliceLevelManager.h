#pragma once
// The rescue mode's level settings: the countdown of each rescue level and the main levels that open them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LevelManager.h"
#include "core/LevelName.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace Morvu {
class LevelArchive;
class LevelArchiveRoot;
}  // namespace Morvu

namespace Morvu::BubbleGameNS {

/// The settings the level archive's root object carries for the rescue group.
class SaveAliceLevelDef {
public:
    /// The root object's component that holds them.
    static constexpr const char* kComponentName = "SaveAliceLevelDef";

    struct LevelDef {
        /// The countdown of the level, in seconds.
        int timeInSeconds = 0;
        /// The level's shots never run out.
        bool infinityAmmo = false;
    };
    struct TriggerDef {
        /// Applies once a main level of this index or a higher one has been won.
        int afterLevel = 0;
        /// The rescue level it opens, 0-based within the rescue group.
        int levelIndex = 0;
    };

    /// One entry per level of the rescue group, in level order; none when the record has no list.
    std::optional<std::vector<LevelDef>> levelDefs;
    /// In priority order.
    std::vector<TriggerDef> triggerDefs;
    /// The name of the rescue group.
    std::string m_levelName;

    /// Reads the component's record; members that are missing or of the wrong type keep their defaults.
    static SaveAliceLevelDef FromRecord(const nlohmann::ordered_json& record);
};

/// Takes the rescue settings when the level archive is read and answers, for the rest of the run, which
/// levels are rescue levels and with which countdown, which rescue level a main-level win opens, the catch-up
/// unlocks at start-up, which rescue level can be played, and the debug reset. Stores nothing of its own:
/// the rescue levels' progress is in their group's level statuses.
class SaveAliceLevelManager : public Singleton<SaveAliceLevelManager> {
public:
    using LevelDef = SaveAliceLevelDef::LevelDef;
    using TriggerDef = SaveAliceLevelDef::TriggerDef;

    static constexpr const char* kLoadedMessage = "Duvi Revad level is loaded";

    std::vector<LevelDef> m_levelDefs;
    std::vector<TriggerDef> m_triggerDefs;

    /// The archive was read: takes the settings of its root object, when it has them.
    void OnLevelLoadedFromBundle(LevelArchive* archive, LevelArchiveRoot* rootObject);
    /// Takes a set of settings; inconsistent ones leave the manager without data.
    void TakeSettings(const SaveAliceLevelDef& settings);

    /// The settings were taken and matched the rescue group.
    bool HasData() const { return levelInfo() != nullptr; }
    /// The rescue group, or null without data.
    LevelManager::LevelInfo* levelInfo() const;
    bool IsSaveAliceLevel(const LevelName& levelName) const;
    /// The settings of a rescue level; null without data or for an index outside the list.
    const LevelDef* GetLevelDef(int levelIndex) const;
    /// The rescue level a win of the main level `passedLevel` opens: the first trigger in list order that
    /// applies and whose level is still locked; the invalid name when none.
    LevelName GetTriggerLevelName(int passedLevel) const;
    /// Opens every still locked rescue level whose trigger follows a main level below `targetLevel`.
    void SyncLevel(int targetLevel);
    /// Some rescue level is open and has never been won.
    bool HasAnyLevelCanPlay() const;
    /// The first such level in group order, else the invalid name.
    LevelName GetFirstPlayableLevelName() const;
    /// Debug: every rescue level locked and unplayed again (best scores stay); the group's save is not marked.
    void ResetLevel();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ClearData();

    /// The rescue group's index in the level registry; -1 without data.
    int m_levelGroup = -1;
    Engine::ListenerId m_loadedListener = 0;
};

}  // namespace Morvu::BubbleGameNS
