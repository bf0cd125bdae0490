#pragma once
// The stars the score earns.
#include <cstdint>

#include "board/BubbleSystem.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Awards a star each time the score passes one of the level's thresholds, each with a flight of a star to
/// its mark on the score bar.
class BubbleSystem::StarCollectController {
public:
    static constexpr float kStartRaise = 0.3f;
    static constexpr float kFlightDuration = 0.6f;
    static constexpr float kEndScale = 0.3f;

    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Awards the stars `score` reaches; one score can award several, each with its own flight.
    void OnScoreChange(int32_t score);
    /// The flight of star `starIndex` to the score bar.
    Engine::Routine AddStarCo(int starIndex);

    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
