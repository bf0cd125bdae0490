#include "engine/core/Time.h"

namespace Engine {
namespace {
constexpr float kFixedDelta = 1.0f / 60.0f;
// The most game time one frame may hand on (a long stall does not become a burst of fixed steps).
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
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
Clocks g;
}  // namespace

float Time::deltaTime() { return g.inFixed ? kFixedDelta : g.delta; }
float Time::time() { return g.inFixed ? static_cast<float>(g.fixedTime) : static_cast<float>(g.time); }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
float Time::unscaledTime() { return static_cast<float>(g.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(g.realtime); }
float Time::fixedDeltaTime() { return kFixedDelta; }
float Time::fixedTime() { return static_cast<float>(g.fixedTime); }
int Time::frameCount() { return g.frameCount; }
float Time::timeScale() { return g.timeScale; }
void Time::setTimeScale(float scale) { g.timeScale = scale < 0.0f ? 0.0f : scale; }
bool Time::inFixedTimeStep() { return g.inFixed; }

void Time::Driver::Reset() { g = Clocks{}; }
void Time::Driver::BeginFrame(float unscaledDelta) {
    g.frameCount += 1;
    g.unscaledDelta = unscaledDelta;
    g.unscaledTime += unscaledDelta;
    g.delta = (unscaledDelta < kMaximumDeltaTime ? unscaledDelta : kMaximumDeltaTime) * g.timeScale;
    g.time += g.delta;
    g.fixedAccumulator += g.delta;
}
void Time::Driver::SetRealtime(double seconds) { g.realtime = seconds; }
void Time::Driver::AdvanceFixed() {
    g.fixedTime += kFixedDelta;
    g.fixedAccumulator -= kFixedDelta;
}
void Time::Driver::SetInFixedStep(bool inFixed) { g.inFixed = inFixed; }
double& Time::Driver::FixedAccumulator() { return g.fixedAccumulator; }

}  // namespace Engine
