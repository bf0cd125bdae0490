#pragma once
// A simpler variant of the revive panel: go on for coins, a rewarded video or a purchase. No flow of the game
// opens it; the lose sequence uses the revive panel.
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "core/UIPanel.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Answers once through its code and the shots it grants: 3 for a video, 5 for a purchase. The coin answer
/// pays the price and grants no shots of its own (the opener decides what a coin answer gives).
class LoseWarningPanel : public UIPanel {
public:
    enum class CompletionCode : int { None = 0, Continue = 1, Close = 2, Shop = 3 };

    struct RewardLevelInfo {
        std::vector<BubbleDef> boosterDefList;
        Engine::Ref<Engine::GameObject> displayObject;
    };

    static constexpr int kVideoBubbleCount = 3;
    static constexpr int kIapBubbleCount = 5;
    static constexpr float kBlockStartScale = 0.2f;
    static constexpr float kBlockScaleSeconds = 0.35f;

    Engine::Ref<Engine::Button> m_addCoinButton;
    Engine::Ref<Engine::Button> m_playOnWithCoinButton;
    Engine::Ref<Engine::Button> m_playOnWithVideoAdButton;
    Engine::Ref<Engine::Button> m_playOnWithIapButton;
    Engine::Ref<Engine::Text> m_coinLabel;
    Engine::Ref<Engine::RectTransform> m_videoAdTransform;
    Engine::Ref<Engine::RectTransform> m_iapReviveTransform;
    Engine::Ref<Engine::Text> m_iapPriceLabel;
    std::string m_fiveBubbleIapProductId;
    std::vector<RewardLevelInfo> m_rewardLevels;
    int m_coinCount = 0;
    BubbleGame* m_bubbleGame = nullptr;
    bool m_canShowVideoAd = false;
    int m_rewardWithBubble = 0;
    CompletionCode m_completionCode = CompletionCode::None;
    bool m_isBusy = false;

    LoseWarningPanel();
    void Show(BubbleGame* bubbleGame, int coinCount, bool showVideoButton, int rewardLevel);
    void OnPlayOnWithCoinClick();
    void OnPlayOnWithVideoAdClick();
    void OnPlayOnWithIapClick();
    void OnAddCoinClick();
    void OnCloseClick() override;

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    bool IsAnswering() const { return m_isBusy || m_completionCode != CompletionCode::None; }
    Engine::Routine StartCo();
    Engine::Routine WatchVideoCo();
    Engine::Routine BuyFiveBubbleWithIapCo();
};

}  // namespace Morvu::BubbleGameNS
