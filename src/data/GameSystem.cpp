/*
 * Keeps the shared list of enabled systems in step with each system's own count: enabling adds one
 * entry, disabling removes the first one found, and destruction removes all that remain.
 */
#include "data/GameSystem.h"

#include <algorithm>

namespace Morvu {

GameSystem<void>::~GameSystem() { std::erase(s_instanceList, this); }

void GameSystem<void>::OnEnable() {
    s_instanceList.push_back(this);
    ++m_listedCount;
}

void GameSystem<void>::OnDisable() {
    auto it = std::find(s_instanceList.begin(), s_instanceList.end(), this);
    if (it == s_instanceList.end()) return;
    s_instanceList.erase(it);
    --m_listedCount;
}

void GameSystem<void>::OnRestoreOfflineTime(float seconds) { m_offlineTime += seconds; }

void GameSystem<void>::OnLevelLoaded() { m_isLevelLoaded = true; }

}  // namespace Morvu
