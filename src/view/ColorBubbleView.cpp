/*
 * Dresses a colour bubble from its definition: base sprite, pigment dot, elf and overlays are set
 * again at every OnConstruct, so a reused view takes on the look of its new bubble. ResetState
 * puts the animated base back to rest, and OnCloned ties a copy to its own parts.
 */
#include "view/ColorBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

void ColorBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_baseTransform == nullptr) return;
    // Must come before the scale check: a tween still running would go on changing the scale after
    // it was put right.
    Engine::Tweens::Kill(m_baseTransform);
    // Most come back at full size: those are left as they are, untouched.
    if (m_baseTransform->localScale() != Engine::Vector3{1, 1, 1}) m_baseTransform->setLocalScale({1, 1, 1});
}

void ColorBubbleView::PrefetchResetState() const {
    // The base's link lies past the fields every view has.
    Engine::PrefetchLines(&m_baseTransform, sizeof(m_baseTransform));
}

void ColorBubbleView::OnConstruct() {
    using Tag = BubbleTagDef::Tag;
    BubbleResource* resource = BubbleResource::Instance();
    if (m_baseRenderer != nullptr) {
        // Cleared first, so without a resource the base shows no sprite rather than an earlier
        // colour's.
        m_baseRenderer->setSprite(nullptr);
        if (resource != nullptr) m_baseRenderer->setSprite(resource->GetColorDesc(m_def->color).baseSprite);
    }
    Engine::Transform& root = transform();
    // Pigment 0 means none: the dot is told not to show and no sprite is looked up for it.
    const bool pigmented = m_def->extraPigment != 0;
    Engine::SpriteRenderer* pigment = m_pigmentRenderer.Show(root, pigmented);
    if (pigmented && pigment != nullptr && resource != nullptr)
        pigment->setSprite(resource->GetExtraPigmentSprite(m_def->extraPigment));
    m_attachedSpiritObject.Show(root, BubbleDefExtension::HasAnyTag(*m_def, Tag::AttachedFireElf));
    ShowOverlayWhenTagged(m_cloudedRenderer, root, *m_def, Tag::Clouded);
    WebBubbleView::OnConstruct();
    ShowOverlayWhenTagged(m_chameleonRenderer, root, *m_def, Tag::Chameleon);
}

void ColorBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    m_baseTransform = map.Remap(m_baseTransform);
    m_baseRenderer = map.Remap(m_baseRenderer);
    m_pigmentRenderer.Remap(map);
    m_attachedSpiritObject.Remap(map);
    m_cloudedRenderer.Remap(map);
    m_chameleonRenderer.Remap(map);
}

}  // namespace Morvu::BubbleGameNS
