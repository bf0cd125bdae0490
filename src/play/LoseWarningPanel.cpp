/*
 * Offers the player ways to go on after running into a loss and leaves the answer in
 * m_completionCode, with any granted shots in m_rewardWithBubble. Show fills in the panel and
 * hides the video and purchase blocks; StartCo later reveals at most one of them, using the choice
 * Show stored. The click handlers ignore input while an answer is pending or given, and those that
 * need a video or a purchase hand over to a routine.
 */
#include "play/LoseWarningPanel.h"

#include "data/MorvuAnalytics.h"
#include "data/OnlineParamManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/ILevelServices.h"

namespace Morvu::BubbleGameNS {
namespace {

// The object is activated before it is scaled from 0.2 to 1; OutBack carries it slightly past full
// size before it settles. An unset part is skipped.
void ScaleIn(const Engine::Ref<Engine::RectTransform>& part) {
    Engine::RectTransform* rect = part.get();
    if (rect == nullptr) return;
    Engine::Transform& block = rect->transform();
    block.gameObject()->SetActive(true);
    const float from = LoseWarningPanel::kBlockStartScale;
    block.setLocalScale(Engine::Vector3(from, from, from));
    Engine::Tweens::Scale(block, 1.0f, LoseWarningPanel::kBlockScaleSeconds).SetEase(Engine::Ease::OutBack);
}

void Hide(const Engine::Ref<Engine::RectTransform>& part) {
    if (Engine::RectTransform* rect = part.get()) rect->gameObject()->SetActive(false);
}

}  // namespace

void LoseWarningPanel::Show(BubbleGame* bubbleGame, int coinCount, bool showVideoButton, int rewardLevel) {
    m_bubbleGame = bubbleGame;
    OpenPanel();
    m_coinCount = coinCount;
    if (Engine::Text* label = m_coinLabel.get()) label->setText(std::to_string(coinCount));
    // Reward levels count from 1 and the list from 0: level 2 shows entry 1 alone, and level 0
    // shows none.
    for (size_t i = 0; i < m_rewardLevels.size(); ++i)
        if (Engine::GameObject* display = m_rewardLevels[i].displayObject.get())
            display->SetActive(static_cast<int>(i) == rewardLevel - 1);
    // Enabling the purchase offer rules out the video, so the two blocks cannot compete in
    // StartCo.
    m_canShowVideoAd = showVideoButton && !OnlineParamManager::Instance().m_canReviveWithIap;
    Hide(m_videoAdTransform);
    Hide(m_iapReviveTransform);
}

void LoseWarningPanel::Start() {
    UIPanel::Start();
    BindButton(m_playOnWithCoinButton.get(), &LoseWarningPanel::OnPlayOnWithCoinClick);
    BindButton(m_playOnWithVideoAdButton.get(), &LoseWarningPanel::OnPlayOnWithVideoAdClick);
    BindButton(m_playOnWithIapButton.get(), &LoseWarningPanel::OnPlayOnWithIapClick);
    BindButton(m_addCoinButton.get(), &LoseWarningPanel::OnAddCoinClick);
    StartRoutine(StartCo());
}

Engine::Routine LoseWarningPanel::StartCo() {
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().DisplayRevive();
    // The blocks stay hidden until the panel is fully open, so their scaling is not spent during
    // the opening.
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    ILevelServices& out = services();
    // When a video is allowed but none is available, the purchase flag is off as well, so neither
    // block appears.
    if (m_canShowVideoAd && out.HasRewardVideo("main")) {
        MorvuAnalytics::Instance().DisplayReviveWithVideo();
        ScaleIn(m_videoAdTransform);
    } else if (OnlineParamManager::Instance().m_canReviveWithIap && out.IsIapInitialized()) {
        ScaleIn(m_iapReviveTransform);
        ShowPlayOnPrice();
    }
}

void LoseWarningPanel::OnPlayOnWithCoinClick() {
    if (IsAnswering()) return;
    // A payment that does not go through sends the player to the shop instead of refusing the
    // click.
    m_completionCode = PayToPlayOn() ? CompletionCode::Continue : CompletionCode::Shop;
}

void LoseWarningPanel::OnPlayOnWithVideoAdClick() {
    if (IsAnswering()) return;
    StartRoutine(WatchVideoCo());
}

Engine::Routine LoseWarningPanel::WatchVideoCo() {
    bool rewarded = false;
    co_await WatchPlayOnVideoCo(WatchVideoSource::None, rewarded);
    // Without a reward the code stays None, so the panel remains unanswered.
    if (!rewarded) co_return;
    // Nothing suspends between the two assignments, so whoever sees Continue also sees the shots.
    m_rewardWithBubble = kVideoBubbleCount;
    m_completionCode = CompletionCode::Continue;
}

void LoseWarningPanel::OnPlayOnWithIapClick() {
    if (IsAnswering()) return;
    StartRoutine(BuyFiveBubbleWithIapCo());
}

Engine::Routine LoseWarningPanel::BuyFiveBubbleWithIapCo() {
    bool bought = false;
    co_await BuyPlayOnCo(bought);
    if (!bought) co_return;
    m_rewardWithBubble = kIapBubbleCount;
    m_completionCode = CompletionCode::Continue;
}

void LoseWarningPanel::OnAddCoinClick() {
    if (IsAnswering()) return;
    m_completionCode = CompletionCode::Shop;
}

void LoseWarningPanel::OnCloseClick() {
    if (IsAnswering()) return;
    m_completionCode = CompletionCode::Close;
}

}  // namespace Morvu::BubbleGameNS
