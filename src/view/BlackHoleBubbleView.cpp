/*
 * Picks a black hole's picture and swirl from m_def at construction, and undoes picture animation
 * on reset. AnimatedPart hands out the renderer's transform, the same one ResetState stops and
 * rescales.
 */
#include "view/BlackHoleBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

Engine::Transform* BlackHoleBubbleView::AnimatedPart() {
    return m_renderer != nullptr ? &m_renderer->transform() : nullptr;
}

void BlackHoleBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_renderer == nullptr) return;
    // The running tween has to end before the scale is restored, or it would shrink the picture
    // again on its next step.
    Engine::Tweens::Kill(&m_renderer->transform());
    m_renderer->transform().setLocalScale({1, 1, 1});
}

void BlackHoleBubbleView::OnConstruct() {
    BubbleResource* resource = BubbleResource::Instance();
    bool swirl = true;
    std::shared_ptr<Engine::Sprite> sprite;
    // Only a self-switching hole reads blackHoleCloseState; any other keeps its swirl whatever
    // that flag says.
    if (BubbleDefExtension::HasAnyTag(*m_def, BubbleTagDef::Tag::AutoSwitchAbsorbState)) {
        swirl = !m_def->blackHoleCloseState;
        if (resource != nullptr) sprite = swirl ? resource->m_blackHoleOnSprite : resource->m_blackHoleOffSprite;
    } else if (resource != nullptr) {
        sprite = resource->m_blackHoleSprite;
    }
    if (m_renderer != nullptr) m_renderer->setSprite(std::move(sprite));
    if (m_onParticle != nullptr) m_onParticle->gameObject()->SetActive(swirl);
}

void BlackHoleBubbleView::OnCloned(const Engine::CloneMap& map) {
    BubbleView::OnCloned(map);
    m_renderer = map.Remap(m_renderer);
    m_onParticle = map.Remap(m_onParticle);
}

}  // namespace Morvu::BubbleGameNS
