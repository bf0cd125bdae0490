#pragma once
// The area rescued birds cross.
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Engine {
class RectTransform;
}

namespace Morvu::BubbleGameNS {

/// A rectangle whose width sets how far a bird flies across; paths are in the rectangle's local space.
class BirdFlyRange : public Engine::Component {
public:
    /// The first leg of a flight: this far sideways and up from the sink point.
    static constexpr float kFirstLegSide = 3.0f;
    static constexpr float kFirstLegRise = 2.5f;
    /// The second leg rises this much while it crosses the range's whole width.
    static constexpr float kSecondLegRise = 3.0f;

    struct Path {
        bool faceRight = false;
        std::vector<Engine::Vector3> points;
    };

    /// Takes the rectangle's world bounds back into its local space.
    void SetupPath();
    /// The flight from `startPos`: towards the far side, so a bird left of the origin flies (and faces) right.
    Path GeneratePath(Engine::Vector3 startPos) const;

    /// The rectangle; the object's own one when null.
    Engine::RectTransform* m_rectTransform = nullptr;
    Engine::Bounds m_maxLocalBounds;
};

}  // namespace Morvu::BubbleGameNS
