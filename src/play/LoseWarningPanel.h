#pragma once
// A simpler variant of the revive panel: go on for coins, a rewarded video or a purchase. No flow of the game
// opens it; the lose sequence uses the revive panel.
#include "engine/kernel/Routine.h"
#include "play/PlayOnPanel.h"

namespace Morvu::BubbleGameNS {

/// Answers once through its code and the shots it grants: 3 for a video, 5 for a purchase. The coin answer
/// pays the price and grants no shots of its own (the opener decides what a coin answer gives).
class LoseWarningPanel : public PlayOnPanel {
public:
    enum class CompletionCode : int { None = 0, Continue = 1, Close = 2, Shop = 3 };

    static constexpr int kVideoBubbleCount = 3;
    static constexpr int kIapBubbleCount = 5;
    static constexpr float kBlockStartScale = 0.2f;
    static constexpr float kBlockScaleSeconds = 0.35f;

    int m_rewardWithBubble = 0;
    CompletionCode m_completionCode = CompletionCode::None;

    void Show(BubbleGame* bubbleGame, int coinCount, bool showVideoButton, int rewardLevel);
    void OnPlayOnWithCoinClick();
    void OnPlayOnWithVideoAdClick();
    void OnPlayOnWithIapClick();
    void OnAddCoinClick();
    void OnCloseClick() override;

protected:
    void Start() override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    bool IsAnswering() const { return m_isBusy || m_completionCode != CompletionCode::None; }
    Engine::Routine StartCo();
    Engine::Routine WatchVideoCo();
    Engine::Routine BuyFiveBubbleWithIapCo();
};

}  // namespace Morvu::BubbleGameNS
