#include "board/PhysicsLayerSettings.h"

#include <string>

#include "engine/physics/LayerMask.h"

namespace Morvu::BubbleGameNS {

void PhysicsLayerSettings::Apply() {
    int layer = kFirstLayer;
    for (std::string_view name : kLayerNames) {
        if (Engine::LayerMask::NameToLayer(name) < 0) Engine::LayerMask::SetLayerName(layer, std::string(name));
        ++layer;
    }
}

}  // namespace Morvu::BubbleGameNS
