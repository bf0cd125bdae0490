#pragma once
// The remote settings. Nothing is fetched: the settings count as fetched one frame after the analytics
// service became ready, and the coin-to-play-later test value stays -1.
#include "data/GameSystem.h"
#include "engine/kernel/Routine.h"

namespace Morvu {

class MorvuRemoteConfig : public GameSystem<MorvuRemoteConfig> {
public:
    /// The name of the remote setting of the coin-to-play-later test.
    static constexpr const char* kUnlockCoinToPlayLater = "EnableCoinToPlayLater";

    int m_unlockCoinToPlayLater = -1;
    bool m_firebaseRemoteCfgIsFetched = false;

    bool IsReady() const { return m_firebaseRemoteCfgIsFetched; }
    int GetUnlockCoinToPlayLaterValue() const { return m_unlockCoinToPlayLater; }

protected:
    void Awake() override;

private:
    /// Waits for the analytics service; ends without marking anything when its start-up failed.
    Engine::Routine SetupFirebaseRemoteConfigSync();
};

}  // namespace Morvu
