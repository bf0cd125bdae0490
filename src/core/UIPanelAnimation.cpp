/*
 * StartInAnimation hands over to a routine that raises the animating flag, waits one frame and
 * ends without touching the rectangle.
 */
#include "core/UIPanelAnimation.h"

#include "engine/ui/RectTransform.h"

namespace Morvu {

void UIPanelAnimation::StartInAnimation() { StartRoutine(InAnimationCo()); }

void UIPanelAnimation::OnCloned(const Engine::CloneMap& map) { m_ctrlTransform = map.Remap(m_ctrlTransform); }

Engine::Routine UIPanelAnimation::InAnimationCo() {
    m_isAnimating = true;
    co_await Engine::NextFrame();
}

}  // namespace Morvu
