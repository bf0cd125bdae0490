#pragma once
// Pictures of the art set placed on the panels built in code.
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Image;
class Transform;
struct RectPlacement;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class PanelArt {
public:
    /// An image of the named art at a place in `parent`; it takes pointer hits only when `raycast`.
    static Engine::Image* Image(const std::string& name, Engine::Transform* parent, const Engine::RectPlacement& place,
                                const std::string& art, bool raycast = false);
    /// The same, centred on `position` with `size`.
    static Engine::Image* Image(const std::string& name, Engine::Transform* parent, Engine::Vector2 position,
                                Engine::Vector2 size, const std::string& art, bool raycast = false);
};

}  // namespace Morvu::BubbleGameNS
