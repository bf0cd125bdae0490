#pragma once
// Frame clocks: scaled game time, unscaled time, real time since start and the frame count.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float deltaTime();              // scaled time of this frame (at most 1/3 s before scaling)
    static float time();                   // scaled time since start of this frame
    static float unscaledDeltaTime();      // the frame's whole real (or manual) step
    static float unscaledTime();
    static float realtimeSinceStartup();   // real (or manual) time, read now
    static float fixedDeltaTime();         // 1/60 s
    static float fixedTime();
    static int frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    /// True while fixed steps run; deltaTime then reads the fixed step.
    static bool inFixedTimeStep();

    /// The frame loop moves the clocks; nothing else should.
    struct Driver;
};

struct Time::Driver {
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetRealtime(double seconds);
    static void AdvanceFixed();
    static void SetInFixedStep(bool inFixed);
    static double& FixedAccumulator();
};

}  // namespace Engine
