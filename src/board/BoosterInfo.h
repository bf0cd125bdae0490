#pragma once
// The description of one booster: the bubble it shoots, when it unlocks, the energy that fills it,
// its localised texts and its icon.
#include <string>

#include "board/BubbleDef.h"
#include "data/GameItemName.h"

namespace Morvu {

struct BoosterInfo {
    GameItemName::Name boosterName = GameItemName::Name::None;
    BubbleGameNS::BubbleDef bubbleDef;
    /// The level number from which the booster can be used.
    int unlockLevel = 0;
    int energyFullLevel = 0;
    /// Localisation terms of the name and the description.
    std::string title;
    std::string desc;
    /// The name of the icon picture.
    std::string icon;
};

}  // namespace Morvu
