#pragma once
// Keeps an object's scale equal to the size of a UI rectangle.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Morvu {

/// The target follows the rectangle's width and height as its x and y scale.
class MatchTransformScale : public Engine::Component {
public:
    Engine::Transform* m_targetTransform = nullptr;

    /// Sets the target's local scale to (rectangle width, rectangle height, 1).
    void UpdateScale();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Ref<Engine::RectTransform> m_rectTransform;
    /// The rectangle size the target was last scaled to.
    Engine::Vector2 m_appliedSize{};
};

}  // namespace Morvu
