#pragma once
// The floating score numbers.
#include <cstdint>

#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Shows a floating number where points were scored. The numbers' look comes with the scene's presentation;
/// until then nothing is drawn.
class BubbleScoreEffectManager {
public:
    void EmitScore(Engine::Vector3 worldPosition, int32_t points) {}
    /// Removes the numbers shown.
    void ResetState() {}
};

}  // namespace Morvu::BubbleGameNS
