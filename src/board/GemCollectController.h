#pragma once
// The gems collected from the board.
#include <vector>

#include "board/BubbleSystem.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

/// Takes each gem collected in a gem-collecting level off the board; its bubble still shows for one frame and
/// then bursts, while the presentation flies the gem to the goal counter. A level reset takes the views of
/// the gems not yet burst at once and stops the flights.
class BubbleSystem::GemCollectController {
public:
    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Takes the gem's bubble off the board and starts the gem's flight.
    void CollectGem(OnBoardBubble& bubble);
    /// Every gem's bubble loses its view now; the flights stop.
    void ResetState();

    BubbleSystem* m_bubbleSystem = nullptr;
    /// The collected gems whose bubble still shows.
    std::vector<OnBoardBubble*> m_showingGems;

private:
    Engine::Routine BurstNextFrame(OnBoardBubble* bubble);
};

}  // namespace Morvu::BubbleGameNS
