/*
 * All three calls end in Haptic and share one time limit, held in a file-local state.
 */
#include "data/VibrationDevice.h"

#include <cmath>

#include "data/GameSettings.h"
#include "engine/core/Time.h"
#include "engine/kernel/Runtime.h"

namespace Morvu {
namespace {
struct State {
    float lastTimePlay = 0.0f;
    int pulses = 0;
    bool listening = false;
};
State g;
}  // namespace

void VibrationDevice::Haptic() {
    if (!GameSettings::s_isVibrationOn()) return;
    float now = Engine::Time::unscaledTime();
    // The absolute difference accepts a clock that started again: last pulse at 100, now 2, gives
    // 98.
    if (std::fabs(now - g.lastTimePlay) <= kMinInterval) return;
    if (!g.listening) {
        g.listening = true;
        // The listening flag is not reset, so the handler is added just once.
        Engine::Runtime::ShutdownEvent().Add([] { g.lastTimePlay = 0.0f, g.pulses = 0; });
    }
    g.lastTimePlay = now;
    ++g.pulses;
}

void VibrationDevice::Haptic_Heavy() { Haptic(); }

void VibrationDevice::Haptic_Long() { Haptic_Heavy(); }

float VibrationDevice::s_lastTimePlay() { return g.lastTimePlay; }

int VibrationDevice::pulseCount() { return g.pulses; }

}  // namespace Morvu
