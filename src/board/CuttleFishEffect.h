#pragma once
// The ink a cuttlefish squirts.
#include "board/BubbleSystem.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// One squirt of ink: the cuttlefish leaves its bubble at once, an ink blob speeds to the target, the target
/// gets the ink overlay and a splash plays; then the effect reports to its controller and destroys itself.
/// A target that is gone, being removed or without a view when the ink would land gets no overlay.
class CuttleFishEffect : public Engine::Component {
public:
    /// Seconds of real time between the start and the flight, and of the wait without a flight.
    static constexpr float kLaunchWait = 0.1f;
    /// The ink's start speed, in bubble scales per second, and its growth per second in start speeds.
    static constexpr float kInkSpeed = 12.0f;
    static constexpr float kInkAcceleration = 20.0f;
    /// The ink has arrived when its squared distance to the target is below this.
    static constexpr float kArrivedSquared = 0.001f;

    CuttleFishEffect() = default;
    /// A copy of a template: the same figure and ink (remapped to the copy's own), no controller yet.
    CuttleFishEffect(const CuttleFishEffect& other)
        : Engine::Component(other), m_cuttleFishTransform(other.m_cuttleFishTransform), m_inkTransform(other.m_inkTransform) {}

    /// Starts the squirt from the source's cuttlefish to the target, which may be none.
    void InjectInkToBubble(OnBoardBubble* source, OnBoardBubble* target);
    void SetController(BubbleSystem::BubbleCuttleFishController* controller) { m_controller = controller; }

    /// The cuttlefish figure and the ink blob; the effect's own transform when unset.
    Engine::Transform* m_cuttleFishTransform = nullptr;
    Engine::Transform* m_inkTransform = nullptr;
    BubbleSystem::BubbleCuttleFishController* m_controller = nullptr;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine InjectCo(OnBoardBubble* target);
    static bool CanReceiveInk(const OnBoardBubble* target);
    /// Leaves the overlay on a target that still has its view; clears the reservation of one that lost it.
    void PutInk(OnBoardBubble& target);
    /// Tells the controller, splashes the ink where it is when asked, and goes away.
    void Complete(bool splash);
    BoardManager* boardManager() const;
};

}  // namespace Morvu::BubbleGameNS
