/*
 * Keeps the clocks in one shared s_clocks, written by Driver and setTimeScale and read by the
 * getters. BeginFrame adds the frame's scaled step to the accumulator, and each AdvanceFixed moves
 * one fixed step from there into fixedTime. Running sums are doubles, narrowed to float when read.
 */
#include "engine/core/Time.h"

namespace Engine {
namespace {
// The most game time one frame may hand on (a long stall does not become a burst of fixed steps).
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
}  // namespace

float Time::time() { return s_clocks.inFixed ? static_cast<float>(s_clocks.fixedTime) : static_cast<float>(s_clocks.time); }
float Time::unscaledDeltaTime() { return s_clocks.unscaledDelta; }
float Time::unscaledTime() { return static_cast<float>(s_clocks.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(s_clocks.realtime); }
float Time::fixedDeltaTime() { return kFixedDelta; }
float Time::fixedTime() { return static_cast<float>(s_clocks.fixedTime); }
float Time::timeScale() { return s_clocks.timeScale; }
void Time::setTimeScale(float scale) { s_clocks.timeScale = scale < 0.0f ? 0.0f : scale; }
bool Time::inFixedTimeStep() { return s_clocks.inFixed; }

// Puts timeScale back to 1 as well.
void Time::Driver::Reset() { s_clocks = Clocks{}; }
void Time::Driver::BeginFrame(float unscaledDelta) {
    s_clocks.frameCount += 1;
    s_clocks.unscaledDelta = unscaledDelta;
    s_clocks.unscaledTime += unscaledDelta;
    // The cap comes before the scale: a 0.5 s stall at scale 2 gives 1/3 * 2, about 0.67 s, while
    // unscaledTime takes the whole 0.5.
    s_clocks.delta = (unscaledDelta < kMaximumDeltaTime ? unscaledDelta : kMaximumDeltaTime) * s_clocks.timeScale;
    s_clocks.time += s_clocks.delta;
    s_clocks.fixedAccumulator += s_clocks.delta;
}
void Time::Driver::SetRealtime(double seconds) { s_clocks.realtime = seconds; }
void Time::Driver::AdvanceFixed() {
    s_clocks.fixedTime += kFixedDelta;
    s_clocks.fixedAccumulator -= kFixedDelta;
}
void Time::Driver::SetInFixedStep(bool inFixed) { s_clocks.inFixed = inFixed; }
double& Time::Driver::FixedAccumulator() { return s_clocks.fixedAccumulator; }

}  // namespace Engine
