#pragma once
// The wings of winged bubbles.
#include <memory>
#include <vector>

#include "board/BubbleController.h"
#include "board/BubbleWing.h"
#include "engine/core/LinkedList.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

class BubbleFactory;

/// Gives winged bubbles their wings and takes them away.
class BubbleSystem::BubbleWingController : public BubbleSystem::BubbleController {
public:
    static constexpr int kWingSortingOrder = 18;

    /// Takes the view factory and the registry's wing frames.
    void OnInit() override;
    bool GetIsRunning() const override { return !m_flyingWings.Empty(); }
    /// A new wing for the bubble: an overlay under its view showing the closed frame.
    void CreateWing(OnBoardBubble& bubble);
    /// Lands a flying wing, gives the overlay back and drops the wing.
    void RemoveWing(OnBoardBubble& bubble);
    /// Ends a wing's flight.
    void OnFlyFinish(BubbleWing& wing);

    std::vector<std::shared_ptr<Engine::Sprite>> m_wingSprites;
    BubbleFactory* m_bubbleFactory = nullptr;
    Engine::LinkedList<BubbleWing*> m_flyingWings;
    std::vector<OnBoardBubble*> m_wanderBubbles;
};

}  // namespace Morvu::BubbleGameNS
