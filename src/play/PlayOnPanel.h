#pragma once
// What the revive panel and the lose warning share: a panel that lets a level whose shots have run out go on,
// for coins, for a rewarded video or for a purchase.
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "core/UIPanel.h"
#include "data/WatchVideoSource.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;
class ILevelServices;

class PlayOnPanel : public UIPanel {
public:
    /// The boosters of a coin answer at one revive level and that level's display.
    struct RewardLevelInfo {
        std::vector<BubbleDef> boosterDefList;
        Engine::Ref<Engine::GameObject> displayObject;
    };

    /// The product a purchase answer buys.
    static constexpr const char* kFiveBubbleProductId = "revive_five_bubbles";

    Engine::Ref<Engine::Button> m_addCoinButton;
    Engine::Ref<Engine::Button> m_playOnWithCoinButton;
    Engine::Ref<Engine::Button> m_playOnWithVideoAdButton;
    Engine::Ref<Engine::Button> m_playOnWithIapButton;
    Engine::Ref<Engine::Text> m_coinLabel;
    Engine::Ref<Engine::RectTransform> m_videoAdTransform;
    Engine::Ref<Engine::RectTransform> m_iapReviveTransform;
    Engine::Ref<Engine::Text> m_iapPriceLabel;
    std::string m_fiveBubbleIapProductId = kFiveBubbleProductId;
    std::vector<RewardLevelInfo> m_rewardLevels;
    int m_coinCount = 0;
    BubbleGame* m_bubbleGame = nullptr;
    bool m_canShowVideoAd = false;
    bool m_isBusy = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

    /// The services of the panel's level, the default ones without a level.
    ILevelServices& services() const;
    /// Pays the price in coins; false, paying nothing, when the player has too few.
    bool PayToPlayOn();
    /// Plays the rewarded video for `source`, busy meanwhile; `rewarded` tells the outcome.
    Engine::Routine WatchPlayOnVideoCo(WatchVideoSource source, bool& rewarded);
    /// Buys the purchase answer's product, busy meanwhile; `bought` tells the outcome.
    Engine::Routine BuyPlayOnCo(bool& bought);
    /// Writes the store's price of that product on the purchase button.
    void ShowPlayOnPrice();
};

}  // namespace Morvu::BubbleGameNS
