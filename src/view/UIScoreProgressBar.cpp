/*
 * Turns the board's score into a bar fill and puts star marks along that bar. SetScoreMilestone
 * must come first: it stores the scores with the top score at the end, and until then score
 * changes are ignored because there is no top to divide by. A score event only moves the target
 * share, and LateUpdate eases the drawn fill after it. A second component reads the fill amount
 * back from an image to keep another image at its end.
 */
#include "view/UIScoreProgressBar.h"

#include <algorithm>

#include "board/BubbleSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "view/HudSpace.h"
#include "view/UITopProgressBarStar.h"

namespace Morvu::BubbleGameNS {

void UIScoreProgressBar::Start() {
    m_nextPercentage = m_curPercentage = 0.0f;
    ShowFill(0.0f);
}

void UIScoreProgressBar::OnEnable() {
    if (m_scoreListener == 0)
        m_scoreListener = BubbleSystem::s_onScoreChangeEvent.Add([this](int32_t score) { OnScoreValueChange(score); });
}

void UIScoreProgressBar::OnDisable() {
    if (m_scoreListener != 0) BubbleSystem::s_onScoreChangeEvent.Remove(m_scoreListener);
    m_scoreListener = 0;
}

void UIScoreProgressBar::OnCloned(const Engine::CloneMap& map) {
    for (UITopProgressBarStar*& star : m_stars) star = map.Remap(star);
    m_fillImage = map.Remap(m_fillImage);
    // The clone starts unregistered, so its own OnEnable adds a listener and its OnDisable removes
    // no id but its own.
    m_scoreListener = 0;
}

void UIScoreProgressBar::ShowFill(float amount) {
    if (m_fillImage != nullptr) m_fillImage->setFillAmount(amount);
}

void UIScoreProgressBar::SetScoreMilestone(std::span<const int> scores) {
    m_scoreMilestones.assign(scores.begin(), scores.end());
    // Star scores 1000, 2000 and 3000 get a top of 3030, which puts the marks at about 0.33, 0.66
    // and 0.99 and keeps the last one just inside the bar.
    if (!scores.empty())
        m_scoreMilestones.push_back(Engine::Mathf::RoundToInt(static_cast<float>(scores.back()) * kTopScoreFactor));
    // A level without star scores, or whose scores are all 0, has no top to share out: the marks hide and
    // the fill stays empty rather than dividing by zero.
    const int top = TopScore();
    for (size_t i = 0; i < m_stars.size(); ++i) {
        UITopProgressBarStar* star = m_stars[i];
        if (star == nullptr) continue;
        // The stored list is one longer than `scores`, so the test uses `scores.size()`; otherwise
        // a spare mark would be placed at the top score.
        const bool hasScore = top > 0 && i < scores.size();
        star->gameObject()->SetActive(hasScore);
        if (!hasScore) continue;
        auto* rect = star->GetComponent<Engine::RectTransform>();
        if (rect == nullptr) continue;
        const float x = static_cast<float>(m_scoreMilestones[i]) / static_cast<float>(top);
        const Engine::Vector2 anchor{x, rect->anchorMax().y};
        // Equal anchors pin the mark to one point of the bar's width, so it keeps its share when
        // the bar is resized; its own height is left alone.
        rect->SetAnchors(anchor, anchor);
        rect->setAnchoredPosition({0.0f, rect->anchoredPosition().y});
    }
}

void UIScoreProgressBar::OnScoreValueChange(int score) {
    if (score == 0) return;
    const int top = TopScore();
    if (top <= 0) return;
    m_nextPercentage = Engine::Mathf::Clamp01(static_cast<float>(score) / static_cast<float>(top));
}

void UIScoreProgressBar::LateUpdate() {
    if (m_curPercentage == m_nextPercentage) return;
    // The step is a share of what is left, so the fill slows as it gets near: a frame of 0.1 s
    // closes 0.2 of the gap, and from 0 toward 1 it shows 0.2, then 0.36. The clamp lets a frame
    // of half a second or more land on the target rather than overshoot it.
    m_curPercentage += (m_nextPercentage - m_curPercentage) * Engine::Mathf::Clamp01(kFillEaseRate * Engine::Time::deltaTime());
    ShowFill(m_curPercentage);
}

void UIScoreProgressBar::ResetState() {
    m_nextPercentage = m_curPercentage = 0.0f;
    ShowFill(0.0f);
    m_scoreMilestones.clear();
    for (UITopProgressBarStar* star : m_stars)
        if (star != nullptr && star->m_starImage != nullptr) star->m_starImage->setSprite(m_starOffSprite);
}

Engine::Vector3 UIScoreProgressBar::GetStarPosition(int index) const {
    if (index < 0 || index >= StarMarkCount() || m_stars[static_cast<size_t>(index)] == nullptr)
        return HudSpace::WorldPosition(transform());
    return HudSpace::WorldPosition(m_stars[static_cast<size_t>(index)]->transform());
}

void UIScoreProgressBar::LightenStar(int starIndex, float inStarWidth) {
    if (starIndex < 0 || starIndex >= StarMarkCount()) return;
    UITopProgressBarStar* star = m_stars[static_cast<size_t>(starIndex)];
    if (star == nullptr || star->m_starImage == nullptr) return;
    // On an inactive object the mark just changes its picture, without starting the routine for
    // the shrink.
    if (!gameObject()->activeInHierarchy()) {
        star->m_starImage->setSprite(m_starOnSprite);
        return;
    }
    StartRoutine(LightenStarCo(star, inStarWidth));
}

Engine::Routine UIScoreProgressBar::LightenStarCo(UITopProgressBarStar* star, float inStarWidth) {
    Engine::Transform& image = star->m_starImage->transform();
    // A shrink still running from an earlier call would keep changing the scale, and the width
    // below has to be measured at scale 1.
    Engine::Tweens::Kill(&image);
    image.setLocalScale(Engine::Vector3::One());
    const Engine::Bounds bounds = HudSpace::WorldBounds(*star->m_starImage->GetComponent<Engine::RectTransform>());
    const float width = 2.0f * bounds.extents.x;
    // The extents are half the size. A mark 0.5 wide met by a star 1.5 wide starts at scale 3; if
    // either width is not positive it starts at its own size.
    const float scale = width > 0.0f && inStarWidth > 0.0f ? inStarWidth / width : 1.0f;
    image.setLocalScale({scale, scale, scale});
    Engine::Tweens::Scale(image, 1.0f, kStarScaleBackDuration).SetLink(*star->m_starImage);
    star->m_starImage->setSprite(m_starOnSprite);
    co_await Engine::NextFrame();
}

void UIProgressBarFillFollower::OnCloned(const Engine::CloneMap& map) {
    m_fillImage = map.Remap(m_fillImage);
    m_followImage = map.Remap(m_followImage);
}

void UIProgressBarFillFollower::LateUpdate() {
    if (m_fillImage == nullptr || m_followImage == nullptr) return;
    const float fill = m_fillImage->fillAmount();
    if (auto* rect = m_followImage->GetComponent<Engine::RectTransform>()) rect->SetAnchors({fill, 0.5f}, {fill, 0.5f});
    m_followImage->setEnabled(fill >= kShowFrom && fill <= kShowTo);
}

}  // namespace Morvu::BubbleGameNS
