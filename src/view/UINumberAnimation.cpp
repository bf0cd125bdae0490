/*
 * Counts a label's number from a start value to a target in a straight line over game time.
 * SetValue records the target and the moment it was given, and LateUpdate redraws the rounded
 * value until the duration is used up. Start and target being equal is the one sign that no count
 * runs, so finishing a count means moving the start onto the target.
 */
#include "view/UINumberAnimation.h"

#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Morvu::BubbleGameNS {

void UINumberAnimation::Awake() {
    if (m_label == nullptr) m_label = GetComponent<Engine::Text>();
}

void UINumberAnimation::Start() {
    m_targetValue = m_startValue = 0.0f;
    UpdateText(0);
}

void UINumberAnimation::OnCloned(const Engine::CloneMap& map) { m_label = map.Remap(m_label); }

void UINumberAnimation::SetValue(int value, bool instat) {
    m_targetValue = static_cast<float>(value);
    m_animationStarTime = Engine::Time::time();
    if (instat || m_targetValue == m_startValue) {
        m_startValue = m_targetValue;
        UpdateText(value);
    }
}

void UINumberAnimation::LateUpdate() {
    if (m_startValue == m_targetValue) return;
    // A duration of zero or less goes straight to the end value instead of dividing by it.
    const float t = m_changeDuration > 0.0f
                        ? Engine::Mathf::Clamp01((Engine::Time::time() - m_animationStarTime) / m_changeDuration)
                        : 1.0f;
    UpdateText(Engine::Mathf::RoundToInt(m_startValue + (m_targetValue - m_startValue) * t));
    if (t >= 1.0f) m_startValue = m_targetValue;
}

void UINumberAnimation::UpdateText(int value) {
    if (m_label != nullptr) m_label->setText(FormatNumber(value));
}

std::string UINumberAnimation::FormatNumber(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 a comma goes in with 6 and with 3 digits left; `i > 0` keeps 123 from
        // becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

}  // namespace Morvu::BubbleGameNS
