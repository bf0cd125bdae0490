/*
 * Times the start-up and turns durations into text. Awake starts the stopwatch and
 * OnEntrySceneCompleted stops it, then logs two figures: the engine's time since start-up and the
 * stopwatch's span, which begins only at Awake. Analytics receives the first.
 */
#include "data/TimeSystem.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/MorvuAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Morvu {

std::string TimeSystem::DurationText(double seconds) {
    // Counts in units of 100 ns: 12.5 s gives 125000000, so 12 whole seconds and a rest of
    // 5000000. Hours do not wrap at 24.
    const auto ticks = static_cast<long long>(std::llround(seconds * 1e7));
    const long long wholeSeconds = ticks / 10000000;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%07lld", wholeSeconds / 3600, wholeSeconds / 60 % 60,
                  wholeSeconds % 60, ticks % 10000000);
    return text;
}

std::string TimeSystem::FloatText(float value) {
    char text[32];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(text, result.ptr);
}

void TimeSystem::Stopwatch::Start() {
    startTime = Engine::Time::realtimeSinceStartup();
    isRunning = true;
}

void TimeSystem::Stopwatch::Stop() {
    // A repeated Stop keeps the first stop time.
    if (!isRunning) return;
    stopTime = Engine::Time::realtimeSinceStartup();
    isRunning = false;
}

double TimeSystem::Stopwatch::Elapsed() const {
    return (isRunning ? Engine::Time::realtimeSinceStartup() : stopTime) - startTime;
}

void TimeSystem::Awake() {
    GameSystem<TimeSystem>::Awake();
    m_startupStopwatch.Start();
}

void TimeSystem::OnEntrySceneCompleted() {
    m_startupStopwatch.Stop();
    const float sinceStartup = GetTimeSinceStartup();
    Engine::Log::Info("StartFirstLevel:" + FloatText(sinceStartup) + ", " + DurationText(m_startupStopwatch.Elapsed()));
    MorvuAnalytics::Instance().EnterFirstLevelTime(sinceStartup);
}

float TimeSystem::GetTimeSinceStartup() { return Engine::Time::realtimeSinceStartup(); }

}  // namespace Morvu
