#pragma once
// The panels of a level's loss and revive as the lose sequence drives them.
#include <vector>

#include "board/BubbleDef.h"
#include "data/GameItemName.h"
#include "play/ILevelEndParts.h"
#include "play/ReviveSourceType.h"

namespace Morvu::BubbleGameNS {

/// Completion codes of the loss's panels.
enum class RevivePanelCode : int { None = 0, Continue = 1, Close = 2, Shop = 3 };
enum class OfferPanelCode : int { None = 0, Buy = 1, Close = 2 };
enum class LosePanelCode : int { None = 0, Play = 1, Close = 2, BuyPreWarBooster = 3, Video = 4 };
enum class BuyPreWarBoosterPanelCode : int { None = 0, Buy = 1, Shop = 2, Close = 3 };

/// The revive panel: its code stays 0 until the player answers; then it tells the price it asked and what
/// the answer gave.
class IRevivePanel : public ILevelPanel {
public:
    virtual int coinCount() const = 0;
    virtual int rewardedColorBubbleCount() const = 0;
    virtual std::vector<BubbleDef> rewardedBubbleDefList() const = 0;
    virtual ReviveSourceType reviveSourceType() const = 0;
};

/// What the lose panel keeps between its openings: the pre-level boosters the player chose and the one the
/// player wanted to buy.
struct LosePanelSave {
    std::vector<GameItemName::Name> checkedGameItems;
    GameItemName::Name preWarBoostWantToBuy = GameItemName::Name::None;
};

/// The lose panel: retry (for coins when the level asks a price), buy a pre-level booster, close; or Video
/// when the panel itself played a rewarded video that rewarded.
class ILosePanel : public ILevelPanel {
public:
    virtual LosePanelSave CreateSave() const = 0;
};

}  // namespace Morvu::BubbleGameNS
