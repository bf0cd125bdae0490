#pragma once
// The game scene's side of booster use: the buy booster panel through the scene's panel manager, the
// shop, and the energy-full hints of the effect manager.
#include <functional>
#include <memory>

#include "engine/kernel/Component.h"
#include "play/IBoosterScene.h"

namespace Morvu {
class ScenePanelManager;
}

namespace Morvu::BubbleGameNS {

class EffectManager;

class BoosterScene : public Engine::Component, public IBoosterScene {
public:
    using ShopOpener = std::function<std::unique_ptr<IOpenPanel>()>;

    /// Gets or creates the panel through the panel manager (default sorting) and shows it.
    std::unique_ptr<IOpenPanel> OpenBuyBoosterPanel(bool isHardSkin, const BoosterInfo& boosterInfo, float prize,
                                                    int amount) override;
    /// Through `s_openShop`; without a shop it says so in the log and opens nothing.
    std::unique_ptr<IOpenPanel> OpenShopPanel() override;
    void ShowBoosterFullHint(GameItemName::Name boosterName) override;

    /// Adds the buy booster panel's template to the panel manager.
    void RegisterPanels();

    ScenePanelManager* m_scenePanelManager = nullptr;
    EffectManager* m_effectManager = nullptr;
    /// Opens the coin shop and answers its close; set by the shop when it is part of the game.
    static inline ShopOpener s_openShop;
};

}  // namespace Morvu::BubbleGameNS
