/*
 * Builds an overlay that starts inactive and transparent, then fades it in and out through two
 * routines. The object's active flag tells whether the view is up, while the showing and hiding
 * flags cover the fades and are what callers wait on. A hide requested during the fade-in waits
 * for it to end, so the two do not pull at the alpha together.
 */
#include "data/IapLoadingView.h"

#include "core/ScreenOverlay.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Morvu {

IapLoadingView* IapLoadingView::Create(Engine::Transform* parent) {
    ScreenOverlay overlay = ScreenOverlay::Create("IapLoadingView", parent, kSortingOrder, "Connecting to the store...");
    auto* view = overlay.root->AddComponent<IapLoadingView>();
    view->m_canvasGroup = overlay.group;
    overlay.group->setAlpha(0.0f);
    overlay.root->SetActive(false);
    return view;
}

void IapLoadingView::Show() {
    // A view that is fading out is still active, so a call made then is ignored and the view goes
    // on to hide.
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    StartRoutine(ShowCo());
}

void IapLoadingView::Hide() {
    if (!gameObject()->activeSelf() || m_isHiding) return;
    StartRoutine(HideCo());
}

Engine::Routine IapLoadingView::ShowCo() {
    m_isShowing = true;
    co_await Engine::NextFrame();
    if (Engine::CanvasGroup* group = m_canvasGroup.get())
        co_await Engine::Tweens::Fade(*group, 1.0f, kShowSeconds).SetUnscaled().WaitForCompletion();
    m_isShowing = false;
}

Engine::Routine IapLoadingView::HideCo() {
    m_isHiding = true;
    co_await Engine::NextFrame();
    co_await Engine::WaitWhile([this] { return m_isShowing; });
    if (Engine::CanvasGroup* group = m_canvasGroup.get())
        co_await Engine::Tweens::Fade(*group, 0.0f, kHideSeconds).SetUnscaled().WaitForCompletion();
    // Cleared before the object goes inactive, which stops this routine.
    m_isHiding = false;
    gameObject()->SetActive(false);
}

}  // namespace Morvu
