#pragma once
// Keeps a top bar below the unsafe top band by moving it, or its top edge, down to the safe line.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class RectTransform;
}

namespace Morvu {

/// Works on a rectangle under a canvas drawn by a camera.
class SafeArea_TopPadding : public Engine::Component {
public:
    /// Move the whole rectangle instead of only its top edge.
    bool m_keepHeight = false;

    /// Brings the rectangle's top edge onto the safe top line of its canvas's camera.
    void UpdatePadding();

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Ref<Engine::RectTransform> m_rectTransform;
    Engine::Vector3 m_corners[4]{};
};

}  // namespace Morvu
