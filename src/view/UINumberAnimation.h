#pragma once
// A label that counts from one value to another.
#include <cstdint>
#include <string>

#include "engine/kernel/Component.h"

namespace Engine {
class Text;
}

namespace Morvu::BubbleGameNS {

/// Counts its label toward the value it was last given over `m_changeDuration` seconds of game time. A new
/// value while it counts starts again from the value of the last completed count, not from the one shown.
class UINumberAnimation : public Engine::Component {
public:
    /// Sets the value to reach; `instat` shows it at once (as does a value equal to the current start).
    void SetValue(int value, bool instat);
    /// No count is running.
    bool IsTargetValueReach() const { return m_startValue == m_targetValue; }
    /// Writes `value` into the label with thousands separators.
    void UpdateText(int value);
    /// `value` with thousands separators and no decimals: 1234567 is "1,234,567".
    static std::string FormatNumber(int64_t value);

    Engine::Text* m_label = nullptr;
    float m_targetValue = 0.0f;
    float m_startValue = 0.0f;
    float m_changeDuration = 0.5f;
    float m_animationStarTime = 0.0f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu::BubbleGameNS
