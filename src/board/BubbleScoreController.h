#pragma once
// The level's score.
#include <cstdint>

#include "board/BubbleSystem.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Adds the points of popped, triggered and dropped bubbles (scaled by the combo) and of the shots left after
/// a win, and raises the score event at most once a frame, late in the frame.
class BubbleSystem::BubbleScoreController {
public:
    /// Points for each turret bubble emitted after a win.
    static constexpr int32_t EmitBubbleScore = 500;
    /// Points of a popped bubble at combo 0, and what each step of the combo adds to them.
    static constexpr int32_t kPopBasePoints = 10;
    static constexpr int32_t kPopPointsPerCombo = 10;
    /// A dropped bubble scores this many times a popped one.
    static constexpr int32_t kDropMultiplier = 2;

    void Init(BubbleSystem* bubbleSystem) { m_bubbleSystem = bubbleSystem; }
    /// (isDrop ? kDropMultiplier : 1) × (kPopPointsPerCombo × combo + kPopBasePoints) points, shown at the
    /// position.
    void AddScore(Engine::Vector3 worldPosition, int32_t combo, bool isDrop);
    void AddEmitScore(Engine::Vector3 worldPosition);
    /// Points for `count` emitted bubbles at once, shown nowhere.
    void AddEmitScore(int32_t count);
    static int32_t GetScore(int32_t combo, bool isDrop, bool isEmit);
    void ResetState();
    /// Raises the score event when the score changed since the last one.
    void LateUpdate();

    int32_t m_score = 0;
    BubbleSystem* m_bubbleSystem = nullptr;
    bool m_dirty = false;

private:
    void ShowPoints(Engine::Vector3 worldPosition, int32_t points) const;
};

}  // namespace Morvu::BubbleGameNS
