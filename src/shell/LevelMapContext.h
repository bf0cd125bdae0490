#pragma once
// The level map's per-show state and its busy mark, shared with the map's operations and icons.
#include <algorithm>
#include <vector>

#include "core/LevelName.h"
#include "core/SceneName.h"

namespace Engine {
class GameObject;
}

namespace Morvu::LevelMapNS {

class LevelMap;

class LevelMapContext {
public:
    bool tutorialShouldDelay = false;
    int tutorialShowCount = 0;
    bool starChestShowHintTutorial = false;
    bool starChestShowOpenTutorial = false;
    /// The level just played; invalid when the map is shown without one.
    LevelName levelName = LevelName::InvalidLevelName;
    bool requestPlayNext = false;
    LevelResultStatus lastPlayLevelStatus = LevelResultStatus::None;
    bool hasRewardVideo = false;
    LevelMap* levelMap = nullptr;
    /// False from the start of every show until its sequence ends.
    bool launchIsCompleted = false;
    int trophiesCollectCount = 0;
    std::vector<Engine::GameObject*> m_lockedObjectList;
    int busyCount = 0;

    bool IsBusy() const { return busyCount > 0 || !m_lockedObjectList.empty(); }
    void AddLock(Engine::GameObject* owner) { m_lockedObjectList.push_back(owner); }
    void ReleaseLock(Engine::GameObject* owner) {
        auto it = std::find(m_lockedObjectList.begin(), m_lockedObjectList.end(), owner);
        if (it != m_lockedObjectList.end()) m_lockedObjectList.erase(it);
    }
    void AddLock() { ++busyCount; }
    void ReleaseLock() { --busyCount; }

    /// Resets the per-show state; the busy count, the star collections and the locks stay.
    void OnStart() {
        tutorialShouldDelay = false;
        starChestShowHintTutorial = false;
        starChestShowOpenTutorial = false;
        tutorialShowCount = 0;
        requestPlayNext = false;
        hasRewardVideo = false;
        launchIsCompleted = false;
        levelName = LevelName::InvalidLevelName;
        lastPlayLevelStatus = LevelResultStatus::None;
    }
};

/// Holds the map's busy mark for as long as it lives: raised on entry, lowered on every exit (a stopped
/// routine destroys its locals too).
class LevelMapBusyScope {
public:
    explicit LevelMapBusyScope(LevelMapContext& context) : m_context(context) { m_context.AddLock(); }
    ~LevelMapBusyScope() { m_context.ReleaseLock(); }
    LevelMapBusyScope(const LevelMapBusyScope&) = delete;
    LevelMapBusyScope& operator=(const LevelMapBusyScope&) = delete;

private:
    LevelMapContext& m_context;
};

}  // namespace Morvu::LevelMapNS
