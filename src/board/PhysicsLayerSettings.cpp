#include "board/PhysicsLayerSettings.h"

#include <string>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

namespace Morvu::BubbleGameNS {

void PhysicsLayerSettings::Apply() {
    int layer = kFirstLayer;
    for (std::string_view name : kLayerNames) {
        if (Engine::LayerMask::NameToLayer(name) < 0) Engine::LayerMask::SetLayerName(layer, std::string(name));
        ++layer;
    }
    // Bubble colliders pass through each other: bubbles falling off the board only meet the floor.
    const int bubble = Engine::LayerMask::NameToLayer("OnBoardBubble");
    const int penetrable = Engine::LayerMask::NameToLayer("OnBoardPenetrableBubble");
    Engine::Physics2D::IgnoreLayerCollision(bubble, bubble);
    Engine::Physics2D::IgnoreLayerCollision(bubble, penetrable);
    Engine::Physics2D::IgnoreLayerCollision(penetrable, penetrable);
}

}  // namespace Morvu::BubbleGameNS
