/*
 * Picks one of a colour's sprites by number; fragileColorSprite and gem2Sprite have no number in
 * this lookup.
 */
#include "view/BubbleColorSkinDesc.h"

#include "engine/render/Sprite.h"

namespace Morvu::BubbleGameNS {

std::shared_ptr<Engine::Sprite> BubbleColorSkinDesc::GetByIndex(int index) const {
    switch (index) {
        case 0: return baseSprite;
        case 1: return extraPigmentSprite;
        case 2: return gemSprite;
        default: return nullptr;
    }
}

}  // namespace Morvu::BubbleGameNS
