#pragma once
// The board's own sounds.
#include "board/BubbleSystem.h"

namespace Morvu::BubbleGameNS {

/// Plays the sounds the board rules ask for through the audio manager's sound groups.
class BubbleSystem::BubbleSoundController {
public:
    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }

    /// The black hole's pull, the sound "Absort"; silent while the scene has no audio.
    void PlayAbsort() {}

    BubbleSystem* m_bubbleSystem = nullptr;
};

}  // namespace Morvu::BubbleGameNS
