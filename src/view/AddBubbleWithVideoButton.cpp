/*
 * Shows and hides the button by sliding its rect between the resting place and a point 200 units
 * to the right, with m_shown as the one record of which way it last went. Awake reads the resting
 * place, so it must run before the first slide moves the rect; Show and Hide both work from that
 * stored point.
 */
#include "view/AddBubbleWithVideoButton.h"

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Morvu::BubbleGameNS {

void AddBubbleWithVideoButton::Awake() {
    if (m_rectTransform == nullptr) m_rectTransform = GetComponent<Engine::RectTransform>();
    if (m_button == nullptr) m_button = GetComponent<Engine::Button>();
    if (m_rectTransform != nullptr) {
        const Engine::Vector2 rest = m_rectTransform->anchoredPosition();
        m_targetPos = {rest.x, rest.y, 0.0f};
    }
}

void AddBubbleWithVideoButton::OnCloned(const Engine::CloneMap& map) {
    m_button = map.Remap(m_button);
    m_lightTransform = map.Remap(m_lightTransform);
    m_rectTransform = map.Remap(m_rectTransform);
    // The copy starts as hidden; a copied true would make its first Show return at once.
    m_shown = false;
}

void AddBubbleWithVideoButton::Show() {
    if (m_shown) return;
    if (m_button != nullptr) m_button->setInteractable(true);
    m_shown = true;
    if (m_rectTransform != nullptr) Engine::Tweens::Kill(m_rectTransform);
    gameObject()->SetActive(true);
    if (m_lightTransform != nullptr) {
        Engine::Tweens::Kill(m_lightTransform);
        m_lightTransform->setLocalRotationZ(0.0f);
        Engine::Tweens::LocalRotateZ(*m_lightTransform, -360.0f, kLightTurnDuration, Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1)
            .SetLink(*this);
    }
    if (m_rectTransform != nullptr) {
        const Engine::Vector2 rest{m_targetPos.x, m_targetPos.y};
        m_rectTransform->setAnchoredPosition(rest + Engine::Vector2{kSlideDistance, 0.0f});
        Engine::Tweens::AnchorPos(*m_rectTransform, rest, kSlideDuration).SetLink(*this);
    }
}

void AddBubbleWithVideoButton::Hide(bool force) {
    // A repeated Hide lands here even while the slide out still runs, since m_shown is already
    // false, and switches the object off at once.
    if (!m_shown) {
        if (gameObject()->activeSelf()) gameObject()->SetActive(false);
        return;
    }
    m_shown = false;
    if (force || m_rectTransform == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    if (m_button != nullptr) m_button->setInteractable(false);
    Engine::Tweens::Kill(m_rectTransform);
    const Engine::Vector2 away{m_targetPos.x + kSlideDistance, m_targetPos.y};
    Engine::Tweens::AnchorPos(*m_rectTransform, away, kSlideDuration)
        .SetLink(*this)
        .OnComplete([this] {
            // Show may have run since this slide began, and then the button must stay active.
            if (!m_shown) gameObject()->SetActive(false);
        });
}

}  // namespace Morvu::BubbleGameNS
