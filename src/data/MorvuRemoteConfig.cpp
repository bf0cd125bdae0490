/*
 * Runs a start-up routine that polls once per frame for the analytics app before it marks the
 * settings as ready.
 */
#include "data/MorvuRemoteConfig.h"

#include "data/MorvuFirebase.h"

namespace Morvu {

void MorvuRemoteConfig::Awake() {
    GameSystem<MorvuRemoteConfig>::Awake();
    StartRoutine(SetupFirebaseRemoteConfigSync());
}

Engine::Routine MorvuRemoteConfig::SetupFirebaseRemoteConfigSync() {
    while (!MorvuFirebase::firebaseApp) {
        co_await Engine::NextFrame();
        // Without this exit, a failed start-up that leaves no app would be polled forever.
        if (MorvuFirebase::IsInitializedWithError()) co_return;
    }
    co_await Engine::NextFrame();
    m_firebaseRemoteCfgIsFetched = true;
}

}  // namespace Morvu
