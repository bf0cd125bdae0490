#pragma once
// The connector view of a timbo bubble.
#include <vector>

#include "board/ITimboView.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The connectors a timbo bubble shows towards its neighbour cells, one part per neighbour direction; a part
/// grows in when the cell gains a bubble and shrinks away when it empties.
class TimboView : public Engine::Component, public ITimboView {
public:
    /// One queued part animation.
    struct AnimationContext {
        bool isOpen = false;
        /// Seconds elapsed.
        float time = 0.0f;
        /// The part animated.
        int index = 0;
        float duration = 0.3f;
    };

    /// When set, the board skips the timbo burst effect.
    static inline bool s_disableAllRenderers = false;
    /// The scale a part grows from and shrinks to.
    static constexpr float kPartHiddenScale = 0.3f;

    /// Links the view to its bubble and registers it with the timbo rules.
    void OnCreated(OnBoardBubble* bubble) override;
    /// Unregisters the view from the timbo rules.
    void OnRemove() override;
    /// Grows part `index` from 0.3 to full size; nothing while it is already opening, and a close running on
    /// it is dropped, so the part starts over as an opening.
    void StartOpenAnimation(int index) override;
    /// Shrinks part `index` from full size to 0.3 and hides it; the mirror of StartOpenAnimation.
    void StartCloseAnimation(int index) override;
    /// Advances the queued animations by `dt` seconds, dropping the finished ones.
    void TickAnimation(float dt) override;

    OnBoardBubble* TimboBubble() const override { return m_onboardBubble; }
    int PartCount() const override { return static_cast<int>(m_parts.size()); }
    bool HasPart(int index) const override { return index >= 0 && index < PartCount() && m_parts[static_cast<size_t>(index)] != nullptr; }
    bool IsPartShown(int index) const override;
    /// Shows or hides a part at once; an animation queued for it is dropped.
    void ShowPart(int index, bool shown) override;
    bool HasAnimation() const override { return m_hasAnimation; }

    OnBoardBubble* m_onboardBubble = nullptr;
    /// One connector per neighbour direction, in the hex grid's neighbour order.
    std::vector<Engine::Transform*> m_parts;
    std::vector<AnimationContext> m_animationContext;
    /// True while any animation is queued.
    bool m_hasAnimation = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// A view destroyed with its scene leaves the timbo rules as well.
    void OnDestroy() override { OnRemove(); }

private:
    void StartAnimation(int index, bool open);
};

}  // namespace Morvu::BubbleGameNS
