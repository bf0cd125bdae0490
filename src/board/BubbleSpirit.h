#pragma once
// The spirits that bubbles release.
#include <cstdint>
#include <memory>

#include "board/BubbleSpiritType.h"
#include "board/BubbleSystem.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// A small flying actor released by a fire-elf, rocket or attached-elf bubble: it grows in, wanders over the
/// board, is handed a target bubble by its controller, flies there and strikes it. Base of the fire elf and
/// the rocket; the template of each kind sets its type and its grown-in scale.
class BubbleSpirit : public Engine::Component {
public:
    using SpiritType = BubbleSpiritType;

    /// The spirit flies to its target at this speed (units per second).
    static constexpr float kGotoTargetSpeed = 15.0f;
    /// Within this distance of its target the spirit stops wandering.
    static constexpr float kStopWanderDistance = 1.0f;
    /// Within this distance the spirit has reached its target.
    static constexpr float kReachDistance = 0.001f;
    /// Seconds a targeted spirit waits before it heads for the target, drawn between these.
    static constexpr float kIdleBeforeGotoMin = 0.3f;
    static constexpr float kIdleBeforeGotoMax = 0.5f;

    BubbleSpirit() = default;
    /// A copy for a new instance of a template: its settings, none of its flight.
    BubbleSpirit(const BubbleSpirit& other);
    ~BubbleSpirit() override;

    /// Makes the node in the controller's list and stores the owner.
    void Init(BubbleSystem::BubbleSpiritController* controller);
    virtual void StartFly() { m_isFlying = true; }
    /// Starts a new wander: a fresh noise start point and no time wandered.
    virtual void SetWander();
    void ClearWander() { m_isWander = false; }
    /// Targets the bubble after an idle pause of 0.3 to 0.5 s.
    virtual void SetTarget(OnBoardBubble* bubble);
    void ClearTarget() { m_targetBubble = nullptr; }
    bool HasTarget() const { return m_targetBubble != nullptr; }
    /// The target exists, is not leaving the board and is not a winged bubble in the air.
    bool IsTargetValid() const;
    virtual void Tick() {}

    std::unique_ptr<Engine::LinkedListNode<BubbleSpirit*>> m_node;
    Engine::Transform* m_transform = nullptr;
    OnBoardBubble* m_targetBubble = nullptr;
    SpiritType m_spiritType = SpiritType::None;
    bool m_isFlying = false;
    bool m_isWander = false;
    float m_wanderTime = 0.0f;
    Engine::Vector2 m_wanderStartPos;
    float m_idleTimeBeforeFindGotoTarget = 0.0f;
    BubbleSystem::BubbleSpiritController* m_spiritController = nullptr;
    Engine::Vector3 m_renderTargetScale{1.0f, 1.0f, 1.0f};

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// The world position to fly to: the target's view, or its cell when it has none.
    Engine::Vector3 TargetWorldPosition() const;
    /// One step toward the target at the flight speed: stops wandering near it and strikes on arrival.
    void StepToTarget();
};

}  // namespace Morvu::BubbleGameNS
