#pragma once
// The end-of-level emission: the shots left after a win fly up and burst for points.
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class BubbleGame;
class BubbleView;

/// One bubble in flight.
struct EmitBubbleData {
    BubbleView* bubbleView = nullptr;
    Engine::Vector3 targetPos{};
    Engine::Vector3 startPos{};
    float startTime = 0.0f;
    float duration = 0.0f;
};

/// Drops what still hangs on the board, then launches the turret's bubbles (front first) and the rest of the
/// shot queue one by one, at least `kLaunchInterval` apart, into the upper board area; each bursts for 500
/// points with a number. From the seventh level of a group on, a tap scores everything left at once.
/// Inactive between emissions.
class EmitAllBubbleController : public Engine::Component {
public:
    static constexpr float kLaunchInterval = 0.1f;
    /// Levels of a group before this index cannot be skipped.
    static constexpr int kSkippableLevelNumber = 6;
    /// Flight time: base plus up to the span by distance, times a factor within the range.
    static constexpr float kBaseDuration = 0.5f;
    static constexpr float kDurationSpan = 0.3f;
    static constexpr float kMinDurationFactor = 0.8f;
    static constexpr float kMaxDurationFactor = 1.2f;

    void StartEmitAllBubble(BubbleGame* bubbleGame);
    /// A tap on the emission's canvas; counts only while the skip label shows.
    void OnClick();
    bool m_isEmitting() const { return m_emitting; }
    /// The skip label shows and taps count.
    bool IsClickEnabled() const { return m_clickEnabled; }

    BubbleGame* m_bubbleGame = nullptr;
    bool m_isClicked = false;
    Engine::Transform* m_tapToSkipLabelTransform = nullptr;
    /// Flight time (0..1) to flight progress; a bubble lands when it reaches 1. An ease-out by default.
    std::function<float(float)> m_bubbleMoveCurve;
    std::list<EmitBubbleData> m_emitingBubbles;
    /// Every launch's time, for tests and the debug view.
    std::vector<float> m_launchTimes;

protected:
    void Update() override;

private:
    Engine::Routine EmitRoutine();
    void Launch(BubbleView* view);
    void MoveBubbles();
    float Curve(float t) const;
    void Land(EmitBubbleData& data);

    bool m_emitting = false;
    bool m_clickEnabled = false;
    Engine::Vector3 m_launchPosition{};
    Engine::Vector2 m_targetMin{};
    Engine::Vector2 m_targetMax{};
};

}  // namespace Morvu::BubbleGameNS
