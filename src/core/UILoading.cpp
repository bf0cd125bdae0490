/*
 * Shows and hides a loading overlay that lives as a singleton. Create builds the canvas first and
 * adds the component last; Awake then finds the canvas and hides it. Show and Hide switch canvas
 * and optional camera together, with the state field making repeated calls harmless.
 */
#include "core/UILoading.h"

#include "core/ScreenOverlay.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Morvu {

UILoading* UILoading::Create(Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create("UILoading", parent);
    ScreenOverlay::Create("UILoadingCanvas", &object->transform(), kSortingOrder, "Loading...",
                          ScreenOverlay::kOpaqueBackdropColor);
    // When it wakes, the component takes the canvas below it and hides it.
    return object->AddComponent<UILoading>();
}

void UILoading::Awake() {
    Singleton<UILoading>::Awake();
    // A duplicate stops here, since Instance() is still the first overlay.
    if (Instance() != this) return;
    if (!m_canvas) m_canvas = gameObject()->GetComponentInChildren<Engine::Canvas>(true);
    if (m_canvas) m_canvasGroup = m_canvas->gameObject()->GetComponent<Engine::CanvasGroup>();
    m_state = State::Close;
    if (m_canvas) m_canvas->gameObject()->SetActive(false);
    if (m_camera) m_camera->SetActive(false);
}

void UILoading::Show() {
    if (m_state == State::Open) return;
    m_state = State::Open;
    if (m_camera) m_camera->SetActive(true);
    if (m_canvas) m_canvas->gameObject()->SetActive(true);
    if (m_canvasGroup) {
        // Hide can stop a fade halfway, so each opening starts again from the same alpha.
        m_canvasGroup->setAlpha(kShowStartAlpha);
        // Unscaled time lets the fade run while the game's time scale is zero.
        Engine::Tweens::Fade(*m_canvasGroup, 1.0f, kShowFadeSeconds).SetUnscaled().SetLink(*this);
    }
}

void UILoading::Hide(bool) {
    if (m_state == State::Close) return;
    m_state = State::Close;
    // Ends a fade still in progress before the canvas goes off.
    if (m_canvasGroup) Engine::Tweens::Kill(m_canvasGroup);
    if (m_canvas) m_canvas->gameObject()->SetActive(false);
    if (m_camera) m_camera->SetActive(false);
}

bool UILoading::IsShow() const { return m_canvas && m_canvas->gameObject()->activeSelf(); }

}  // namespace Morvu
