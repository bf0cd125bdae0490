// The lose side of the level controller: the revive choice and what a revive gives, the loss recorded, and
// the lose panel's loop up to the retry or the way back to the map.
#include <algorithm>

#include "board/BubbleGameStartParam.h"
#include "board/ShootBubbleQueue.h"
#include "core/LevelItemData.h"
#include "engine/core/Log.h"
#include "engine/kernel/Routine.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/DontGiveUpOffer.h"
#include "play/ILevelLoseParts.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/LevelStatistic.h"
#include "play/MainCharacter.h"
#include "play/ReviveResultInfo.h"

namespace Morvu::BubbleGameNS {
namespace {

constexpr int kShopClosed = 1;

bool IsRunning(const std::shared_ptr<IRewardShow>& show) { return show != nullptr && show->IsRunning(); }

/// The pre-level boosters the lose panel's items stand for, in the order the retry hands them out.
struct PreBoosterItem {
    GameItemName::Name item;
    BubbleGamePreBoosterType booster;
};
constexpr PreBoosterItem kPreBoosterItems[] = {
    {GameItemName::Name::AddBubble, BubbleGamePreBoosterType::FiveColorBubble},
    {GameItemName::Name::SuperShooter, BubbleGamePreBoosterType::SuperShoot},
    {GameItemName::Name::FireElf, BubbleGamePreBoosterType::FireElf},
};

}  // namespace

void BubbleGame::OnOutOfBubble() { StartRoutine(LoseCo(true)); }

int BubbleGame::ReviveLevel() const {
    const int revives = m_levelStatistic != nullptr ? m_levelStatistic->m_reviveCount : 0;
    int level = std::clamp(revives + 1, kMinReviveLevel, kMaxReviveLevel);
    if (level >= 2 && m_gameContext->levelName.IsValid()) {
        if (scene().IsBoosterSlotLocked(GameItemName::Name::Bomb))
            level = 1;
        else if (level == 3 && scene().IsBoosterSlotLocked(GameItemName::Name::Fireball))
            level = 2;
    }
    return level;
}

Engine::Routine BubbleGame::LoseCo(bool isOutOfBubble) {
    BubbleGameContext& context = *m_gameContext;
    ILevelServices& out = services();
    co_await Engine::WaitWhile([&context] { return context.gameIsPaused; });
    out.RequestBannerHide(this);
    const bool classic = m_gameModeContext->currentGameModeType != BubbleGameModeType::SaveAlice;
    if (classic) {
        out.FadeMusicVolumeTo(kLoseMusicVolume);
        out.PlayLoseSound();
    }
    const LevelName levelName = context.levelName;
    context.gameIsPaused = true;
    m_isLosing = true;
    co_await Engine::WaitForSeconds(kLoseFailDelay);
    if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Fail, false);
    co_await Engine::WaitForSeconds(kLoseAfterFailDelay);

    if (isOutOfBubble && m_gameModeContext->canRevive) {
        ReviveResultInfo reviveInfo;
        co_await ShowReviveChoiceCo(reviveInfo);
        if (reviveInfo.sourceType == ReviveSourceType::Coin) out.OnReviveWithCoin();
        if (reviveInfo.colorBubbleCount > 0) {
            m_levelStatistic->m_extraBubbleCount += reviveInfo.colorBubbleCount;
            ++m_levelStatistic->m_reviveCount;
            m_levelStatistic->LevelRevive(context, reviveInfo);
            co_await RevivePlayerCo(reviveInfo);
            context.gameIsPaused = false;
            m_isLosing = false;
            UseRandomFullEnergyBooster();
            out.FadeMusicVolumeTo(1.0f);
            if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Idle, false);
            co_return;
        }
    }

    // The loss stands.
    out.OnPassLevel(levelName, false);
    LevelStatus* status = context.levelItem != nullptr ? context.levelItem->status : nullptr;
    if (isOutOfBubble || m_gameModeContext->infinityAmmo) {
        if (status != nullptr) ++status->loseCount;
        if (context.levelItem != nullptr) ++context.levelItem->loseCount;
        if (levelName.IsValid()) out.MarkLevelSaveDirty(levelName);
    }
    const LevelStatus reportedStatus = status != nullptr ? *status : LevelStatus{};
    m_levelStatistic->LevelEnd(context, false, m_turret != nullptr ? m_turret->GetBubbleCount() : 0, context.retryCount,
                               0, 0, m_turret != nullptr ? m_turret->switchSlotCount() : 0, reportedStatus,
                               m_gameTarget != nullptr ? m_gameTarget->m_targetType : BubbleGameTargetType::None);
    context.gameIsCompleted = true;
    context.levelResultStatus = LevelResultStatus::Lose;
    Engine::Log::Info(isOutOfBubble ? "Level lost: out of bubbles" : "Level lost: time is up");

    if (!classic) {
        // The rescue mode's fail panel answers retry or quit; without it the level is left.
        LogSkippedStepOnce("no rescue-mode fail panel");
        context.gameIsPaused = false;
        m_isLosing = false;
        out.FadeMusicVolumeTo(1.0f);
        GotoLevelMap(false, false);
        co_return;
    }

    const int coinToPlay = context.startParam != nullptr ? context.startParam->coinToPlay : 0;
    const bool canNotRetry = context.startParam != nullptr && context.startParam->canNotRetry;
    std::optional<LosePanelSave> losePanelContext;
    bool canRetryWithVideo = false;
    LosePanelCode code = LosePanelCode::Close;
    for (;;) {
        ILosePanel* losePanel =
            scene().OpenLosePanel(*this, coinToPlay, canRetryWithVideo, losePanelContext ? &*losePanelContext : nullptr);
        if (losePanel == nullptr) {
            LogSkippedStepOnce("no lose panel");
            code = LosePanelCode::Close;
            break;
        }
        co_await Engine::WaitUntil([losePanel] { return losePanel->completionCode() != 0; });
        code = static_cast<LosePanelCode>(losePanel->completionCode());
        losePanelContext = losePanel->CreateSave();
        losePanel->Close(false);
        if (canNotRetry) code = LosePanelCode::Close;

        if (code == LosePanelCode::Play || code == LosePanelCode::Video) {
            // The lives come first: a player without lives pays nothing for a retry that cannot start.
            if (!out.IsUnlimitedLives() && out.GetLivesCount() == 0) {
                co_await Engine::NextFrame();
                if (IStartPanel* livesShop = scene().OpenLivesShopForRetry()) {
                    co_await Engine::WaitUntil([livesShop] { return livesShop->completionCode() != 0; });
                    livesShop->Close(false);
                }
                if (!out.IsUnlimitedLives() && out.GetLivesCount() == 0) {
                    code = LosePanelCode::Close;
                    break;
                }
            }
        }
        if (code == LosePanelCode::Play && coinToPlay > 0) {
            if (out.GetCoinCount() < coinToPlay) {
                co_await Engine::NextFrame();
                if (IStartPanel* shop = scene().OpenShopPanel()) {
                    co_await Engine::WaitUntil([shop] { return shop->completionCode() != 0; });
                    shop->Close(false);
                }
                if (out.GetCoinCount() < coinToPlay) canRetryWithVideo = true;
                continue;
            }
            out.SpendCoins(coinToPlay);
            break;
        }
        if (code == LosePanelCode::BuyPreWarBooster) {
            co_await Engine::NextFrame();
            for (;;) {
                IStartPanel* buyPanel = scene().OpenBuyPreWarBoosterPanel(losePanelContext->preWarBoostWantToBuy);
                if (buyPanel == nullptr) break;
                co_await Engine::WaitUntil([buyPanel] { return buyPanel->completionCode() != 0; });
                const auto buyCode = static_cast<BuyPreWarBoosterPanelCode>(buyPanel->completionCode());
                buyPanel->Close(false);
                if (buyCode != BuyPreWarBoosterPanelCode::Shop) break;
                if (IStartPanel* shop = scene().OpenShopPanel()) {
                    co_await Engine::WaitUntil([shop] { return shop->completionCode() != 0; });
                    shop->Close(false);
                }
                co_await Engine::NextFrame();
            }
            continue;
        }
        break;
    }

    context.gameIsPaused = false;
    m_isLosing = false;
    out.FadeMusicVolumeTo(1.0f);
    if (code != LosePanelCode::Play && code != LosePanelCode::Video) {
        GotoLevelMap(false, false);
        co_return;
    }
    std::vector<BubbleGamePreBoosterType> preBoosters;
    const std::vector<GameItemName::Name> checked = losePanelContext ? losePanelContext->checkedGameItems
                                                                     : std::vector<GameItemName::Name>{};
    for (const PreBoosterItem& entry : kPreBoosterItems) {
        if (std::find(checked.begin(), checked.end(), entry.item) == checked.end()) continue;
        // An item on a running timer is used without taking one from the stock.
        if (out.GetItemCount(entry.item) > 0 && out.GetItemTime(entry.item) <= 0.0f) out.ConsumeItem(entry.item);
        preBoosters.push_back(entry.booster);
    }
    RetryLevel(std::move(preBoosters), {});
}

Engine::Routine BubbleGame::ShowReviveChoiceCo(ReviveResultInfo& reviveInfo) {
    ILevelServices& out = services();
    const int level = ReviveLevel();
    IRevivePanel* panel = scene().OpenRevivePanel(*this, level);
    if (panel == nullptr) {
        LogSkippedStepOnce("no revive panel");
        reviveInfo.Reset();
        co_return;
    }
    co_await Engine::WaitUntil([panel] { return panel->completionCode() != 0; });
    const auto code = static_cast<RevivePanelCode>(panel->completionCode());
    const int coinCountNeedToRevive = panel->coinCount();
    const int shots = panel->rewardedColorBubbleCount();
    std::vector<BubbleDef> boosters = panel->rewardedBubbleDefList();
    const ReviveSourceType source = panel->reviveSourceType();
    panel->Close(false);
    reviveInfo.Reset();

    if (code == RevivePanelCode::Shop) {
        if (IStartPanel* shop = scene().OpenShopPanel()) {
            co_await Engine::WaitUntil([shop] { return shop->completionCode() != 0; });
            shop->Close(false);
        }
        if (out.GetCoinCount() < coinCountNeedToRevive) co_return;
        co_await ShowReviveChoiceCo(reviveInfo);
        co_return;
    }
    if (code == RevivePanelCode::Close) {
        DontGiveUpOffer::AddCloseReviveCount();
        if (!out.IsIapInitialized() || !DontGiveUpOffer::ShouldShow()) co_return;
        out.ShowDontGiveUpOffer(m_gameContext->levelName.index());
        DontGiveUpOffer::AddShowCount();
        DontGiveUpOffer::ClearCloseReviveCount();
        IStartPanel* offer = scene().OpenDontGiveUpOfferPanel();
        if (offer == nullptr) {
            LogSkippedStepOnce("no don't-give-up offer panel");
            co_return;
        }
        co_await Engine::WaitUntil([offer] { return offer->completionCode() != 0; });
        const auto offerCode = static_cast<OfferPanelCode>(offer->completionCode());
        offer->Close(false);
        if (offerCode == OfferPanelCode::Buy) co_await ShowReviveChoiceCo(reviveInfo);
        co_return;
    }
    if (code == RevivePanelCode::Continue) {
        if (shots >= 1) reviveInfo.colorBubbleCount = shots;
        if (!boosters.empty())
            reviveInfo.boosterList.insert(reviveInfo.boosterList.end(), boosters.begin(), boosters.end());
        reviveInfo.sourceType = source;
    }
}

Engine::Routine BubbleGame::RevivePlayerCo(const ReviveResultInfo& reviveInfo) {
    if (reviveInfo.colorBubbleCount > 0) {
        const int count = reviveInfo.colorBubbleCount;
        std::shared_ptr<IRewardShow> show = scene().ShowRewardColorBubble(count);
        if (show == nullptr) LogSkippedStepOnce("no show for the revive's colour bubbles");
        co_await Engine::WaitForSeconds(kRewardShowLeadIn);
        ShootBubbleQueue* queue = m_turret != nullptr ? m_turret->m_shootBubbleQueue : nullptr;
        for (int i = 0; i < kReviveShotsIntoTurret; ++i) {
            if (queue != nullptr) queue->AddPlayerColorBubble(1);
            if (m_turret != nullptr) m_turret->FillSlots();
            if (i + 1 < kReviveShotsIntoTurret) {
                co_await Engine::WaitWhile([this] { return m_turret != nullptr && m_turret->IsBusy(); });
                co_await Engine::WaitForSeconds(kReviveShotInterval);
            }
        }
        co_await Engine::WaitWhile([&show] { return IsRunning(show); });
        if (count > kReviveShotsIntoTurret && queue != nullptr) queue->AddPlayerColorBubble(count - kReviveShotsIntoTurret);
    }
    if (!reviveInfo.boosterList.empty()) {
        std::shared_ptr<IRewardShow> show = scene().ShowRewardBooster(reviveInfo.boosterList);
        if (show == nullptr) LogSkippedStepOnce("no show for the revive's boosters");
        co_await Engine::WaitForSeconds(kRewardShowLeadIn);
        co_await Engine::WaitWhile([&show] { return IsRunning(show); });
    }
}

void BubbleGame::RetryLevel(std::vector<BubbleGamePreBoosterType> preBoosters,
                            std::vector<BubbleGamePreBoosterType> preBoostersByVideo) {
    BubbleGameContext& context = *m_gameContext;
    services().ShowInterstitial(kInterstitialPlacementFail);
    ++context.retryCount;
    if (context.startParam == nullptr) {
        Engine::Log::Error("Cannot retry the level: it has no start parameter");
        return;
    }
    context.gameIsStarted = false;
    auto clone = std::static_pointer_cast<BubbleGameStartParam>(context.startParam->Clone());
    clone->preBoosters = std::move(preBoosters);
    clone->preBoostersByVideo = std::move(preBoostersByVideo);
    StartGame(std::move(clone));
}

void BubbleGame::GotoLevelMap(bool playNext, bool showInterstitialOnStartupCauseByWin) {
    // The level map's return comes with the scene switch; until then the level stays stopped here.
    Engine::Log::Info(std::string("Back to the level map") + (playNext ? ", next level" : ""));
    m_gameContext->gameIsPaused = true;
}

}  // namespace Morvu::BubbleGameNS
