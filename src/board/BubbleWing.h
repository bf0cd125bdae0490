#pragma once
// The wings of one winged bubble.
#include <memory>

#include "board/BubbleSystem.h"
#include "engine/core/LinkedList.h"
#include "core/MathUtil.h"
#include "engine/core/Math.h"
#include "board/BubbleSpriteRendererHolder.h"

namespace Engine {
class SortingGroup;
}

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The wing overlay of a bubble with the Wing tag and its flight state; the bubble owns it. In the air the
/// wings flap one frame per step; a wandering bubble drifts along a noise path, one with a landing cell
/// flies there and folds its wings on the closed frame to land.
class BubbleWing {
public:
    /// Wing frames advance when more than this much game time has passed (seconds).
    static constexpr float kFrameInterval = 0.016f;
    /// Frames of a wing beat (closed, then opening wider); the beat keeps this length with or without pictures.
    static constexpr int kFrameCount = 4;
    /// The wander drift is this many times the change of the noise.
    static constexpr float kWanderAmplitude = 1.7f;
    /// A bubble flies to its landing cell at this speed (units per second).
    static constexpr float kGotoTargetSpeed = 9.0f;
    static constexpr float kStopWanderDistance = 1.0f;
    static constexpr float kReachDistance = 0.001f;
    /// Seconds a bubble given a landing cell waits before it heads there, drawn between these.
    static constexpr float kIdleBeforeGotoMin = 0.3f;
    static constexpr float kIdleBeforeGotoMax = 0.5f;

    /// The bubble has wings and they are in the air.
    static bool IsInAir(const OnBoardBubble& bubble);

    /// Shows the closed, idle frame.
    void SetIdleFrame();
    void StartFly();
    /// Land at the next closed frame.
    void RequestStopFly();
    /// Starts a new drift: a fresh noise start point and no sample yet.
    void SetWander();
    void ClearWander() { m_isWander = false; }
    /// Heads for the landing cell after an idle pause of 0.3 to 0.5 s.
    void SetHasTarget();
    void ClearTarget() { m_hasTarget = false; }
    /// One step toward the landing cell; asks to land on arrival.
    void TickGotoTarget();
    /// The step of a wing in the air: flap, fly or drift, and land on the closed frame when asked.
    void Tick();

    Engine::LinkedListNode<BubbleWing*> m_node{this};
    std::unique_ptr<BubbleSpriteRendererHolder> m_renderHolder;
    OnBoardBubble* bubble = nullptr;
    BubbleSystem::BubbleWingController* m_wingController = nullptr;
    Engine::SortingGroup* m_sortingGroup = nullptr;
    int m_wingIndex = 0;
    float m_lastTime = 0.0f;
    bool m_isFlying = false;
    bool m_isStopRequest = false;
    bool m_isWander = false;
    float m_wanderTime = 0.0f;
    Engine::Vector2 m_wanderStartPos;
    Engine::Vector2 m_lastNoisePosition = MathUtil::kNoNoiseSample;
    bool m_hasTarget = false;
    float m_idleTimeBeforeFindGotoTarget = 0.0f;
    int m_completeRound = 0;

private:
    void ShowFrame(int index);
    void TickWander();
};

}  // namespace Morvu::BubbleGameNS
