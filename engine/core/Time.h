#pragma once
// Frame clocks: scaled game time, unscaled time, real time since start and the frame count.
#include <cstdint>

namespace Engine {

class Time {
    // The clocks themselves: the two read most (once per particle system or clip player in a frame) are read
    // in place.
    struct Clocks {
        float delta = 0.0f;
        double time = 0.0;
        float unscaledDelta = 0.0f;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        int frameCount = 0;
        float timeScale = 1.0f;
        bool inFixed = false;
    };
    static Clocks s_clocks;
    static constexpr float kFixedDelta = 1.0f / 60.0f;

public:
    /// Scaled time of this frame (at most 1/3 s before scaling).
    static float deltaTime() { return s_clocks.inFixed ? kFixedDelta : s_clocks.delta; }
    static float time();                   // scaled time since start of this frame
    static float unscaledDeltaTime();      // the frame's whole real (or manual) step
    static float unscaledTime();
    static float realtimeSinceStartup();   // real (or manual) time, read now
    static float fixedDeltaTime();         // 1/60 s
    static float fixedTime();
    static int frameCount() { return s_clocks.frameCount; }
    static float timeScale();
    static void setTimeScale(float scale);
    /// True while fixed steps run; deltaTime then reads the fixed step.
    static bool inFixedTimeStep();

    /// The frame loop moves the clocks; nothing else should.
    struct Driver;
};

inline Time::Clocks Time::s_clocks;

struct Time::Driver {
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetRealtime(double seconds);
    static void AdvanceFixed();
    static void SetInFixedStep(bool inFixed);
    static double& FixedAccumulator();
};

}  // namespace Engine
