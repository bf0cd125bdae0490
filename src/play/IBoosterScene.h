#pragma once
// What booster use asks of the game scene around the level controller: the buy booster panel, the shop
// and the energy-full hints.
#include <memory>

#include "data/GameItemName.h"

namespace Morvu {
struct BoosterInfo;
}

namespace Morvu::BubbleGameNS {

/// An open panel as its opener sees it: its answer (0 while there is none) and its close.
class IOpenPanel {
public:
    virtual ~IOpenPanel() = default;
    virtual int CompletionCode() const = 0;
    /// Closes the panel with its animation; the panel is gone afterwards.
    virtual void Close() = 0;
};

/// The display implements it; tests answer the panels themselves.
class IBoosterScene {
public:
    /// Answers of the buy booster panel.
    enum BuyCode : int { None = 0, Buy = 1, Close = 2, Shop = 3 };

    virtual ~IBoosterScene() = default;
    /// Opens the panel that offers `amount` of the booster for `prize` coins; null when it cannot open.
    virtual std::unique_ptr<IOpenPanel> OpenBuyBoosterPanel(bool isHardSkin, const BoosterInfo& boosterInfo,
                                                            float prize, int amount) = 0;
    /// Opens the coin shop; null when there is none, and the shop then counts as closed at once.
    virtual std::unique_ptr<IOpenPanel> OpenShopPanel() = 0;
    /// The hint that an energy booster has filled up (the fireball's combo hint, the bomb's collect hint).
    virtual void ShowBoosterFullHint(GameItemName::Name boosterName) = 0;
};

}  // namespace Morvu::BubbleGameNS
