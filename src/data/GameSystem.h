#pragma once
// A game system: a boot-scene component that owns one area of long-running game state. While enabled it
// stands in `GameSystem<>::s_instanceList`, which `GameSystemManager` walks to tick and save them.
// `GameSystem<>` is the common base; a concrete system derives from `GameSystem<T>`, which adds `Instance`.
#include <vector>

#include "engine/kernel/Component.h"

namespace Morvu {

class GameSystemManager;

template <typename T = void>
class GameSystem;

template <>
class GameSystem<void> : public Engine::Component {
public:
    /// The enabled systems, in the order in which they were enabled (a system enabled twice stands twice).
    static inline std::vector<GameSystem<>*> s_instanceList;

    /// A destroyed system leaves the list wherever it still stands in it.
    ~GameSystem() override;

    virtual void OnRestoreOfflineTime(float seconds);
    virtual void OnTick(float deltaTime) {}
    virtual void OnLongTick(float deltaTime) {}
    virtual void OnLevelLoaded();
    virtual void OnSave() {}

    bool IsListed() const { return m_listedCount > 0; }

protected:
    /// Joins the list; a subclass that overrides it calls the base first.
    void OnEnable() override;
    /// Leaves the list (its first occurrence); a subclass that overrides it calls the base first.
    void OnDisable() override;

    float m_offlineTime = 0.0f;
    bool m_isLevelLoaded = false;

private:
    int m_listedCount = 0;
};

template <typename T>
class GameSystem : public GameSystem<void> {
public:
    static T* Instance() { return sInstance; }

protected:
    /// Sets `Instance`; a subclass that overrides it calls the base first, before its own start-up.
    void Awake() override { sInstance = static_cast<T*>(this); }
    void OnDestroy() override { sInstance = nullptr; }

    static inline T* sInstance = nullptr;
};

}  // namespace Morvu
