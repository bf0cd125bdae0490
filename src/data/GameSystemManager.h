#pragma once
// Walks the enabled game systems: frame ticks, the coarser long tick, background time, the level
// registry's load, and the one save fan-out of the game.
#include <deque>
#include <vector>

#include "data/GameSystem.h"
#include "data/PerRuntime.h"
#include "engine/core/Event.h"
#include "engine/kernel/Object.h"

namespace Morvu {

class GameSystemManager {
public:
    /// The long tick runs once this many seconds have accumulated.
    static constexpr float kLongTickInterval = 0.1f;

    static GameSystemManager& Instance();

    void OnTick(float deltaTime);
    void OnRestoreOfflineTime(float seconds);
    void OnLevelLoaded();
    void OnSave();
    /// Saves every store in a fixed order and flushes the preference store; at most once a frame unless forced.
    void CollectAndSaveData(bool force);

    /// Raised during every save so that owners outside the systems write their state into the stores.
    static inline Engine::Event<> s_onCollectSaveDataEvent;

    float m_longTickDeltaTime = 0.0f;
    int m_lastSaveFrameCount = 0;

private:
    template <typename F>
    void ForEachSystem(F&& call);

    std::deque<std::vector<Engine::Ref<GameSystem<>>>> m_walkCopies;
    int m_walkDepth = 0;

    static inline PerRuntime<GameSystemManager> _instance;
};

}  // namespace Morvu
