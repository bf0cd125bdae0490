#pragma once
// The button that offers extra shots for a rewarded video.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class Button;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// Slides in from the right with a light turning behind it, and out again; hidden until offered.
class AddBubbleWithVideoButton : public Engine::Component {
public:
    /// The button rests this far left of where it slides in from and out to.
    static constexpr float kSlideDistance = 200.0f;
    static constexpr float kSlideDuration = 0.25f;
    /// Seconds the light takes for one turn.
    static constexpr float kLightTurnDuration = 8.0f;

    void Show();
    /// Slides out (`force`: disappears at once).
    void Hide(bool force);
    bool m_isShow() const { return m_shown; }

    Engine::Button* m_button = nullptr;
    Engine::Transform* m_lightTransform = nullptr;
    Engine::RectTransform* m_rectTransform = nullptr;
    /// The rect's anchored position when the button was made: where it rests.
    Engine::Vector3 m_targetPos{};

protected:
    void Awake() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    bool m_shown = false;
};

}  // namespace Morvu::BubbleGameNS
