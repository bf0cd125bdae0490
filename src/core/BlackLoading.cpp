/*
 * Drives a black image's alpha between 0 and 1 with tweens. Create leaves the cover inactive,
 * StartFadeIn activates it, and the end of StartFadeOut deactivates it again. m_isFading is raised
 * when a fade starts and dropped by its completion, so a caller can poll it.
 */
#include "core/BlackLoading.h"

#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {

BlackLoading* BlackLoading::Create(Engine::Transform* parent, int sortingOrder) {
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("BlackLoading", parent, "UI", sortingOrder);
    auto* cover = canvas->gameObject()->AddComponent<BlackLoading>();
    cover->m_canvas = canvas;
    cover->m_blackImage = Engine::UIBuilder::CreateImage("Black", &canvas->transform(), Engine::RectPlacement::Fill(),
                                                         Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    canvas->gameObject()->SetActive(false);
    return cover;
}

void BlackLoading::StartFadeIn() {
    gameObject()->SetActive(true);
    if (!m_blackImage) return;
    // A fade still running has to go first, or two tweens would write the same alpha.
    Engine::Tweens::Kill(m_blackImage);
    m_blackImage->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    m_isFading = true;
    // The callback holds a checked reference, since the cover may be gone when it runs.
    Engine::Ref<BlackLoading> self(this);
    Engine::Tweens::Fade(*m_blackImage, 1.0f, m_fadeInDuration).SetLink(*this).OnComplete([self] {
        if (self) self->m_isFading = false;
    });
}

void BlackLoading::StartFadeOut() {
    if (!gameObject()->activeSelf()) return;
    m_isFading = true;
    if (!m_blackImage) return;
    Engine::Tweens::Kill(m_blackImage);
    Engine::Ref<BlackLoading> self(this);
    Engine::Tweens::Fade(*m_blackImage, 0.0f, m_fadeOutDuration).SetLink(*this).OnComplete([self] {
        if (!self) return;
        self->m_isFading = false;
        self->gameObject()->SetActive(false);
    });
}

// Deactivation can cut a fade off before its completion callback; clearing here keeps IsFading
// from staying true.
void BlackLoading::OnDisable() { m_isFading = false; }

}  // namespace Morvu
