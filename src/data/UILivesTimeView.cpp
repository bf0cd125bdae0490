/*
 * UpdateTime tests the states in order of rank: unlimited for ever, then full, then a running
 * time. m_isUnlimited, m_isFull and m_time remember what is on display, so a call without a change
 * leaves the text alone.
 */
#include "data/UILivesTimeView.h"

#include <cmath>
#include <cstdio>

#include "data/LivesSystem.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Morvu {

void UILivesTimeView::OnCloned(const Engine::CloneMap& map) {
    m_nextRecoverTimeLabel = map.Remap(m_nextRecoverTimeLabel);
    m_unlimtedLivesGameObject = map.Remap(m_unlimtedLivesGameObject);
    m_dropTargetTransform = map.Remap(m_dropTargetTransform);
}

std::string UILivesTimeView::FormatSpan(float seconds) {
    constexpr double kSecondsPerDay = 86400.0;
    const double span = seconds;
    // Days are rounded, not cut. In the default rounding mode halves go to the even number, so
    // 216000 s, which is 2.5 days, gives "2Day".
    if (span >= kSecondsPerDay)
        return std::to_string(static_cast<long long>(std::nearbyint(span / kSecondsPerDay))) + "Day";
    // Below a day the fraction is dropped: 3725.9 s becomes 3725 and then "01:02:05".
    const auto whole = static_cast<long long>(std::floor(span));
    char text[32];
    if (span >= 3600.0) std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

void UILivesTimeView::UpdateTime() {
    LivesSystem* lives = LivesSystem::Instance();
    if (!lives) return;
    Engine::Text* label = m_nextRecoverTimeLabel.get();
    Engine::GameObject* sign = m_unlimtedLivesGameObject.get();
    if (lives->m_unlimitedLivesForever) {
        if (m_isUnlimited) return;
        m_isUnlimited = true;
        // Only the component is disabled; its text and the cached values stay, so they still match
        // when the label returns.
        if (label) label->setEnabled(false);
        if (sign) sign->SetActive(true);
        return;
    }
    // Leaving the for-ever state: the sign goes, and a later return to it shows the sign again.
    m_isUnlimited = false;
    if (sign) sign->SetActive(false);
    if (label) label->setEnabled(true);

    if (lives->m_unlimitedTime <= 0.0f && lives->GetLivesCount() >= LivesSystem::kLivesFullCount) {
        if (m_isFull) return;
        m_isFull = true;
        // No running time rounds up from above 0 to -1, so the next countdown replaces the full
        // text.
        m_time = -1;
        if (label) label->setText(kFullText);
        return;
    }
    const float t = lives->m_unlimitedTime > 0.0f ? lives->m_unlimitedTime : lives->m_nextLivesRecoveryTime;
    const int shown = static_cast<int>(std::ceil(t));
    // One rewrite per second: as t falls from 60.02 to 59.98, the rounded-up value goes from 61 to
    // 60 and the text from "01:00" to "00:59".
    if (shown == m_time) return;
    m_time = shown;
    m_isFull = false;
    if (label) label->setText(FormatSpan(t));
}

}  // namespace Morvu
