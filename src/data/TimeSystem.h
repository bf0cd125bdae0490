#pragma once
// The start-up clock: measures from the boot scene's creation to the end of the entry scene and
// reports that time once.
#include <string>

#include "data/GameSystem.h"

namespace Morvu {

class TimeSystem : public GameSystem<TimeSystem> {
public:
    /// Runs from its start until stopped, on the engine's real-time clock.
    struct Stopwatch {
        double startTime = 0.0;
        double stopTime = 0.0;
        bool isRunning = false;

        void Start();
        void Stop();
        /// Seconds measured so far.
        double Elapsed() const;
    };

    /// The entry scene has ended: logs the start-up times and reports them to the analytics front-end.
    void OnEntrySceneCompleted();
    /// The engine's real time since start-up, in seconds.
    static float GetTimeSinceStartup();
    /// A duration as hours, minutes and seconds with seven decimals ("00:00:12.5000000").
    static std::string DurationText(double seconds);
    /// The shortest text that reads back as the same float ("12.5").
    static std::string FloatText(float value);

    Stopwatch m_startupStopwatch;

protected:
    void Awake() override;
};

}  // namespace Morvu
