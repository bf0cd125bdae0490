/*
 * Dresses a switch bubble from its definition: the colour picture takes the base sprite of the
 * bubble's colour, the shell one of two sprites chosen by the SwitchOff tag. Only the colour
 * picture is handed out for animation, so it is the one ResetState restores.
 */
#include "view/SwitchBubbleView.h"

#include "board/BubbleDefExtension.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

Engine::Transform* SwitchBubbleView::AnimatedPart() {
    return m_colorRenderer != nullptr ? &m_colorRenderer->transform() : nullptr;
}

void SwitchBubbleView::ResetState() {
    BubbleView::ResetState();
    if (m_colorRenderer == nullptr) return;
    // A tween still running could overwrite the full scale on its next step, so it is killed
    // first.
    Engine::Tweens::Kill(&m_colorRenderer->transform());
    m_colorRenderer->transform().setLocalScale({1, 1, 1});
}

void SwitchBubbleView::OnConstruct() {
    BubbleResource* resource = BubbleResource::Instance();
    if (m_colorRenderer != nullptr && resource != nullptr)
        m_colorRenderer->setSprite(resource->GetColorDesc(m_def->color).baseSprite);
    WebBubbleView::OnConstruct();
    if (m_shellRenderer != nullptr && resource != nullptr) {
        // A definition without the tag counts as switched on.
        const bool off = BubbleDefExtension::HasAnyTag(*m_def, BubbleTagDef::Tag::SwitchOff);
        m_shellRenderer->setSprite(off ? resource->m_switchSpriteOff : resource->m_switchSpriteOn);
    }
}

void SwitchBubbleView::OnCloned(const Engine::CloneMap& map) {
    WebBubbleView::OnCloned(map);
    m_colorRenderer = map.Remap(m_colorRenderer);
    m_shellRenderer = map.Remap(m_shellRenderer);
}

}  // namespace Morvu::BubbleGameNS
