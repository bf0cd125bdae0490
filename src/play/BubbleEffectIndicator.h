#pragma once
// The kinds of the effect-range preview: which cells or bubbles a shot of one kind will reach.
#include <array>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {
class Transform;
}

namespace Morvu::BubbleGameNS {

class BubbleEffectRangeIndicatorController;
class OnBoardBubble;

/// One kind of range preview. It marks what it finds with the controller's pooled markers, returns them on
/// every refresh and on stop, and spins the markers in use half a turn per second, clockwise.
class BubbleEffectIndicator {
public:
    /// Degrees per second the markers turn (negative: clockwise).
    static constexpr float kSpinSpeed = -180.0f;

    explicit BubbleEffectIndicator(BubbleEffectRangeIndicatorController* controller) : m_controller(controller) {}
    virtual ~BubbleEffectIndicator() = default;

    virtual void Begin();
    virtual void Stop();
    virtual void Draw();
    /// Recomputes the marks from the shared context and the board.
    virtual void RefreshData() = 0;

    const std::vector<Engine::Transform*>& indicatorList() const { return m_indicatorList; }
    float rotation() const { return m_rotation; }

protected:
    /// Returns every marker in use; true when the context has a target cell to mark from.
    bool BeginRefresh();
    /// A marker at a world position.
    void Mark(Engine::Vector3 worldPosition);
    /// A marker on the view of a board bubble.
    void Mark(const OnBoardBubble& bubble);
    /// A marker on the centre of a cell.
    void MarkCell(Engine::Vector2Int cell);

    std::vector<Engine::Transform*> m_indicatorList;
    float m_rotation = 0.0f;
    BubbleEffectRangeIndicatorController* m_controller;
};

/// A colour shot: the same-colour group it would burst (two board bubbles at least, none clouded, none above
/// the visible rows) and the special neighbours it would set off.
class ColorBubbleEffectRangeIndicator : public BubbleEffectIndicator {
public:
    using BubbleEffectIndicator::BubbleEffectIndicator;
    void RefreshData() override;

private:
    std::vector<OnBoardBubble*> m_group;
    std::vector<OnBoardBubble*> m_reactions;
};

/// A rainbow shot: every colour group around its landing cell and the special neighbours it sets off.
class RainbowBubbleEffectIndicator : public BubbleEffectIndicator {
public:
    using BubbleEffectIndicator::BubbleEffectIndicator;
    void RefreshData() override;

private:
    /// The bubbles found, in first-found order, and the set that keeps each once.
    std::vector<OnBoardBubble*> m_bubbles;
    std::unordered_set<const OnBoardBubble*> m_bubbleSet;
    std::vector<OnBoardBubble*> m_found;
};

/// The big bomb: every cell within two steps of its landing cell that lies on the board.
class BigBombBubbleEffectIndicator : public BubbleEffectIndicator {
public:
    using BubbleEffectIndicator::BubbleEffectIndicator;
    void RefreshData() override;
};

/// Lightning: the row it strikes, the row of the bubble it ends on (else of its landing cell).
class LightningBubbleEffectIndicator : public BubbleEffectIndicator {
public:
    using BubbleEffectIndicator::BubbleEffectIndicator;
    void RefreshData() override;
};

/// The fireball: every single-cell bubble, solid or penetrable, its straight line sweeps up to its end.
class FireBallBubbleEffectIndicator : public BubbleEffectIndicator {
public:
    static constexpr int kRayBufferSize = 50;

    explicit FireBallBubbleEffectIndicator(BubbleEffectRangeIndicatorController* controller);
    void RefreshData() override;

private:
    std::array<Engine::RaycastHit2D, kRayBufferSize> m_rayBuffer{};
    Engine::LayerMask m_bubbleLayerMask = 0;
    std::vector<Engine::Vector2Int> m_points;
};

}  // namespace Morvu::BubbleGameNS
