#pragma once
// The wings of winged bubbles.
#include <memory>
#include <vector>

#include "board/BubbleController.h"
#include "board/BubbleWing.h"
#include "board/ITickable.h"
#include "engine/core/LinkedList.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

class IBubbleViewFactory;

/// Owns the wings of the winged bubbles. A winged bubble cut off from the roof takes off instead of falling,
/// wanders over the board until it is given a free cell next to the board's bubbles, flies there and lands;
/// once the level's goal is complete the bubbles in the air fall instead. The board is busy while any wing
/// is in the air.
class BubbleSystem::BubbleWingController : public BubbleSystem::BubbleController, public BubbleSystem::ITickable {
public:
    static constexpr int kWingSortingOrder = 18;
    /// The sorting group of a bubble in the air.
    static constexpr const char* kFlyingSortingLayer = "Default+1";
    static constexpr int kFlyingSortingOrder = 18;
    /// Landing cells are searched up to this many rows above the board's bottom row.
    static constexpr int kWingPointRowsAboveBottom = 7;

    /// Takes the view factory and the registry's wing frames.
    void OnInit() override;
    bool GetIsRunning() const override { return !m_flyingWings.Empty(); }
    BubbleSystem* GetBubbleSystem() const { return m_bubbleSystem; }
    /// A new wing for the bubble: an overlay under its view showing the closed frame.
    void CreateWing(OnBoardBubble& bubble);
    /// Lands a flying wing, gives the overlay back and drops the wing.
    void RemoveWing(OnBoardBubble& bubble);
    /// Lifts the bubble off the board to wander.
    void AddWanderBubble(OnBoardBubble& bubble);
    /// Takes the wing into the air above the board.
    void StartFly(BubbleWing& wing);
    /// Brings the bubble's view back onto the board at its cell; logs "Not Fly...." for a wing not in the air.
    void StopFly(OnBoardBubble& bubble);
    void OnFlyFinish(BubbleWing& wing);
    bool HasWanderBubble() const { return !m_wanderBubbles.empty(); }
    /// Some wing in the air is not wandering.
    bool HasMovingWings() const;
    void Tick() override;
    /// Gives the wanderers free cells next to the board's bubbles, as many as there are cells.
    Engine::Routine GiveBubbleWingTargetCo();
    /// The goal is complete: every winged bubble in the air falls.
    void DropAllActiveWingBubble();
    /// Every bubble flying to its landing cell falls.
    void DropFlyingBubble();

    std::vector<std::shared_ptr<Engine::Sprite>> m_wingSprites;
    IBubbleViewFactory* m_bubbleFactory = nullptr;
    Engine::LinkedList<BubbleWing*> m_flyingWings;
    std::vector<OnBoardBubble*> m_wanderBubbles;

private:
    /// Makes a bubble off the board fall: with a collider and a body, or scored and removed at once when no
    /// collider can be had, so that no wait for falling bubbles lasts for ever.
    void DropWanderer(OnBoardBubble& bubble);
    /// The last row landing cells are searched up to; the roof row's cells serve an empty board.
    int WingPointRowBelow() const;
};

}  // namespace Morvu::BubbleGameNS
