/*
 * Takes the rescue-mode settings out of a loaded level archive and answers which levels of that
 * group are open, next or playable. Start subscribes to the level manager's load event; each load
 * that carries the component goes through FromRecord into TakeSettings, which either accepts the
 * settings as a whole or clears them. The queries find the group through levelInfo, which gives
 * null when no settings were accepted. They then index its levels by trigger without further
 * checks, relying on the validation in TakeSettings. Progress itself is kept in the level items
 * and their status.
 */
#include "play/SaveAliceLevelManager.h"

#include <string>

#include "core/LevelArchiveRoot.h"
#include "core/LevelItemData.h"
#include "core/LevelStatus.h"
#include "core/LevelStatusSave.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {

namespace {
using Json = nlohmann::ordered_json;

// A missing name or a value that does not read as an integer leaves the field at its default, so a
// partial record still loads.
template <typename Int>
void ReadInt(const Json& record, const char* name, Int& field) {
    if (auto it = record.find(name); it != record.end())
        if (std::optional<Int> value = Engine::JsonRead::Integer<Int>(*it)) field = *value;
}

void ReadBool(const Json& record, const char* name, bool& field) {
    if (auto it = record.find(name); it != record.end() && it->is_boolean()) field = it->get<bool>();
}
}  // namespace

SaveAliceLevelDef SaveAliceLevelDef::FromRecord(const Json& record) {
    SaveAliceLevelDef def;
    if (!record.is_object()) return def;
    if (auto it = record.find("levelDefs"); it != record.end() && it->is_array()) {
        // Creates the list even if the array is empty, so that TakeSettings can tell an empty list
        // from a record that has none.
        def.levelDefs.emplace();
        for (const Json& entry : *it) {
            LevelDef level;
            if (entry.is_object()) {
                ReadInt(entry, "timeInSeconds", level.timeInSeconds);
                ReadBool(entry, "infinityAmmo", level.infinityAmmo);
            }
            // An entry that is not an object still adds a default definition; dropping it would
            // shift all later entries to the wrong level index.
            def.levelDefs->push_back(level);
        }
    }
    if (auto it = record.find("triggerDefs"); it != record.end() && it->is_array()) {
        for (const Json& entry : *it) {
            TriggerDef trigger;
            if (entry.is_object()) {
                ReadInt(entry, "afterLevel", trigger.afterLevel);
                ReadInt(entry, "levelIndex", trigger.levelIndex);
            }
            def.triggerDefs.push_back(trigger);
        }
    }
    if (auto it = record.find("m_levelName"); it != record.end() && it->is_string()) def.m_levelName = it->get<std::string>();
    return def;
}

void SaveAliceLevelManager::Start() {
    // A duplicate instance must not subscribe, or each loaded archive would be handled twice.
    if (isDuplicate()) return;
    if (LevelManager* levels = LevelManager::Instance())
        m_loadedListener = levels->m_onLevelLoadedFromBundleEvent.Add(
            [this](LevelArchive* archive, LevelArchiveRoot* root) { OnLevelLoadedFromBundle(archive, root); });
}

void SaveAliceLevelManager::OnDestroy() {
    // A handle of 0 means nothing was subscribed. The listener captures this object, so it has to
    // be removed before the object goes, unless the level manager has gone first.
    if (m_loadedListener != 0)
        if (LevelManager* levels = LevelManager::Instance()) levels->m_onLevelLoadedFromBundleEvent.Remove(m_loadedListener);
    m_loadedListener = 0;
    Singleton<SaveAliceLevelManager>::OnDestroy();
}

void SaveAliceLevelManager::OnLevelLoadedFromBundle(LevelArchive*, LevelArchiveRoot* rootObject) {
    const Json* record = rootObject != nullptr ? rootObject->GetComponent(SaveAliceLevelDef::kComponentName) : nullptr;
    // An archive without the component changes nothing: settings taken from an earlier one stay in
    // force.
    if (record == nullptr) return;
    TakeSettings(SaveAliceLevelDef::FromRecord(*record));
}

// The triggers may stay, because they are read only after levelInfo has found a group, and a group
// of -1 finds none.
void SaveAliceLevelManager::ClearData() {
    m_levelDefs.clear();
    m_levelGroup = -1;
}

void SaveAliceLevelManager::TakeSettings(const SaveAliceLevelDef& settings) {
    m_levelDefs = settings.levelDefs.value_or(std::vector<LevelDef>{});
    m_triggerDefs = settings.triggerDefs;
    LevelManager* levels = LevelManager::Instance();
    LevelManager::LevelInfo* group = levels != nullptr ? levels->GetLevelInfo(settings.m_levelName) : nullptr;
    m_levelGroup = group != nullptr ? group->levelGroup : -1;

    // The rescue levels then play in the Classic mode; the archive's tool refuses such settings, so only a
    // damaged or foreign archive gets here.
    std::string problem;
    // The order matters: the group is known to exist before its level count is read. Ten entries
    // for a group of twelve levels are refused, as each level needs its own definition.
    if (!settings.levelDefs.has_value())
        problem = "they have no level list";
    else if (group == nullptr)
        problem = "the archive has no level group \"" + settings.m_levelName + "\"";
    else if (static_cast<int>(m_levelDefs.size()) != group->levelCount())
        problem = std::to_string(m_levelDefs.size()) + " level entries for " + std::to_string(group->levelCount()) + " levels";
    else
        for (const TriggerDef& trigger : m_triggerDefs)
            if (trigger.levelIndex < 0 || trigger.levelIndex >= group->levelCount()) {
                problem = "a trigger opens level index " + std::to_string(trigger.levelIndex) + " of " +
                          std::to_string(group->levelCount()) + " levels";
                break;
            }
    if (!problem.empty()) {
        Engine::Log::Error("The rescue-mode level settings are not used: " + problem);
        ClearData();
        return;
    }
    Engine::Log::Info(kLoadedMessage);
}

// Looks the group up by number on each call, so no pointer into the level manager is kept between
// calls.
LevelManager::LevelInfo* SaveAliceLevelManager::levelInfo() const {
    if (m_levelGroup < 0) return nullptr;
    LevelManager* levels = LevelManager::Instance();
    return levels != nullptr ? levels->GetLevelInfo(m_levelGroup) : nullptr;
}

bool SaveAliceLevelManager::IsSaveAliceLevel(const LevelName& levelName) const {
    return HasData() && levelName.IsValid() && levelName.group() == m_levelGroup;
}

// The pointer leads into m_levelDefs and is valid only until settings are next taken or cleared.
const SaveAliceLevelManager::LevelDef* SaveAliceLevelManager::GetLevelDef(int levelIndex) const {
    if (!HasData() || levelIndex < 0 || levelIndex >= static_cast<int>(m_levelDefs.size())) return nullptr;
    return &m_levelDefs[levelIndex];
}

// Returns the first trigger in list order that is due and whose level is still locked. A trigger
// after level 20 is skipped at passedLevel 19 and due at 20. Nothing is unlocked here, so the
// answer stays the same until the caller does so.
LevelName SaveAliceLevelManager::GetTriggerLevelName(int passedLevel) const {
    LevelManager::LevelInfo* group = levelInfo();
    if (group == nullptr) return LevelName::InvalidLevelName;
    for (const TriggerDef& trigger : m_triggerDefs) {
        if (trigger.afterLevel > passedLevel) continue;
        const LevelName name(m_levelGroup, trigger.levelIndex);
        const LevelItemData& item = group->levels[trigger.levelIndex];
        if (item.status != nullptr && !item.status->isUnlock()) return name;
    }
    return LevelName::InvalidLevelName;
}

void SaveAliceLevelManager::SyncLevel(int targetLevel) {
    LevelManager::LevelInfo* group = levelInfo();
    if (group == nullptr) return;
    LevelManager* levels = LevelManager::Instance();
    for (const TriggerDef& trigger : m_triggerDefs) {
        // Stricter than GetTriggerLevelName, as targetLevel itself does not count as passed: with
        // targetLevel 20 a trigger after 19 is unlocked and one after 20 is not.
        if (trigger.afterLevel >= targetLevel) continue;
        const LevelItemData& item = group->levels[trigger.levelIndex];
        if (item.status != nullptr && !item.status->isUnlock()) levels->UnlockLevel(LevelName(m_levelGroup, trigger.levelIndex), false);
    }
}

bool SaveAliceLevelManager::HasAnyLevelCanPlay() const { return GetFirstPlayableLevelName().IsValid(); }

LevelName SaveAliceLevelManager::GetFirstPlayableLevelName() const {
    LevelManager::LevelInfo* group = levelInfo();
    if (group == nullptr) return LevelName::InvalidLevelName;
    // Playable means unlocked and not yet won; losses do not matter, and the group's order decides
    // between several.
    for (const LevelItemData& item : group->levels)
        if (item.status != nullptr && item.status->isUnlock() && item.status->winCount == 0) return item.levelName;
    return LevelName::InvalidLevelName;
}

void SaveAliceLevelManager::ResetLevel() {
    LevelManager::LevelInfo* group = levelInfo();
    if (group == nullptr) return;
    for (LevelItemData& item : group->levels) {
        // The item's own counts are reset even where it has no status; the status object is
        // cleared in place, not replaced.
        item.loseCount = 0;
        item.winCount = 0;
        if (item.status == nullptr) continue;
        item.status->unlock = 0;
        item.status->rate = 0;
        item.status->winCount = 0;
        item.status->loseCount = 0;
        item.status->playCount = 0;
    }
    // Matches the cleared unlock flags: -1 says that not even the first level is open, so a
    // trigger has to unlock it again.
    group->lastUnlockedLevelIndex = -1;
}

}  // namespace Morvu::BubbleGameNS
