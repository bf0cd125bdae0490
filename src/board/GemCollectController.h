#pragma once
// The gems collected from the board.
#include <list>

#include "board/BubbleSystem.h"
#include "engine/kernel/Routine.h"
#include "engine/tween/Tween.h"

namespace Morvu::BubbleGameNS {

class GemCollectEffect;

/// Flies each gem collected in a gem-collecting level from its bubble to the goal counter, which counts it
/// when it arrives; a gem of the default kind also releases a rescued bird. A level reset cancels the
/// flights still under way.
class BubbleSystem::GemCollectController {
public:
    /// Seconds of the dip before the flight, and how far the gem dips.
    static constexpr float kDipDuration = 1.0f;
    static constexpr float kDipDistance = 0.25f;
    /// Units per second of the flight.
    static constexpr float kFlightSpeed = 9.0f;
    /// Gems nearer than this to the counter fly straight; targets more than this above the gem get a curve.
    static constexpr float kStraightDistance = 4.0f;
    static constexpr float kFarAbove = 4.0f;
    /// How far below the gem the path of a gem not far below its target dips midway.
    static constexpr float kMidDip = 0.5f;
    /// How far aside the curve of a far flight bends, and where along the way (share of the distance).
    static constexpr float kBendOffset = 0.5f;
    static constexpr float kBendShare = 3.0f / 7.0f;
    /// Seconds the gem takes to vanish at the counter.
    static constexpr float kVanishDuration = 0.1f;

    /// Stops a flight at its next check.
    class CancellationSource {
    public:
        void Cancel() { m_requested = true; }
        bool IsCancellationRequested() const { return m_requested; }

    private:
        bool m_requested = false;
    };

    /// One gem in flight.
    struct RunningContext {
        GemCollectEffect* effect = nullptr;
        CancellationSource tokenSrc;
        /// The gem's bubble, until its view is gone.
        OnBoardBubble* bubble = nullptr;
    };

    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// Takes the gem's bubble off the board and starts the gem's flight.
    void CollectGem(OnBoardBubble& bubble);
    /// Destroys the flight's effect and forgets it.
    void OnEffectComplete(RunningContext& context);
    /// Cancels every flight; a gem whose bubble still shows loses that view at once.
    void ResetState();

    BubbleSystem* m_bubbleSystem = nullptr;
    std::list<RunningContext> m_runningEffects;

private:
    Engine::Routine CollectGem(RunningContext& context);
    /// The flight from the gem's position to `target` (world space).
    Engine::Tween FlyTo(GemCollectEffect& effect, Engine::Vector3 target) const;
    GemCollectEffect* NewEffect() const;
};

}  // namespace Morvu::BubbleGameNS
