#pragma once
// The wobble spring of one board bubble.
#include <memory>
#include <vector>

#include "core/RecycledMemory.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

class BubbleSpring;
class OnBoardBubble;

/// The springs a force has woken, so that the board steps those alone: a spring joins when a force wakes it, and
/// the board takes it off once it finds it asleep or no longer its bubble's on the board. Shared by the springs
/// that may join it.
class AwakeSprings {
public:
    void Add(BubbleSpring& spring);
    /// Takes the spring off by moving the last one into its place.
    void Remove(BubbleSpring& spring);
    bool Empty() const { return m_springs.empty(); }
    size_t Count() const { return m_springs.size(); }
    BubbleSpring* At(size_t index) const { return m_springs[index]; }

private:
    std::vector<BubbleSpring*> m_springs;
};

/// Pulls a bubble view's offset back to its cell after a jolt. Purely visual; the board steps awake springs
/// in each fixed physics step and pools idle ones.
class BubbleSpring : public RecycledAllocation {
public:
    BubbleSpring() = default;
    ~BubbleSpring();
    BubbleSpring(const BubbleSpring&) = delete;
    BubbleSpring& operator=(const BubbleSpring&) = delete;

    static constexpr float kStiffness = 120.0f;
    /// The square root of the stiffness, as a single-precision float.
    static constexpr float kDamping = 10.954452f;
    static constexpr float kSleepSpeedSquared = 1e-4f;
    /// Seconds of near stillness after which the spring falls asleep.
    static constexpr float kSleepAfter = 0.5f;

    /// One step of `dt` seconds; nothing while asleep.
    void Tick(float dt);
    /// Adds a force for the next step and wakes the spring.
    void AddForce(Engine::Vector2 force);
    /// Asleep with no velocity, force or sleep time, and off the awake list; position and target stay.
    void Reset();
    void EnableSpring(bool enable) { m_enableSpring = enable; }
    /// Applies only the restoring pull to the velocity.
    void SolveSpring(float dt);
    /// The spring now belongs to `bubble` on a board that steps the springs on `awake`, which a force joins it to.
    void JoinBoard(const std::shared_ptr<AwakeSprings>& awake, OnBoardBubble* bubble);
    /// The spring goes back to the pool: off the list, no bubble's.
    void LeaveBoard();
    /// The board bubble the spring was last given to: null once it left an awake list for the pool; a spring that
    /// was asleep when pooled may still name its last bubble, which only the awake list's walk would read.
    OnBoardBubble* bubble() const { return m_bubble; }
    bool onAwakeList() const { return m_awakeSlot >= 0; }

    float m_velocityDampingRatio = 0.1f;
    Engine::Vector2 m_targetPosition;
    Engine::Vector2 m_position;
    float m_sleepTime = 0.0f;
    Engine::Vector2 m_velocity;
    Engine::Vector2 m_force;
    bool m_enableSpring = true;
    bool m_isSleep = true;

private:
    friend class AwakeSprings;
    std::shared_ptr<AwakeSprings> m_awake;
    int m_awakeSlot = -1;  // place on the list, or -1
    OnBoardBubble* m_bubble = nullptr;
};

}  // namespace Morvu::BubbleGameNS
