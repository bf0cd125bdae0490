/*
 * Shows a goal's icon, count and fill, and moves the shown values toward the real ones over time.
 * SetupTarget binds a goal and shows it at once; later changes come in through OnTargetChanged or
 * UpdateTarget, which either write the count directly or start an animation. Tick advances the
 * animation, and UpdateView writes the label and sets the share the fill then eases to. A shown
 * count of -1 means that none has been written yet.
 */
#include "view/GameTargetView.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/BubbleGameTarget.h"

namespace Morvu::BubbleGameNS {

// The goal itself is not remapped; SetupTarget supplies it.
void GameTargetView::OnCloned(const Engine::CloneMap& map) {
    m_targetImage = map.Remap(m_targetImage);
    m_label = map.Remap(m_label);
    m_dropPointTr = map.Remap(m_dropPointTr);
    m_fillImage = map.Remap(m_fillImage);
}

void GameTargetView::SetupTarget(BubbleGame::BubbleGameTarget* gameTarget) {
    m_gameTarget = gameTarget;
    m_isSetup = true;
    if (m_targetImage != nullptr) {
        // A goal without an icon shows no empty square in its place.
        m_targetImage->setSprite(gameTarget != nullptr && gameTarget->m_targetDef != nullptr ? gameTarget->m_targetDef->icon
                                                                                            : nullptr);
        m_targetImage->setEnabled(m_targetImage->sprite() != nullptr);
    }
    m_canFillProgressImage = m_fillImage != nullptr;
    m_targetFillProgressImageValue = m_currentFillProgressImageValue = 0.0f;
    if (m_fillImage != nullptr) m_fillImage->setFillAmount(0.0f);
    // Goals of this type keep the fill at zero, because both UpdateView and Tick check the flag.
    if (gameTarget != nullptr && gameTarget->m_targetType == BubbleGameTargetType::ClearBubble)
        m_canFillProgressImage = false;
    UpdateTarget(true);
}

void GameTargetView::UpdateTarget(bool instant) {
    if (m_gameTarget == nullptr) return;
    const int32_t count = m_gameTarget->GetTargetCurrentCount();
    m_targetCurrentTextCount = count;
    if (m_currentTextCount == static_cast<float>(count)) return;
    if (m_currentTextCount == -1.0f || instant) {
        m_currentTextCount = static_cast<float>(count);
        UpdateView(count);
        return;
    }
    // The speed grows with the distance, so the time stays the same: from 3 to 8 it is 5 * 6 = 30
    // counts per second, done in 1/6 s.
    m_textAnimationSpeed = std::abs(count - Engine::Mathf::RoundToInt(m_currentTextCount)) * kCountChangesPerSecond;
    m_isTextAnimating = true;
}

void GameTargetView::OnTargetChanged(bool gameIsStarted) {
    if (m_gameTarget == nullptr) return;
    if (m_gameTarget->m_targetType != BubbleGameTargetType::Collect) {
        UpdateTarget(!gameIsStarted);
        return;
    }
    // A collected gem counts when it reaches the widget; only a change before the start shows at once.
    if (!gameIsStarted) UpdateTarget(true);
}

void GameTargetView::TickTextAnimation(float deltaTime) {
    const int before = Engine::Mathf::RoundToInt(m_currentTextCount);
    m_currentTextCount = Engine::Mathf::MoveTowards(m_currentTextCount, static_cast<float>(m_targetCurrentTextCount),
                                                    static_cast<float>(m_textAnimationSpeed) * deltaTime);
    // MoveTowards stops exactly on its target, so this exact comparison ends the animation.
    m_isTextAnimating = m_currentTextCount != static_cast<float>(m_targetCurrentTextCount);
    const int now = Engine::Mathf::RoundToInt(m_currentTextCount);
    // The label is rewritten just when the rounded number changes, not on each tick.
    if (now != before) UpdateView(now);
}

void GameTargetView::Tick(float deltaTime) {
    if (!m_isSetup) return;
    if (m_isTextAnimating) TickTextAnimation(deltaTime);
    // At 0.5 per second an empty bar needs 2 s to fill completely.
    if (m_canFillProgressImage && m_currentFillProgressImageValue != m_targetFillProgressImageValue) {
        m_currentFillProgressImageValue = Engine::Mathf::MoveTowards(
            m_currentFillProgressImageValue, m_targetFillProgressImageValue, kFillSpeed * deltaTime);
        if (m_fillImage != nullptr) m_fillImage->setFillAmount(m_currentFillProgressImageValue);
    }
}

void GameTargetView::UpdateView(int count) {
    if (m_gameTarget == nullptr) return;
    // This type shows the bare count, with no target beside it and no change to the fill.
    if (m_gameTarget->m_targetType == BubbleGameTargetType::ClearAllColorBubble) {
        if (m_label != nullptr) m_label->setText(std::to_string(count));
        return;
    }
    const int32_t target = m_gameTarget->m_targetCount;
    if (m_label != nullptr) m_label->setText(std::to_string(count) + "/" + std::to_string(target));
    // 3 of 12 gives 0.25, a count above the target stays at 1, and a target of zero gives 0
    // instead of a division by zero.
    if (m_canFillProgressImage)
        m_targetFillProgressImageValue =
            target > 0 ? Engine::Mathf::Clamp01(static_cast<float>(count) / static_cast<float>(target)) : 0.0f;
}

void GameTargetView::ResetState() {
    m_gameTarget = nullptr;
    // Back to the marker value, so the next goal's count is written at once instead of counting up
    // from the old one.
    m_currentTextCount = -1.0f;
    m_targetCurrentTextCount = -1;
    m_isTextAnimating = false;
    m_isSetup = false;
}

}  // namespace Morvu::BubbleGameNS
