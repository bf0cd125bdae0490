#pragma once
// The panel offered when the shots have run out: go on for coins, for a rewarded video or for a purchase.
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleDef.h"
#include "engine/kernel/Routine.h"
#include "play/ILevelLoseParts.h"
#include "play/PlayOnPanel.h"
#include "play/ReviveSourceType.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// One entry of the page of what a Close would lose.
class LoseTargetItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::Text> m_label;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

/// Answers once through its code; the lose sequence reads the price it asked and what the answer gave, and
/// closes it. A coin revive gives 5 shots and the revive level's boosters, a video 3 shots (revive level 1
/// only), a purchase 5 shots. At revive level 1, with revives by purchase allowed, the purchase takes the
/// video's place five times, then the video comes back for three: the counters are in the player record.
class RevivePanel : public PlayOnPanel {
public:
    using CompletionCode = RevivePanelCode;

    static constexpr int kCoinBubbleCount = 5;
    static constexpr int kIapBubbleCount = 5;
    static constexpr int kVideoBubbleCount = 3;
    /// The video-or-purchase cycle: purchase turns, then video turns.
    static constexpr int kIapTurns = 5;
    static constexpr int kVideoTurns = 3;
    static constexpr float kVideoSlideDistance = 300.0f;
    static constexpr float kVideoSlideSeconds = 0.45f;
    static constexpr float kIapStartScale = 0.2f;
    static constexpr float kIapScaleSeconds = 0.35f;
    static constexpr float kPageSwitchSeconds = 0.25f;

    Engine::Ref<Engine::GameObject> m_targetCollectGemGo;
    Engine::Ref<Engine::GameObject> m_targetCollectBubbleGo;
    Engine::Ref<Engine::Text> m_targetCountLabel;
    std::vector<Engine::Ref<LoseTargetItem>> m_loseTargets;
    Engine::Ref<LoseTargetItem> m_attachedLoseTargeItem;
    Engine::Ref<LoseTargetItem> m_anyColorLoseTargetItem;
    Engine::Ref<LoseTargetItem> m_anyBoosterLoseTargetItem;
    bool m_collectInfoIsShow = false;
    int m_rewardedColorBubbleCount = 0;
    std::vector<BubbleDef> m_rewardedBubbleDefList;
    CompletionCode m_completionCode = CompletionCode::None;
    int m_rewardLevel = 1;
    ReviveSourceType m_reviveSourceType = ReviveSourceType::None;
    Engine::Ref<Engine::RectTransform> m_goalTransform;
    Engine::Ref<Engine::RectTransform> m_loseTransform;

    /// Opens the panel for a revive at `rewardLevel` (clamped to 1..3).
    void Show(BubbleGame* bubbleGame, int rewardLevel);
    /// Whether the video is offered at this revive level; moves the video-or-purchase cycle on.
    void ChooseVideoOrIap(int rewardLevel);
    /// The price of a revive at a level index and revive level.
    static int CoinForRevive(int levelIndex, int rewardLevel);

    void OnPlayOnWithCoinClick();
    void OnPlayOnWithVideoAdClick();
    void OnPlayOnWithIapClick();
    void OnAddCoinClick();
    void OnCloseClick() override;
    void OnInstantiateFromTemplate() override;

    /// The lose sequence's handle on the panel: it reads the answer while the panel lives.
    static std::shared_ptr<IRevivePanel> MakeHandle(RevivePanel* panel);

    /// Nothing collected in this level would be lost by a Close.
    bool NothingWouldBeLost() const;

    static void RegisterTemplate();
    static RevivePanel* BuildTemplate(Engine::Transform* parent);

protected:
    void Start() override;
    void OnCloned(const Engine::CloneMap& map) override;
    void ResetCompletionCode() override { m_completionCode = CompletionCode::None; }

private:
    bool IsAnswering() const { return m_isBusy || m_completionCode != CompletionCode::None; }
    void SetupTarget();
    Engine::Routine StartCo();
    Engine::Routine WatchVideoCo();
    Engine::Routine BuyFiveBubbleWithIapCo();
    Engine::Routine ShowCollectInfoCo();
};

}  // namespace Morvu::BubbleGameNS
