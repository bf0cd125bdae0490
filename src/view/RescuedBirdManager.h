#pragma once
// The birds released by collected gems.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

struct BubbleDef;

/// Releases a bird, coloured after the bubble it was freed from, that flies up out of the board.
class RescuedBirdManager : public Engine::Component {
public:
    /// Seconds a bird takes to fly off, and how far up it flies.
    static constexpr float kFlightDuration = 1.0f;
    static constexpr float kFlightHeight = 3.0f;

    void RescueBird(const BubbleDef& def, Engine::Vector3 worldPosition);
};

}  // namespace Morvu::BubbleGameNS
