#pragma once
// Keeps a top bar at least a minimum padding, and at least the unsafe top band, below the top of its anchors.
#include "engine/kernel/Component.h"

namespace Engine {
class RectTransform;
}

namespace Morvu {

class SafeArea_TopPadding2 : public Engine::Component {
public:
    /// The least top padding, in canvas units.
    float m_minPadding = 0.0f;

    /// Puts the top edge of `targetTransform` the unsafe band's share of its root canvas's height below the
    /// top of its anchors, and never less than `minPadding` below it.
    static void AddTopPadding(Engine::RectTransform& targetTransform, float minPadding);

protected:
    void Start() override;
};

}  // namespace Morvu
