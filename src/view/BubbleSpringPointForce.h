#pragma once
// Wobble impulses on the bubbles around a point.
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

/// Pushes the wobble springs of the board bubbles around a world position: a shot's impact, a burst, a black
/// hole's pull. The impulses' shape comes with the board's wobble presentation; until then they move nothing.
class BubbleSpringPointForce : public Engine::Component {
public:
    virtual void AddDirectionalForce(Engine::Vector3 position, Engine::Vector2 direction) {}
    virtual void AddCircleForce(Engine::Vector3 position, float strength) {}
    virtual void AddAbsortForce(Engine::Vector3 position) {}
};

}  // namespace Morvu::BubbleGameNS
