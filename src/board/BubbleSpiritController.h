#pragma once
// The spirits that special bubbles release.
#include <vector>

#include "board/BubbleController.h"
#include "board/BubbleSpirit.h"
#include "board/ITickable.h"
#include "engine/core/LinkedList.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Owns the fire elves and rockets released over the board: grows them in, hands the wandering ones targets
/// at most every 0.5 s, dismisses those that wander too long, and has each strike its target through the
/// bubble system's solve queue. The round waits while any spirit lives.
class BubbleSystem::BubbleSpiritController : public BubbleSystem::BubbleController, public BubbleSystem::ITickable {
public:
    /// Target hand-outs are at least this far apart (seconds of game time).
    static constexpr float kReleaseInterval = 0.5f;
    /// A spirit wandering longer than this (seconds) is dismissed at the next hand-out.
    static constexpr float kMaxWanderTime = 1.0f;
    /// A new spirit grows from this scale to its own in kGrowInTime seconds.
    static constexpr float kGrowInScale = 0.5f;
    static constexpr float kGrowInTime = 0.5f;
    static constexpr float kSpawnZ = -2.0f;
    /// A new rocket points up.
    static constexpr float kRocketStartRotation = 90.0f;

    /// A new spirit of the type at the world position, growing in and wandering.
    virtual void CreateSpirit(Engine::Vector3 position, BubbleSpirit::SpiritType type);
    /// Pairs wandering spirits with visible bubbles no other spirit targets, then dismisses stale wanderers.
    void ReleaseWanderSpirit();
    /// Some live spirit targets the bubble on that cell.
    bool HasTargetFor(Engine::Vector2Int point) const;
    /// The spirit arrived: its target is struck, or it wanders again when the strike is refused.
    void OnTargetReach(BubbleSpirit& spirit);
    void OnTargetInvalid(BubbleSpirit& spirit);
    /// A small burst where the spirit is, then the spirit is gone; the caller takes it out of the wanderers.
    void DestroySpirit(BubbleSpirit& spirit);
    void DestroyAllWanderBubble();
    bool HasWanderSpirit() const { return !m_wanderSpirits.empty(); }
    bool HasSpirit() const { return !m_spirits.Empty(); }
    bool HasMovingSpirit() const;
    bool GetIsRunning() const override { return !m_spirits.Empty(); }
    BubbleSystem* GetBubbleSystem() const { return m_bubbleSystem; }
    /// Ticks every spirit that has grown in.
    void Tick() override;

    Engine::LinkedList<BubbleSpirit*> m_spirits;
    std::vector<BubbleSpirit*> m_wanderSpirits;
    float m_lastReleaseTime = 0.0f;

private:
    /// A bubble a spirit may be sent to: open, not worked on, not in the air, and special, coloured or fragile.
    static bool IsCandidate(const OnBoardBubble& bubble);
};

}  // namespace Morvu::BubbleGameNS
