#pragma once
// The connector view of a timbo bubble.
#include <array>
#include <vector>

#include "board/ITimboView.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class OnBoardBubble;

/// The connectors a timbo bubble shows towards its neighbour cells, one part per neighbour direction; a part
/// can grow in or shrink away over a short animation.
class TimboView : public Engine::Component, public ITimboView {
public:
    /// When set, the board skips the timbo burst effect.
    static inline bool s_disableAllRenderers = false;
    /// Seconds a part takes to grow in or shrink away, and the scale it starts or ends at.
    static constexpr float kPartAnimationDuration = 0.3f;
    static constexpr float kPartHiddenScale = 0.3f;

    /// Links the view to its bubble and registers it with the timbo rules.
    void OnCreated(OnBoardBubble* bubble) override;
    /// Unregisters the view from the timbo rules.
    void OnRemove() override;
    /// Shows part `index` and grows it from 0.3 to full size.
    void StartOpenAnimation(int index) override;
    /// Shrinks part `index` from full size to 0.3 and then hides it.
    void StartCloseAnimation(int index) override;
    /// Advances the running part animations by `dt` seconds.
    void TickAnimation(float dt) override;

    OnBoardBubble* TimboBubble() const override { return m_onboardBubble; }
    int PartCount() const override { return static_cast<int>(m_parts.size()); }
    bool HasPart(int index) const override { return index >= 0 && index < PartCount() && m_parts[static_cast<size_t>(index)] != nullptr; }
    bool IsPartShown(int index) const override;
    void ShowPart(int index, bool shown) override;
    bool HasAnimation() const override { return m_hasAnimation; }

    OnBoardBubble* m_onboardBubble = nullptr;
    /// One connector per neighbour direction, in the hex grid's neighbour order.
    std::vector<Engine::Transform*> m_parts;
    /// A part animation is running.
    bool m_hasAnimation = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
    /// A view destroyed with its scene leaves the timbo rules as well.
    void OnDestroy() override { OnRemove(); }

private:
    struct PartAnimation {
        bool running = false;
        bool open = false;
        float elapsed = 0.0f;
    };
    void StartAnimation(int index, bool open);

    std::array<PartAnimation, 6> m_partAnimations{};
};

}  // namespace Morvu::BubbleGameNS
