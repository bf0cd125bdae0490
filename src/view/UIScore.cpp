/*
 * Passes score changes from the board's static event to the number animation on the same object,
 * from enable to disable.
 */
#include "view/UIScore.h"

#include "board/BubbleSystem.h"
#include "view/UINumberAnimation.h"

namespace Morvu::BubbleGameNS {

void UIScore::OnEnable() {
    m_animation = GetComponent<UINumberAnimation>();
    if (m_animation != nullptr) m_animation->UpdateText(0);
    // An id of 0 means not registered, so a repeated enable adds no second listener.
    if (m_scoreListener == 0)
        m_scoreListener = BubbleSystem::s_onScoreChangeEvent.Add([this](int32_t score) { OnScoreChange(score); });
}

void UIScore::OnDisable() {
    if (m_scoreListener != 0) BubbleSystem::s_onScoreChangeEvent.Remove(m_scoreListener);
    m_scoreListener = 0;
}

void UIScore::OnScoreChange(int value) {
    if (m_animation != nullptr) m_animation->SetValue(value, value == 0);
}

}  // namespace Morvu::BubbleGameNS
