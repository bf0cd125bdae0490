#pragma once
// The blocking view shown while a purchase or restore runs: it fades in and out on unscaled time.
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace Morvu {

class IapLoadingView : public Engine::Component {
public:
    static constexpr float kShowSeconds = 0.15f;
    static constexpr float kHideSeconds = 0.2f;
    static constexpr int kSortingOrder = 900;

    /// An inactive view, fully faded out, over the whole screen.
    static IapLoadingView* Create(Engine::Transform* parent);

    bool IsShowing() const { return m_isShowing; }
    bool IsHiding() const { return m_isHiding; }
    /// Nothing when the view is already up.
    void Show();
    /// Nothing when the view is down or already hiding.
    void Hide();

    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
    bool m_isShowing = false;
    bool m_isHiding = false;

private:
    Engine::Routine ShowCo();
    Engine::Routine HideCo();
};

}  // namespace Morvu
