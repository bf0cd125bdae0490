#pragma once
// The names under which the bubble art stands in the art table.
#include <memory>
#include <string>

#include "board/BubbleKind.h"

namespace Engine {
class Sprite;
}

namespace Morvu::BubbleGameNS {

/// Looks bubble art up by the game's own terms: a colour's skin part, a bubble type, a state or an overlay.
/// Names: "skin/<colour>/<part>" (part base, pigment, gem, gem2, fragile; colours 1 to 9), "bubble/<type name>"
/// (as BubbleKind::ToString gives it), "bubble/<type name>/<state>", "overlay/<name>".
class BubbleArt {
public:
    static std::string SkinName(int color, const char* part);
    static std::string KindName(BubbleKind::Type type);

    /// A skin part of a colour (1 to 9); a placeholder, logged, for anything else.
    static std::shared_ptr<Engine::Sprite> Skin(int color, const char* part);
    /// The picture of a bubble type.
    static std::shared_ptr<Engine::Sprite> Kind(BubbleKind::Type type);
    /// Any named art ("bubble/Ice/break", "overlay/web", "creature/spider").
    static std::shared_ptr<Engine::Sprite> Get(const std::string& name);
};

}  // namespace Morvu::BubbleGameNS
