/*
 * Loads the level archive over several frames, joins its levels with the saved progress of their
 * groups and answers queries about both. LoadLevel starts the routine, which registers groups
 * through AddLevel, raises the loaded event and then releases the archive. A level's status
 * pointer leads into its group's save, so gameplay changes reach the file once that save is marked
 * dirty and Save runs. Save is triggered by scene changes, pausing and quitting, and does nothing
 * until loading has finished.
 */
#include "core/LevelManager.h"

#include <algorithm>

#include "core/GameLevelContainer.h"
#include "core/LevelArchive.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Scene.h"

namespace Morvu {

// The slots start out null, so code that walks `m_levelInfos` has to skip empty ones.
LevelManager::LevelManager() { m_levelInfos.resize(kInitialGroupSlots); }

void LevelManager::Start() {
    m_sceneChangedSubscription =
        Engine::Subscription(Engine::SceneManager::s_activeSceneChanged, [this](Engine::Scene*, Engine::Scene*) { Save(); });
}

void LevelManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void LevelManager::OnApplicationQuit() {
    if (m_levelLoaded) Save();
}

void LevelManager::LoadLevel() {
    // A failed load clears `m_isLoading` without setting `m_levelLoaded`, so a later call may try
    // again.
    if (m_levelLoaded || m_isLoading) return;
    m_isLoading = true;
    StartRoutine(LoadLevelCo());
}

std::string LevelManager::GetLevelBundle() const {
    return Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), std::string(kLevelBundlePath));
}

Engine::Routine LevelManager::LoadLevelCo() {
    const std::string path = GetLevelBundle();
    std::string error;
    std::unique_ptr<LevelArchive> archive = LevelArchive::Open(path, error);
    // Giving up a frame here and again after decoding spreads the file read, the decoding and the
    // registration over separate frames.
    co_await Engine::NextFrame();
    if (!archive) {
        Engine::Log::Error("Cannot open the level archive " + path + ": " + error);
        m_isLoading = false;
        co_return;
    }
    LevelArchiveRoot* root = archive->LoadRootObject(error);
    co_await Engine::NextFrame();
    if (!root || !root->GetBundleInfo()) {
        Engine::Log::Error("Cannot load the level archive " + path + ": " + error);
        m_isLoading = false;
        co_return;
    }
    for (const std::string& levelError : archive->m_levelErrors)
        Engine::Log::Error("Level archive " + path + ": " + levelError);
    LevelBundleInfo* info = root->GetBundleInfo();
    m_guid = info->guid;
    // The lowest empty slot is asked for anew each time, so on a fresh manager the groups take
    // slots 0, 1, 2 and so on in archive order. Slot 0 is treated as the main group by the rate
    // count and the difficulty marks.
    for (const auto& container : info->levels) AddLevel(*container, GetFreeGroupIndex());
    CreateLevelDifficulty(GetLevelInfo(0));
    // Handlers run while `m_levelLoaded` is still false, so a Save from one of them writes
    // nothing. The archive and root pointers die right after this call; a handler must copy what
    // it wants to keep.
    m_onLevelLoadedFromBundleEvent.Invoke(archive.get(), root);
    archive->Unload();
    archive.reset();
    m_isLoading = false;
    m_levelLoaded = true;
}

void LevelManager::AddLevel(const GameLevelContainer& container, int levelGroup) {
    // A negative slot is ignored, while a slot that is already filled has its group replaced at
    // the end of this method.
    if (levelGroup < 0) return;
    if (levelGroup >= static_cast<int>(m_levelInfos.size())) m_levelInfos.resize(levelGroup + 1);
    auto info = std::make_unique<LevelInfo>();
    info->name = container.m_levelName;
    info->levelGroup = levelGroup;

    int count = static_cast<int>(container.m_levels.size());
    // In the capped version a group of 2000 levels registers 1750, and the levels beyond that get
    // no item.
    if (Engine::Application::version() == kCappedVersion && count >= kCappedLevelCount) count = kCappedLevelCount;

    std::unique_ptr<LevelStatusSave> save = LevelStatusSave::Load(container.m_levelName);
    // The loop dereferences the status for each index below `count`, so the save has to be sized
    // before it starts.
    save->SetMaxLevel(count);

    int last = -1;
    // `last` ends up as the highest level in the unbroken run of won or open levels from the
    // start. The first level that is neither sets `gap`, and nothing after it can move `last`.
    bool gap = false;
    info->levels.resize(count);
    for (int i = 0; i < count; ++i) {
        LevelItemData& item = info->levels[i];
        item.levelName = LevelName(levelGroup, i);
        // A level whose asset is null keeps its place and status, with `levelDef` left null.
        if (const auto& asset = container.m_levels[i]) item.levelDef = asset->GetLevelDef();
        LevelStatus& status = *save->Get(i);
        item.status = &status;

        status.rate = std::clamp(status.rate, 0, 3);
        if (status.unlock >= 3) status.unlock = 2;
        if (status.unlock == 0 && (status.winCount > 0 || status.loseCount > 0)) status.unlock = 1;
        // State 2 is what UnlockLevel stores for a cheat. It becomes a normal unlock only with a
        // win and no gap before it. Take level 0 open, level 1 at 2 with 3 wins, level 2 locked
        // without wins, level 3 at 2: level 1 becomes 1, level 2 opens the gap, level 3 is reset
        // and `last` stays 1.
        if (status.unlock == 2) {
            if (gap || status.winCount == 0) status.Reset();
            else status.unlock = 1;
        }
        // This comes after the repairs above so that the main group's first level is open whatever
        // the save held, which makes `last` at least 0 there.
        if (levelGroup == 0 && i == 0) status.unlock = 1;
        if (!gap) {
            if (status.winCount >= 1 || status.unlock == 1) last = i;
            else gap = true;
        }
    }
    info->lastUnlockedLevelIndex = last;
    // Moving the owning pointer leaves the save object where it is, so the status pointers taken
    // in the loop stay valid.
    info->save = std::move(save);
    info->calculatedRateCount = 0;
    for (const LevelItemData& item : info->levels) info->calculatedRateCount += item.status->rate;
    m_levelInfos[levelGroup] = std::move(info);
}

void LevelManager::CreateLevelDifficulty(LevelInfo* group) {
    if (!group) return;
    // The index counts from 0, so the first hard level is index 38 (39 % 10 is 9), then 48, 58 and
    // so on: levels 39, 49 and 59 when counted from 1.
    for (int i = 0; i < group->levelCount(); ++i) group->levels[i].isHardLevel = i >= 38 && (i + 1) % 10 == 9;
}

// Null covers both an index out of range and an empty slot; the queries below rely on that to give
// their fallback values.
LevelManager::LevelInfo* LevelManager::GetLevelInfo(int groupIndex) const {
    if (groupIndex < 0 || groupIndex >= static_cast<int>(m_levelInfos.size())) return nullptr;
    return m_levelInfos[groupIndex].get();
}

LevelManager::LevelInfo* LevelManager::GetLevelInfo(std::string_view groupName) const {
    for (const auto& info : m_levelInfos)
        if (info && info->name == groupName) return info.get();
    return nullptr;
}

int LevelManager::LevelNameToLevelGroup(std::string_view groupName) const {
    for (int i = 0; i < static_cast<int>(m_levelInfos.size()); ++i)
        if (m_levelInfos[i] && m_levelInfos[i]->name == groupName) return i;
    return -1;
}

LevelItemData* LevelManager::GetLevel(LevelInfo* group, int levelIndex) const {
    if (!group || levelIndex < 0 || levelIndex >= group->levelCount()) return nullptr;
    return &group->levels[levelIndex];
}

LevelItemData* LevelManager::GetLevel(const LevelName& name) const {
    return GetLevel(GetLevelInfo(name.group()), name.index());
}

int LevelManager::GetLevelCount(int group) const {
    const LevelInfo* info = GetLevelInfo(group);
    return info ? info->levelCount() : 0;
}

int LevelManager::GetGroupCount() const {
    // Filled slots are counted because the vector's size includes the empty ones made at
    // construction.
    return static_cast<int>(std::count_if(m_levelInfos.begin(), m_levelInfos.end(), [](const auto& i) { return i != nullptr; }));
}

int LevelManager::GetMainLevelRateCount() const {
    const LevelInfo* info = GetLevelInfo(0);
    return info ? info->calculatedRateCount : 0;
}

int LevelManager::GetLastUnlockedLevelIndex(int group) const {
    const LevelInfo* info = GetLevelInfo(group);
    // An absent group gives 0, whereas a registered group with no open level gives -1.
    return info ? info->lastUnlockedLevelIndex : 0;
}

LevelName LevelManager::GetLastUnlockedLevel(int group) const {
    const LevelInfo* info = GetLevelInfo(group);
    return info ? LevelName(group, info->lastUnlockedLevelIndex) : LevelName::InvalidLevelName;
}

bool LevelManager::IsCurrentLevel(const LevelName& name) const {
    const LevelInfo* info = GetLevelInfo(name.group());
    return info && name.index() == info->lastUnlockedLevelIndex;
}

void LevelManager::UnlockLevel(const LevelName& name, bool cheat) {
    LevelInfo* info = GetLevelInfo(name.group());
    LevelItemData* item = GetLevel(info, name.index());
    if (!item) return;
    LevelStatus& status = *item->status;
    // A cheat opens a locked level without moving `lastUnlockedLevelIndex`, so the player's real
    // progress stays put. A normal unlock never moves that index backwards, and it turns a cheated
    // 2 into 1; a cheat on an open level changes nothing.
    if (status.unlock <= 0) {
        info->save->m_dirty = true;
        if (!cheat) info->lastUnlockedLevelIndex = std::max(info->lastUnlockedLevelIndex, name.index());
        status.unlock = cheat ? 2 : 1;
    } else if (!cheat) {
        status.unlock = 1;
    }
}

int LevelManager::SetRate(const LevelName& name, int newRate) {
    LevelInfo* info = GetLevelInfo(name.group());
    LevelItemData* item = GetLevel(info, name.index());
    if (!item) return 0;
    int delta = newRate - item->status->rate;
    item->status->rate = newRate;
    // The group total follows by the difference instead of a new sum: going from 1 to 3 adds 2.
    // The save is not marked here; SetSaveDirty does that.
    info->calculatedRateCount += delta;
    return delta;
}

void LevelManager::SetSaveDirty(const LevelName& name) {
    if (LevelInfo* info = GetLevelInfo(name.group()); info && info->save) info->save->m_dirty = true;
}

LevelStatusSave* LevelManager::GetSave(int group) const {
    const LevelInfo* info = GetLevelInfo(group);
    return info ? info->save.get() : nullptr;
}

void LevelManager::Save() {
    if (!m_levelLoaded) return;
    for (const auto& info : m_levelInfos) {
        if (!info || !info->save || !info->save->m_dirty) continue;
        if (info->save->Save()) info->save->m_dirty = false;
    }
}

void LevelManager::UnLockAllLevel() {
    for (const auto& info : m_levelInfos) {
        if (!info) continue;
        for (int i = 0; i < info->levelCount(); ++i) UnlockLevel(LevelName(info->levelGroup, i), true);
    }
}

void LevelManager::SetMainLevelForDebug(int levelIndex) {
    LevelInfo* info = GetLevelInfo(0);
    if (!info) return;
    for (int i = 0; i < info->levelCount(); ++i) {
        LevelStatus& status = *info->levels[i].status;
        // With index 3, levels 0 to 2 are given one win if they were locked and otherwise keep
        // their results, level 3 is open with cleared results, and later levels are locked and
        // cleared.
        if (i >= levelIndex) {
            status.winCount = 0;
            status.loseCount = 0;
            status.rate = 0;
            status.score = 0;
            status.playCount = 0;
            status.unlock = i == levelIndex ? 1 : 0;
        } else if (status.unlock <= 0) {
            status.unlock = 1;
            status.rate = 1;
            status.score = 100000;
            status.winCount = 1;
        }
    }
    info->save->m_dirty = true;
    Save();
}

void LevelManager::ReloadLevelStatus(LevelInfo* group, std::vector<LevelStatus>& list) {
    if (!group || !group->save) return;
    LevelStatusSave& save = *group->save;
    const int listCount = static_cast<int>(list.size());
    for (int i = 0; i < static_cast<int>(save.m_levelStatus.size()); ++i) {
        if (i < listCount) {
            // This changes the caller's list too: each entry in it counts as an open level.
            list[i].unlock = 1;
            // Values are copied into the existing entries, because the level items point at them.
            save.m_levelStatus[i]->CopyWith(list[i]);
        } else {
            save.m_levelStatus[i]->Reset();
        }
    }
    // A list of 4 for a group of 10 gives index 3. An empty list gives -1, which is then turned
    // into 0 with the first level opened.
    group->lastUnlockedLevelIndex = std::min(group->levelCount(), listCount) - 1;
    if (group->lastUnlockedLevelIndex == -1) {
        group->lastUnlockedLevelIndex = 0;
        if (LevelStatus* first = save.Get(0)) first->unlock = 1;
    }
    group->calculatedRateCount = 0;
    for (const LevelItemData& item : group->levels) group->calculatedRateCount += item.status->rate;
    // The write happens at once; if it fails, the mark stays set and the next Save tries again.
    save.m_dirty = !save.Save();
}

int LevelManager::GetFreeGroupIndex() const {
    for (int i = 0; i < static_cast<int>(m_levelInfos.size()); ++i)
        if (!m_levelInfos[i]) return i;
    // With no empty slot the result is one past the end, and AddLevel grows the vector to hold it.
    return static_cast<int>(m_levelInfos.size());
}

}  // namespace Morvu
