// The lose side of the level controller: the revive choice and what a revive gives, the loss recorded, and
// the lose panel's loop up to the retry or the way back to the map.
#include <algorithm>

#include "board/BubbleGameStartParam.h"
#include "board/ShootBubbleQueue.h"
#include "core/LevelItemData.h"
#include "engine/core/Log.h"
#include "engine/kernel/Routine.h"
#include "play/BoosterManager.h"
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

// A show that could not be opened counts as finished, so RevivePlayerCo goes on without it.
bool IsRunning(const std::shared_ptr<IRewardShow>& show) { return show != nullptr && show->IsRunning(); }

/// Waits until the panel has answered; a panel that is gone answers nothing more.
template <typename Panel>
Engine::Routine WaitForAnswer(std::shared_ptr<Panel> panel) {
    // The lambda refers to the coroutine's own copy of the pointer, which keeps the panel object
    // alive for the whole wait. The Exists test ends the wait for a panel that was removed without
    // an answer.
    co_await Engine::WaitUntil([&panel] { return panel->completionCode() != 0 || !panel->Exists(); });
}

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

// Returns nothing about purchases. Callers compare the coin count afterwards, which also covers a
// shop that did not open.
Engine::Routine BubbleGame::VisitShopCo() {
    std::shared_ptr<ILevelPanel> shop = scene().OpenShopPanel();
    if (shop == nullptr) co_return;
    co_await WaitForAnswer(shop);
    shop->Close(false);
}

// Starts from the revives already made plus one, held within the two bounds, then steps down past
// locked boosters. After one revive the level is 2, or 1 if the bomb is locked; after two it is 3,
// or 2 if only the fireball is locked. Without statistics it counts as the first revive.
int BubbleGame::ReviveLevel() const {
    const int revives = m_levelStatistic != nullptr ? m_levelStatistic->m_reviveCount : 0;
    int level = std::clamp(revives + 1, kMinReviveLevel, kMaxReviveLevel);
    if (level >= 2 && m_gameContext->levelName.IsValid()) {
        if (IsBoosterSlotLocked(GameItemName::Name::Bomb))
            level = 1;
        else if (level == 3 && IsBoosterSlotLocked(GameItemName::Name::Fireball))
            level = 2;
    }
    return level;
}

// A missing manager or slot counts as not locked, so it does not lower the revive level.
bool BubbleGame::IsBoosterSlotLocked(GameItemName::Name item) const {
    const InventoryBooster* slot = m_boosterManager != nullptr ? m_boosterManager->GetInventoryBooster(item) : nullptr;
    return slot != nullptr && slot->IsLocked();
}

// Runs the whole end of a lost level. A revive returns early and play goes on; otherwise the loss
// is recorded once and the panel loop decides between retry and map. ShowSettingsPanelCo enters
// with false, which skips the revive choice.
Engine::Routine BubbleGame::LoseCo(bool isOutOfBubble) {
    BubbleGameContext& context = *m_gameContext;
    ILevelServices& out = services();
    // Another panel may hold the pause. Waiting for its release keeps this routine from taking
    // over a flag that the other owner would then clear.
    co_await Engine::WaitWhile([&context] { return context.gameIsPaused; });
    out.RequestBannerHide(this);
    const bool classic = m_gameModeContext->currentGameModeType != BubbleGameModeType::SaveAlice;
    if (classic) {
        scene().FadeMusicTo(kLoseMusicVolume);
        scene().PlayLoseSound();
    }
    const LevelName levelName = context.levelName;
    context.gameIsPaused = true;
    co_await Engine::WaitForSeconds(kLoseFailDelay);
    if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Fail, false);
    co_await Engine::WaitForSeconds(kLoseAfterFailDelay);

    if (isOutOfBubble && m_gameModeContext->canRevive) {
        ReviveResultInfo reviveInfo;
        co_await ShowReviveChoiceCo(reviveInfo);
        if (reviveInfo.sourceType == ReviveSourceType::Coin) out.OnReviveWithCoin();
        // The shot count decides whether the revive happened: closing the panel or lacking coins
        // leaves the result reset, and the code falls through to the loss.
        if (reviveInfo.colorBubbleCount > 0) {
            m_levelStatistic->m_extraBubbleCount += reviveInfo.colorBubbleCount;
            // Raised before the next loss can ask ReviveLevel, which reads this count to choose
            // the next level.
            ++m_levelStatistic->m_reviveCount;
            m_levelStatistic->LevelRevive(context, reviveInfo);
            co_await RevivePlayerCo(reviveInfo);
            // The order matters: UseRandomFullEnergyBooster ends in OnBoosterClick, which ignores
            // clicks while the game is paused.
            context.gameIsPaused = false;
            UseRandomFullEnergyBooster();
            scene().FadeMusicTo(kNormalMusicVolume);
            if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Idle, false);
            co_return;
        }
    }

    // The loss stands.
    out.OnPassLevel(levelName, false);
    LevelStatus* status = context.levelItem != nullptr ? context.levelItem->status : nullptr;
    // Leaving through the settings panel passes false, so the loss counters stay as they are
    // unless the mode has infinite ammo.
    if (isOutOfBubble || m_gameModeContext->infinityAmmo) {
        if (status != nullptr) ++status->loseCount;
        if (context.levelItem != nullptr) ++context.levelItem->loseCount;
        if (levelName.IsValid()) out.MarkLevelSaveDirty(levelName);
    }
    // Copied after the counter was raised, so the statistics receive the count with this loss
    // included. Without a status a default one is reported.
    const LevelStatus reportedStatus = status != nullptr ? *status : LevelStatus{};
    m_levelStatistic->LevelEnd(context, false, m_turret != nullptr ? m_turret->GetBubbleCount() : 0, context.retryCount,
                               0, 0, m_turret != nullptr ? m_turret->switchSlotCount() : 0, reportedStatus,
                               m_gameTarget != nullptr ? m_gameTarget->m_targetType : BubbleGameTargetType::None);
    context.gameIsCompleted = true;
    context.levelResultStatus = LevelResultStatus::Lose;
    Engine::Log::Info(isOutOfBubble ? "Level lost: out of bubbles" : "Level lost: time is up");

    if (!classic) {
        // The rescue mode's fail panel answers retry or quit.
        co_await SaveAliceLoseCo();
        co_return;
    }

    // Both values come from the start parameters; without them a retry is free and allowed.
    const int coinToPlay = context.startParam != nullptr ? context.startParam->coinToPlay : 0;
    const bool canNotRetry = context.startParam != nullptr && context.startParam->canNotRetry;
    std::optional<LosePanelSave> losePanelContext;
    bool canRetryWithVideo = false;
    LosePanelCode code = LosePanelCode::Close;
    // Each pass opens a fresh lose panel, handing over the save of the previous one. `continue`
    // shows it again; `break` leaves with `code` as the final decision.
    for (;;) {
        std::shared_ptr<ILosePanel> losePanel =
            scene().OpenLosePanel(*this, coinToPlay, canRetryWithVideo, losePanelContext ? &*losePanelContext : nullptr);
        if (losePanel == nullptr) {
            LogSkippedStepOnce("no lose panel", "Level lost");
            code = LosePanelCode::Close;
            break;
        }
        co_await WaitForAnswer(losePanel);
        code = static_cast<LosePanelCode>(losePanel->completionCode());
        // Taken before the panel closes, since the next panel, the booster purchase and the final
        // pre-booster list read from it.
        losePanelContext = losePanel->CreateSave();
        losePanel->Close(false);
        // Overrides whatever was pressed, so such a level always goes back to the map.
        if (canNotRetry) code = LosePanelCode::Close;

        if (code == LosePanelCode::Play || code == LosePanelCode::Video) {
            // The lives come first: a player without lives pays nothing for a retry that cannot start.
            if (!out.IsUnlimitedLives() && out.GetLivesCount() == 0) {
                co_await Engine::NextFrame();
                if (std::shared_ptr<ILevelPanel> livesShop = scene().OpenLivesShopPanel()) {
                    co_await WaitForAnswer(livesShop);
                    livesShop->Close(true);
                }
                // Checked again because the lives shop may have been closed without a purchase.
                // Turning the code into Close sends the player to the map below.
                if (!out.IsUnlimitedLives() && out.GetLivesCount() == 0) {
                    code = LosePanelCode::Close;
                    break;
                }
            }
        }
        // With a cost of 50 and 30 coins the shop opens. Coming back with 60 shows the lose panel
        // again, and only another Play spends the 50. Coming back with 30 does the same but also
        // offers the video retry, which skips this block and costs no coins.
        if (code == LosePanelCode::Play && coinToPlay > 0) {
            if (out.GetCoinCount() < coinToPlay) {
                co_await Engine::NextFrame();
                co_await VisitShopCo();
                if (out.GetCoinCount() < coinToPlay) canRetryWithVideo = true;
                continue;
            }
            out.SpendCoins(coinToPlay);
            break;
        }
        if (code == LosePanelCode::BuyPreWarBooster) {
            co_await Engine::NextFrame();
            // Shop leads back to the same purchase; any other answer returns to the lose panel.
            for (;;) {
                std::shared_ptr<ILevelPanel> buyPanel = scene().OpenBuyPreWarBoosterPanel(losePanelContext->preWarBoostWantToBuy);
                if (buyPanel == nullptr) break;
                co_await WaitForAnswer(buyPanel);
                const auto buyCode = static_cast<BuyPreWarBoosterPanelCode>(buyPanel->completionCode());
                buyPanel->Close(false);
                if (buyCode != BuyPreWarBoosterPanelCode::Shop) break;
                co_await VisitShopCo();
                co_await Engine::NextFrame();
            }
            continue;
        }
        break;
    }

    // Must come before GotoLevelMap, whose routine waits for the pause to end.
    context.gameIsPaused = false;
    scene().FadeMusicTo(kNormalMusicVolume);
    if (code != LosePanelCode::Play && code != LosePanelCode::Video) {
        GotoLevelMap(false, false);
        co_return;
    }
    std::vector<BubbleGamePreBoosterType> preBoosters;
    const std::vector<GameItemName::Name> checked = losePanelContext ? losePanelContext->checkedGameItems
                                                                     : std::vector<GameItemName::Name>{};
    // The table sets the order, not the player's ticks: FireElf ticked before AddBubble still
    // yields FiveColorBubble, then FireElf.
    for (const PreBoosterItem& entry : kPreBoosterItems) {
        if (std::find(checked.begin(), checked.end(), entry.item) == checked.end()) continue;
        // An item on a running timer is used without taking one from the stock.
        if (out.GetItemCount(entry.item) > 0 && out.GetItemTime(entry.item) <= 0.0f) out.ConsumeItem(entry.item);
        preBoosters.push_back(entry.booster);
    }
    RetryLevel(std::move(preBoosters), {});
}

// Fills reviveInfo, which belongs to the awaiting LoseCo and so outlives this routine. It calls
// itself to show the choice again after a shop visit or a bought offer.
Engine::Routine BubbleGame::ShowReviveChoiceCo(ReviveResultInfo& reviveInfo) {
    ILevelServices& out = services();
    const int level = ReviveLevel();
    std::shared_ptr<IRevivePanel> panel = scene().OpenRevivePanel(*this, level);
    if (panel == nullptr) {
        LogSkippedStepOnce("no revive panel", "Level lost");
        reviveInfo.Reset();
        co_return;
    }
    co_await WaitForAnswer(panel);
    const auto code = static_cast<RevivePanelCode>(panel->completionCode());
    // Everything the answer needs is read from the panel before it is closed.
    const int coinCountNeedToRevive = panel->coinCount();
    const int shots = panel->rewardedColorBubbleCount();
    std::vector<BubbleDef> boosters = panel->rewardedBubbleDefList();
    const ReviveSourceType source = panel->reviveSourceType();
    panel->Close(false);
    // Cleared up front, so each early return below means that no revive was chosen.
    reviveInfo.Reset();

    if (code == RevivePanelCode::Shop) {
        co_await VisitShopCo();
        // If the revive costs 90, returning with 100 coins asks again, while 80 gives up the
        // revive.
        if (out.GetCoinCount() < coinCountNeedToRevive) co_return;
        co_await ShowReviveChoiceCo(reviveInfo);
        co_return;
    }
    if (code == RevivePanelCode::Close) {
        // The refusal is counted before ShouldShow is asked, so the current one is included.
        DontGiveUpOffer::AddCloseReviveCount();
        if (!out.IsIapInitialized() || !DontGiveUpOffer::ShouldShow()) co_return;
        out.ShowDontGiveUpOffer(m_gameContext->levelName.index());
        DontGiveUpOffer::AddShowCount();
        DontGiveUpOffer::ClearCloseReviveCount();
        std::shared_ptr<ILevelPanel> offer = scene().OpenDontGiveUpOfferPanel();
        if (offer == nullptr) {
            LogSkippedStepOnce("no don't-give-up offer panel", "Level lost");
            co_return;
        }
        co_await WaitForAnswer(offer);
        const auto offerCode = static_cast<OfferPanelCode>(offer->completionCode());
        offer->Close(false);
        // Buying the offer does not revive by itself; the player chooses again. Any other answer
        // keeps the reset result.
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

// Delivers the reward while the level is still paused; LoseCo lifts the pause only after this has
// finished.
Engine::Routine BubbleGame::RevivePlayerCo(const ReviveResultInfo& reviveInfo) {
    if (reviveInfo.colorBubbleCount > 0) {
        const int count = reviveInfo.colorBubbleCount;
        std::shared_ptr<IRewardShow> show = scene().ShowRewardColorBubble(count);
        if (show == nullptr) LogSkippedStepOnce("no show for the revive's colour bubbles", "Level lost");
        co_await Engine::WaitForSeconds(kRewardShowLeadIn);
        ShootBubbleQueue* queue = m_turret != nullptr ? m_turret->m_shootBubbleQueue : nullptr;
        // The first shots go in one at a time: each is queued, then FillSlots moves the turret on,
        // and the next waits until the turret is idle. The last pass skips the wait.
        for (int i = 0; i < kReviveShotsIntoTurret; ++i) {
            if (queue != nullptr) queue->AddPlayerColorBubble(1);
            if (m_turret != nullptr) m_turret->FillSlots();
            if (i + 1 < kReviveShotsIntoTurret) {
                co_await Engine::WaitWhile([this] { return m_turret != nullptr && m_turret->IsBusy(); });
                co_await Engine::WaitForSeconds(kReviveShotInterval);
            }
        }
        co_await Engine::WaitWhile([&show] { return IsRunning(show); });
        // Adds the rest in one step after the show. If kReviveShotsIntoTurret were 2, a reward of
        // 10 would add 2 in the loop and 8 here.
        if (count > kReviveShotsIntoTurret && queue != nullptr) queue->AddPlayerColorBubble(count - kReviveShotsIntoTurret);
    }
    // Only the show runs here; this routine does not put the boosters into the queue itself.
    if (!reviveInfo.boosterList.empty()) {
        std::shared_ptr<IRewardShow> show = scene().ShowRewardBooster(reviveInfo.boosterList);
        if (show == nullptr) LogSkippedStepOnce("no show for the revive's boosters", "Level lost");
        co_await Engine::WaitForSeconds(kRewardShowLeadIn);
        co_await Engine::WaitWhile([&show] { return IsRunning(show); });
    }
}

}  // namespace Morvu::BubbleGameNS
