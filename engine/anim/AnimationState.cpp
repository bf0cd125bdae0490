/*
 * Maps a state's ever-growing time into its clip by wrap mode: time 5 in a 2-second clip gives 1
 * looped and 2 clamped.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Math.h"

namespace Engine {

float AnimationState::ClipTime() const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: return Mathf::Repeat(time, len);
        case WrapMode::PingPong: return Mathf::PingPong(time, len);
        case WrapMode::Once:
        case WrapMode::ClampForever: return Mathf::Clamp(time, 0.0f, len);
    }
    return time;
}

}  // namespace Engine
