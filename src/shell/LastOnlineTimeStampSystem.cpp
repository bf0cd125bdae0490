/*
 * Turns the gap between a stored clock stamp and now into seconds away, gathered in m_offlineTime.
 * Start, OnResume and an unpause after a pause go through RestoreTime, which reads the old stamp
 * before writing a new one; the other events only renew the stamp.
 */
#include "shell/LastOnlineTimeStampSystem.h"

#include <charconv>

#include "data/GameSystemManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"

namespace Morvu {

Engine::DateTime LastOnlineTimeStampSystem::GetLastOnlineTimeStamp() const {
    const Engine::DateTime now = Engine::DateTime::Now();
    const std::string text = Engine::Preferences::GetString(kOnlineTimeStamp);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // A missing stamp, a failed parse or trailing characters, as in "123x", all yield now, which
    // counts as no time away.
    if (text.empty() || error != std::errc() || last != end) return now;
    const Engine::DateTime stamp = Engine::DateTime::FromBinary(value);
    return stamp < now ? stamp : now;
}

void LastOnlineTimeStampSystem::SaveTimestamp() {
    m_writtenStamp = std::to_string(Engine::DateTime::Now().ToBinary());
    m_writtenAtFrameTime = Engine::Time::unscaledTime();
    Engine::Preferences::SetString(kOnlineTimeStamp, m_writtenStamp);
}

void LastOnlineTimeStampSystem::RestoreTime() {
    const Engine::DateTime now = Engine::DateTime::Now();
    // At start m_writtenStamp is still empty, so the whole gap since the last run counts.
    const bool stampOfThisRun =
        !m_writtenStamp.empty() && Engine::Preferences::GetString(kOnlineTimeStamp) == m_writtenStamp;
    double seconds = now.SecondsSince(GetLastOnlineTimeStamp());
    // Frames this run drove since its own stamp have already ticked the timers.
    if (stampOfThisRun) seconds -= Engine::Time::unscaledTime() - m_writtenAtFrameTime;
    // Stamping after the read keeps the gap measurable, and a second call then starts from here
    // instead of adding the same stretch again.
    SaveTimestamp();
    if (seconds > 0.0) m_offlineTime += static_cast<float>(seconds);
}

void LastOnlineTimeStampSystem::OnPause() {
    m_state = State::Pause;
    SaveTimestamp();
}

void LastOnlineTimeStampSystem::OnResume() {
    m_state = State::Resume;
    RestoreTime();
}

void LastOnlineTimeStampSystem::Start() {
    RestoreTime();
    m_hasReadStartStamp = true;
}

void LastOnlineTimeStampSystem::OnEnable() {
    // A save made while the boot scene wakes must not overwrite the last run's stamp before it is read.
    m_saveListener = GameSystemManager::s_onCollectSaveDataEvent.Add([this] {
        if (m_hasReadStartStamp) SaveTimestamp();
    });
}

void LastOnlineTimeStampSystem::OnDisable() {
    GameSystemManager::s_onCollectSaveDataEvent.Remove(m_saveListener);
    m_saveListener = 0;
}

void LastOnlineTimeStampSystem::OnApplicationPause(bool paused) {
    if (paused) {
        // Every pause stamps, the first one after start as well.
        OnPause();
    } else {
        // Only an unpause that follows a pause adds time; after OnResume the state is already
        // Resume, so the stretch is not restored twice.
        if (m_state == State::Pause) RestoreTime();
        m_state = State::Resume;
    }
}

void LastOnlineTimeStampSystem::OnApplicationFocus(bool focused) {
    if (!focused) SaveTimestamp();
}

void LastOnlineTimeStampSystem::OnApplicationQuit() { SaveTimestamp(); }

}  // namespace Morvu
