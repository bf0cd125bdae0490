#pragma once
// How long the app was away: the last moment it was seen running, kept in the preference store, and the
// time since then that the game's timers have not yet been given.
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Morvu {

/// Each stretch of time is handed over once. The stamp is written at start, at every pause, at every loss
/// of focus, at quit and with every save (so that the save that ends a run carries it); the time away is
/// the local clock's time since the stamp, less the frame time this run has already driven since the stamp
/// was written. So time the app spent running (in front, or in a background that keeps the frames going)
/// is never counted again as time away, and the last session's play time is never counted at the next start.
class LastOnlineTimeStampSystem : public Engine::Component {
public:
    enum class State : int { None = 0, Pause = 1, Resume = 2 };

    static constexpr const char* kOnlineTimeStamp = "lastOnlineTimeStamp";

    /// Adds the time away since the stamp and stamps again.
    void RestoreTime();
    /// Writes the local clock's now under "lastOnlineTimeStamp".
    void SaveTimestamp();
    /// The stored stamp; now when it is missing or unreadable, and now for a stamp in the future.
    Engine::DateTime GetLastOnlineTimeStamp() const;
    float GetOfflineTime() const { return m_offlineTime; }
    void ClearOfflineTime() { m_offlineTime = 0.0f; }
    void OnPause();
    void OnResume();

    State m_state = State::None;
    /// Seconds away gathered and not yet handed over; the app object reads it and sets it back to 0.
    float m_offlineTime = 0.0f;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    /// The stamp text this run wrote last, and the unscaled frame time at which it wrote it.
    std::string m_writtenStamp;
    float m_writtenAtFrameTime = 0.0f;
    bool m_hasReadStartStamp = false;
    Engine::ListenerId m_saveListener = 0;
};

}  // namespace Morvu
