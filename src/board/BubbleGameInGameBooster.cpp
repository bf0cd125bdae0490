/*
 * Maps a bubble definition's kind to the booster it stands for.
 */
#include "board/BubbleGameInGameBooster.h"

namespace Morvu::BubbleGameNS {

BubbleGameInGameBooster::Type BubbleGameInGameBooster::GetTypeFromBubbleDef(const BubbleDef& def) {
    switch (def.kindType) {
        // BigBomb alone gives Bomb; the kind that is itself called Bomb reaches the default and
        // gives None.
        case BubbleKind::Type::BigBomb: return Type::Bomb;
        case BubbleKind::Type::Rainbow: return Type::Rainbow;
        case BubbleKind::Type::Lightning: return Type::Lighting;
        case BubbleKind::Type::FireBall: return Type::Fireball;
        default: return Type::None;
    }
}

}  // namespace Morvu::BubbleGameNS
