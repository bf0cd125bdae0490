#pragma once
// A panel slide component whose in-animation only raises its animating flag.
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class RectTransform;
}

namespace Morvu {

class UIPanelAnimation : public Engine::Component {
public:
    enum class AnimationType : int { None = 0, LeftToRight = 1, RightToLeft = 2 };

    Engine::Ref<Engine::RectTransform> m_ctrlTransform;
    AnimationType m_inAnimationType = AnimationType::None;
    AnimationType m_outAnimationType = AnimationType::None;
    bool m_isAnimating = false;

    /// Raises `m_isAnimating`; the routine ends a frame later and leaves the flag raised.
    void StartInAnimation();

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine InAnimationCo();
};

}  // namespace Morvu
