#pragma once
// The stars the score earns.
#include <cstdint>

#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// Awards a star each time the score passes one of the level's thresholds; the presentation flies each star
/// to its mark on the score bar.
class BubbleSystem::StarCollectController {
public:
    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Awards the stars `score` reaches; one score can award several, each with its own flight.
    void OnScoreChange(int32_t score);

    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
