#pragma once
// Registry look-ups of the board's overlays.
#include <memory>

#include "view/BubbleResource.h"

namespace Morvu::BubbleGameNS {

/// Registry look-ups of the board's blocker overlay.
class BubbleResourceExtensions {
public:
    /// The first blocker frame when `close`, else the last.
    static std::shared_ptr<Engine::Sprite> GetBlockerSprite(const BubbleResource& resource, bool close);
};

}  // namespace Morvu::BubbleGameNS
