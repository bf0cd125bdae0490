#pragma once
// The description of one booster: the bubble it shoots, when it unlocks, the energy that fills it,
// its localised texts and its icon. The descriptions are authored in the resource "BoosterInfo".
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "data/GameItemName.h"

namespace Morvu {

struct BoosterInfo {
    GameItemName::Name boosterName = GameItemName::Name::None;
    BubbleGameNS::BubbleDef bubbleDef;
    /// The booster stays locked in main-group levels numbered up to this one.
    int unlockLevel = 0;
    /// The charge a free use needs; 0 or less: the booster has no energy.
    int energyFullLevel = 0;
    /// Localisation terms of the name and the description.
    std::string title;
    std::string desc;
    /// The name of the icon picture.
    std::string icon;
};

/// The authored booster descriptions, read once per run from the resource "BoosterInfo":
/// {"boosters": [{"boosterName", "bubbleKind", "unlockLevel", "energyFullLevel", "title", "desc", "icon"}]}.
class BoosterInfoTable {
public:
    static constexpr const char* kResourceName = "BoosterInfo";

    /// The descriptions of the shipped resource; empty (with an error in the log) when it is missing.
    static const std::vector<BoosterInfo>& Shipped();
    /// The descriptions in a text. An entry with an unknown booster or bubble kind, or a bad number, is
    /// logged and left out; a text that is no table gives none. `source` names the text in the log.
    static std::vector<BoosterInfo> FromJsonText(const std::string& text, const std::string& source);
    /// The first description of a booster in `list`, or null.
    static const BoosterInfo* Find(const std::vector<BoosterInfo>& list, GameItemName::Name boosterName);
};

}  // namespace Morvu
