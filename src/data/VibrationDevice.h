#pragma once
// Haptic feedback, throttled to one pulse per 0.25 s of unscaled time. The desktop has no vibration motor,
// so a pulse only records its time.
namespace Morvu {

class VibrationDevice {
public:
    static constexpr float kMinInterval = 0.25f;

    /// Only while vibration is on and more than 0.25 s lie between now and the last pulse (either way).
    static void Haptic();
    static void Haptic_Heavy();
    static void Haptic_Long();

    /// Unscaled time of the last pulse; 0 at start.
    static float s_lastTimePlay();
    /// Pulses recorded in this run (what a device would have felt).
    static int pulseCount();
};

}  // namespace Morvu
