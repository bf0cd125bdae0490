#pragma once
// The volcano rules.
#include <list>
#include <vector>

#include "board/BubbleController.h"
#include "board/ITickable.h"
#include "engine/core/Math.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class VolcanoDropView;

/// Runs the drops that volcanoes let fall once per round onto the bubbles below them; a drop that lands hits
/// its targets. The round waits for every drop.
class BubbleSystem::VolcanoController : public BubbleSystem::BubbleController, public BubbleSystem::ITickable {
public:
    /// Units per second a drop falls.
    static constexpr float kDropSpeed = 3.2f;
    /// A drop this close (squared distance) to its landing point has landed.
    static constexpr float kReachDistanceSquared = 0.001f;

    /// One drop in flight.
    struct DropContext {
        std::vector<OnBoardBubble*> targetBubbles;
        VolcanoDropView* view = nullptr;
        /// Board-local landing point.
        Engine::Vector2 targetPosition;
    };

    /// Lets a drop fall from the volcano's board position `from` onto `bubbles` (none: one unit down).
    virtual void AddDrop(Engine::Vector3 from, const std::vector<OnBoardBubble*>& bubbles);
    void Tick() override;
    /// Moves every drop and lands the ones that arrive.
    void UpdateDrop();
    bool GetIsRunning() const override { return !m_drops.empty(); }

    std::list<DropContext> m_drops;

private:
    /// Moves one drop; true when it has landed.
    bool UpdateDrop(DropContext& drop);
    Engine::Routine PlayCompletedEffectCo(VolcanoDropView* view);
};

}  // namespace Morvu::BubbleGameNS
