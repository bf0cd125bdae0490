#pragma once
// The ink a cuttlefish squirts.
#include "board/BubbleSystem.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// One squirt of ink: takes the cuttlefish off its bubble at once, flies the ink to the target and leaves the
/// ink overlay there, then reports to its controller and destroys itself.
class CuttleFishEffect : public Engine::Component {
public:
    /// Seconds of game time the ink takes to reach its target.
    static constexpr float kFlightTime = 0.35f;
    /// Seconds of real time the effect lasts without a target.
    static constexpr float kNoTargetTime = 0.2f;

    CuttleFishEffect() = default;
    CuttleFishEffect(const CuttleFishEffect& other) : Engine::Component(other) {}

    /// Starts the squirt from the source's cuttlefish to the target, which may be none.
    void InjectInkToBubble(OnBoardBubble* source, OnBoardBubble* target);

    BubbleSystem::BubbleCuttleFishController* m_controller = nullptr;

private:
    Engine::Routine InjectCo(OnBoardBubble* target);
    Engine::Routine NoTargetCo();
    /// Tells the controller and goes away.
    void Complete();
    void PutInk(OnBoardBubble& target);
};

}  // namespace Morvu::BubbleGameNS
