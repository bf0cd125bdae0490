#include "data/GameSystemManager.h"

#include "data/AdjustTracker.h"
#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "data/GameStorage.h"
#include "data/GameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"

namespace Morvu {

GameSystemManager& GameSystemManager::Instance() {
    if (!_instance) {
        _instance.reset(std::make_unique<GameSystemManager>());
        Engine::Runtime::ShutdownEvent().Add([] { s_onCollectSaveDataEvent.Clear(); });
    }
    return *_instance.get();
}

// Walks a copy of the list taken at the start, so that systems enabled or disabled by a walked call do
// not upset the walk; a system that left the list (or was destroyed) meanwhile is skipped. The copies
// are kept per walk depth (a walked call may start another walk) and reused from frame to frame.
template <typename F>
void GameSystemManager::ForEachSystem(F&& call) {
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    };
    const size_t depth = static_cast<size_t>(m_walkDepth++);
    DepthGuard guard{m_walkDepth};
    if (m_walkCopies.size() <= depth) m_walkCopies.resize(depth + 1);
    auto& systems = m_walkCopies[depth];
    systems.assign(GameSystem<>::s_instanceList.begin(), GameSystem<>::s_instanceList.end());
    for (const auto& ref : systems) {
        GameSystem<>* system = ref.get();
        if (system && system->IsListed()) call(*system);
    }
    systems.clear();
}

void GameSystemManager::OnTick(float deltaTime) {
    m_longTickDeltaTime += deltaTime;
    const bool longTickDue = m_longTickDeltaTime >= kLongTickInterval;
    const float longTickTime = m_longTickDeltaTime;
    ForEachSystem([&](GameSystem<>& system) {
        system.OnTick(deltaTime);
        if (longTickDue) system.OnLongTick(longTickTime);
    });
    if (longTickDue) m_longTickDeltaTime = 0.0f;
}

void GameSystemManager::OnRestoreOfflineTime(float seconds) {
    ForEachSystem([&](GameSystem<>& system) { system.OnRestoreOfflineTime(seconds); });
}

void GameSystemManager::OnLevelLoaded() {
    ForEachSystem([](GameSystem<>& system) { system.OnLevelLoaded(); });
}

void GameSystemManager::OnSave() {
    ForEachSystem([](GameSystem<>& system) { system.OnSave(); });
}

void GameSystemManager::CollectAndSaveData(bool force) {
    const int frame = Engine::Time::frameCount();
    if (frame == m_lastSaveFrameCount && !force) {
        Engine::Log::Info("Skip CollectAndSaveData");
        return;
    }
    m_lastSaveFrameCount = frame;
    OnSave();
    DataSave2& playerStore = GameResourceHelper::GetPlayerDataSave();
    s_onCollectSaveDataEvent.Invoke();
    playerStore.Save();
    GameStorage::Save();
    AdjustTracker::Instance().Save();
    if (!Engine::Preferences::Save())
        Engine::Log::Error("Cannot save the preferences; they are written again at the next save");
}

}  // namespace Morvu
