#pragma once
// The floating score numbers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "view/EffectQueue.h"
#include "view/TreeSpan.h"

namespace Engine {
class Animation;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class EffectLabel;

/// One floating score number: a label and the clip that lifts and fades it.
class BubbleScoreEffect : public Engine::Component {
public:
    BubbleScoreEffect() = default;
    BubbleScoreEffect(const BubbleScoreEffect& other) = default;

    /// Writes the label only when the number differs from the one it shows.
    void SetScore(int score);
    void Show();
    bool IsPlaying() const;

    EffectLabel* m_textMesh = nullptr;
    Engine::Animation* m_animation = nullptr;
    /// The number the label shows; -1 until the first one, so the first number always writes the label.
    int m_lastScore = -1;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

/// Shows a number rising from every bubble that scores. Numbers are pooled without a cap; one whose clip has
/// ended goes back to the pool late in the frame.
class BubbleScoreEffectManager : public Engine::Component {
public:
    /// A number at a world position.
    void EmitScore(Engine::Vector3 worldPos, int32_t score);
    /// Every playing number goes back to the pool at once.
    void ResetState();
    BubbleScoreEffect* GetScoreEffect();
    /// Back to the pool, its clip stopped if it still plays.
    void RecycleScoreEffect(BubbleScoreEffect& scoreView);
    /// Recycles the numbers whose clip has ended, found from the newest to the oldest: none where no player
    /// stopped since the last time, and only the numbers of the players that stopped where a few did.
    void TickScoreEffect();
    /// Keeps `count` idle numbers made ahead where that is more than it keeps now: a board's worth, so that a
    /// chain of hundreds takes them from the pool instead of copying the template in the frame it pops.
    void SetReserve(int count) { m_reserveCount = std::max(count, m_reserveCount); }
    /// Makes idle copies of the template towards the reserve, at most `budget` of them; returns how many it made.
    int FillReserve(int budget);

    std::vector<BubbleScoreEffect*> m_playingEffets;
    EffectQueue<BubbleScoreEffect*> m_pool;
    Engine::Transform* m_containerTransform = nullptr;
    /// The number's template (inactive).
    BubbleScoreEffect* m_scoreTemplate = nullptr;

protected:
    void LateUpdate() override { TickScoreEffect(); }

private:
    /// The player of each playing number as it started, in the order of m_playingEffets: the late look at which
    /// numbers have ended reads these and not the numbers.
    std::vector<const Engine::Animation*> m_playingPlayers;
    /// The players' stop count at the last look at the list, and whether the next look must go through it even
    /// so (a number that did not start playing).
    uint64_t m_stopsSeen = 0;
    bool m_lookDue = false;
    /// At most this many stops since the last look: only the numbers of those players are asked.
    static constexpr size_t kFewStops = 8;
    std::vector<const Engine::Animation*> m_stoppedPlayers;
    std::vector<int> m_stoppedPlaces;
    int m_reserveCount = 0;
    /// Where a number's objects and components lie around its effect, learnt from the first one handed out (a
    /// copy's tree shares one block): handing out a number fetches the next idle one's ahead of its turn.
    TreeSpan m_span;
};

}  // namespace Morvu::BubbleGameNS
