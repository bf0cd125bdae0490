#pragma once
// The view of one bubble.
#include <memory>

#include "board/BubbleDef.h"
#include "board/BubbleKind.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// Draws one bubble definition, on the board, in the turret or in flight; one class per bubble type. A view
/// decides nothing: it turns its definition into sprites and is rebuilt whenever the rules change the
/// definition in place. It links to a board record without owning it.
class BubbleView : public Engine::Component {
public:
    /// Uniform scale of every view.
    static inline float kScale = 1.0f;

    BubbleView() = default;
    /// A copy for a new instance of a template: the look's settings, no definition and no link.
    BubbleView(const BubbleView& other);
    ~BubbleView() override;

    /// The bubble type this view class draws; a bare view (this class itself) stands for `m_bareKind`.
    virtual BubbleKind::Type m_bubbleKind() const { return m_bareKind; }

    /// Rebuilds the view for `def`, or without one from the definition it holds (an empty one when it holds
    /// none). The definition's type is stamped from the view; a definition the view did not hold before is
    /// normalised by its builder.
    void Construct(BubbleDef* def = nullptr);
    void AttachToOnBoardBubble(OnBoardBubble* bubble) { m_onBoardBubble = bubble; }
    /// Unlinks the board record; called before the view is pooled.
    virtual void ResetState();
    /// A hint for a `ResetState` a step or two from now, once the view's first lines are in the cache: a class
    /// whose reset reads fields of its own fetches them.
    virtual void PrefetchResetState() const {}
    /// The part of the view the rules turn, scale or tween when a bubble changes state (a laser's turret, a
    /// colour bubble's base, a switch bubble's colour picture, a wheel's body, a modified bubble's main picture,
    /// a black hole's picture); null for a view without one.
    virtual Engine::Transform* AnimatedPart() { return nullptr; }

    /// The definition drawn: the board record's once the view shows a board bubble, not owned then.
    BubbleDef* m_def = nullptr;
    OnBoardBubble* m_onBoardBubble = nullptr;
    Engine::Transform* m_transform = nullptr;
    /// Sorting order of the blocker overlay; 0 or less means 16.
    int m_blockerViewOrder = 0;
    int m_cuttleFishInkViewOrder = 11;
    /// The type a bare view stands for: a board without pictures links its records to bare views.
    BubbleKind::Type m_bareKind = BubbleKind::Type::None;

protected:
    virtual void OnConstruct() {}
    virtual void OnConstructCompleted() {}
    void OnCloned(const Engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    /// The definition the view made for itself when constructed without one.
    std::unique_ptr<BubbleDef> m_ownedDef;
};

}  // namespace Morvu::BubbleGameNS
