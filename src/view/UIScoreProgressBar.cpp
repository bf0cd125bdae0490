#include "view/UIScoreProgressBar.h"

#include "engine/kernel/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "view/UITopProgressBarStar.h"

namespace Morvu::BubbleGameNS {

Engine::Vector3 UIScoreProgressBar::GetStarPosition(int index) const {
    if (index < 0 || index >= StarMarkCount() || m_stars[static_cast<size_t>(index)] == nullptr)
        return transform().position();
    return m_stars[static_cast<size_t>(index)]->transform().position();
}

void UIScoreProgressBar::OnCloned(const Engine::CloneMap& map) {
    for (UITopProgressBarStar*& star : m_stars) star = map.Remap(star);
}

void UIScoreProgressBar::LightenStar(int starIndex, float) {
    if (starIndex < 0 || starIndex >= StarMarkCount()) return;
    UITopProgressBarStar* star = m_stars[static_cast<size_t>(starIndex)];
    if (star != nullptr && star->m_starImage != nullptr) star->m_starImage->setSprite(m_starOnSprite);
}

}  // namespace Morvu::BubbleGameNS
