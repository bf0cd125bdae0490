/*
 * Turns linear progress into eased progress with one closed formula per curve and no stored state,
 * after swapping Default for the project's ease.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

float Easing::Evaluate(Ease ease, float t) {
    switch (ease == Ease::Default ? kProjectDefault : ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            // The halves meet at 0.5: there the second one has u = 1 and gives 1 - 0.5.
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InBack: {
            constexpr float c3 = kBackOvershoot + 1.0f;
            // Dips below 0 before rising: t = 0.5 gives 0.338 - 0.425, about -0.088.
            return c3 * t * t * t - kBackOvershoot * t * t;
        }
        case Ease::OutBack: {
            constexpr float c3 = kBackOvershoot + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutSine: return (1.0f - std::cos(kPi * t)) * 0.5f;
        case Ease::Default: break;
    }
    return t;
}

}  // namespace Engine
