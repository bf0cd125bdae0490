// The win side of the level controller: the win sequence, the level's result and the endings.
#include <algorithm>
#include <string>

#include "board/BoosterInfo.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/Board.h"
#include "core/LevelItemData.h"
#include "core/LevelManager.h"
#include "core/LevelStatus.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/CollectionActivityManager.h"
#include "play/EmitAllBubbleController.h"
#include "play/ILevelEndParts.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"
#include "play/MainCharacter.h"
#include "play/SaveAliceLevelManager.h"
#include "play/SaveAliceManager.h"

namespace Morvu::BubbleGameNS {

namespace {
// A missing system or score controller reads as 0, both for the predicted and for the final score
// in ShowWinCo.
int CurrentScore(const BubbleSystem* bubbleSystem) {
    return bubbleSystem != nullptr && bubbleSystem->m_scoreController != nullptr ? bubbleSystem->m_scoreController->m_score : 0;
}
}  // namespace

void BubbleGame::OnTargetCompleted() { StartRoutine(ShowWinCo()); }

// The result is booked from a predicted score before the remaining bubbles are emitted, so the
// records do not wait for the animation. The panels come last and decide where the player goes
// next.
Engine::Routine BubbleGame::ShowWinCo() {
    BubbleGameContext& context = *m_gameContext;
    // Set before the first wait, so OnPlayerAim accepts no further shot while the win is being
    // prepared.
    context.gameIsCompleted = true;
    Engine::Log::Info("Level won");
    co_await Engine::NextFrame();
    // A tutorial or video flow may still hold the pause. Waiting for it to let go keeps that flow
    // from lifting the pause that the win sets for itself further down.
    co_await Engine::WaitWhile([this] { return m_gameContext->gameIsPaused; });

    services().RequestBannerHide(this);
    const bool classic = m_gameModeContext->currentGameModeType != BubbleGameModeType::SaveAlice;
    if (classic) {
        scene().FadeMusicTo(kWinMusicVolume);
        scene().PlayWinSound();
    }

    const LevelName levelName = context.levelName;
    if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Win, false);
    scene().HideHud(true);

    // Without a bubble root the effect hangs under the controller itself.
    Engine::Transform* particleParent =
        m_bubbleSystem != nullptr && m_bubbleSystem->m_rootTransform != nullptr ? m_bubbleSystem->m_rootTransform : &transform();
    Engine::GameObject* particle = scene().CreateWinParticle(particleParent);
    if (particle != nullptr) {
        // Follows the board's scale so that the effect fits the bubbles. The object is passed on
        // to the panel routine, which destroys it.
        const float scale = Board::sBoardScale;
        particle->transform().setLocalScale({scale, scale, scale});
        if (m_turret != nullptr) particle->transform().setPosition(m_turret->GetSlotPosition(0));
    }

    context.gameIsPaused = true;
    // Taken before the emitting starts, so the statistic reports the bubbles left at the moment of
    // the win.
    const int bubbleLeftCount = m_turret != nullptr ? m_turret->GetBubbleCount() : 0;
    co_await Engine::NextFrame();

    // The prediction below reads the current score, so bubbles that are already falling are
    // allowed to finish first.
    if (m_bubbleSystem != nullptr && m_bubbleSystem->m_bubbleDropManager != nullptr) co_await m_bubbleSystem->WaitDropBubbleCompleteCo();

    const int onBoard = m_bubbleSystem != nullptr ? m_bubbleSystem->CalculateCurrentOnBoardScore() : 0;
    // Adds what the board is still worth to the score so far. With 1200 points and 300 on the
    // board, 1500 is booked now, and the score should also read 1500 once the emitting is over.
    const int predictScore = CurrentScore(m_bubbleSystem) + onBoard;
    // Must run before LevelEnd, which takes the stars and the new score that are filled in here.
    OnWinLevel(predictScore);

    static const LevelStatus kNoStatus;
    const LevelStatus& status =
        context.levelItem != nullptr && context.levelItem->status != nullptr ? *context.levelItem->status : kNoStatus;
    m_levelStatistic->LevelEnd(context, true, bubbleLeftCount, context.retryCount, context.newScore, context.stars,
                               m_turret != nullptr ? m_turret->switchSlotCount() : 0, status, m_gameTarget->m_targetType);
    services().OnPassLevel(levelName, true);

    // The controller is created on the first win and kept for later ones.
    if (m_emitAllBubbleController == nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create("EmitAllBubbleController", &transform());
        m_emitAllBubbleController = object->AddComponent<EmitAllBubbleController>();
        m_emitAllBubbleController->m_tapToSkipLabelTransform = scene().TapToSkipLabel();
    }
    m_emitAllBubbleController->StartEmitAllBubble(this);
    // Emitting gets one frame to begin before its state is polled.
    co_await Engine::NextFrame();
    co_await Engine::WaitWhile([this] { return m_emitAllBubbleController->m_isEmitting(); });

    const int finalScore = CurrentScore(m_bubbleSystem);
    // A difference is only logged; the result already booked keeps the predicted score.
    if (finalScore != predictScore)
        Engine::Log::Error("Score is difference from predictScore " + std::to_string(finalScore) + " : " +
                           std::to_string(predictScore));
    if (m_turret != nullptr) m_turret->HideAll();

    if (const float delay = services().WinDelay(); delay > 0.0f) co_await Engine::WaitForSeconds(delay);

    // Stays invalid unless a level of the main group triggers a rescue level. The rescue level is
    // unlocked before the panel opens, so it is available whichever button the player presses.
    LevelName miniGameLevel = LevelName::InvalidLevelName;
    if (levelName.IsValid() && levelName.IsMainGroup()) {
        if (const SaveAliceLevelManager* rescue = SaveAliceLevelManager::Instance())
            miniGameLevel = rescue->GetTriggerLevelName(levelName.index());
        if (miniGameLevel.IsValid())
            if (LevelManager* levels = LevelManager::Instance()) levels->UnlockLevel(miniGameLevel, false);
    }

    if (!classic)
        co_await ShowMiniGameWin(particle);
    else
        co_await ShowWinPanel(miniGameLevel, particle);
}

// Writes the win into the context, the level's status and the inventory. Stars and result are set
// first, so a level without a valid name still has them for its panel although nothing is saved
// for it.
void BubbleGame::OnWinLevel(int score) {
    BubbleGameContext& context = *m_gameContext;
    context.stars = ScoreToStar(score);
    context.levelResultStatus = LevelResultStatus::Win;
    const LevelName level = context.levelName;
    if (!level.IsValid()) return;
    LevelManager* levels = LevelManager::Instance();
    LevelItemData* item = context.levelItem.get();
    LevelStatus* status = item != nullptr ? item->status : nullptr;
    if (status == nullptr) {
        Engine::Log::Error("OnWinLevel: level " + level.ToString() + " has no status");
        return;
    }
    const bool isMainGroup = level.IsMainGroup();
    // Read before the counters rise, since every first-win test below relies on the old value
    // being 0.
    const int oldWinCount = status->winCount;
    ++status->winCount;
    ++item->winCount;
    context.isFirstWin = oldWinCount == 0;

    // Only an improvement counts. With 2 stars on record and 3 now, one star is reported and the
    // rate becomes 3; with 1 star now, the record stays. The report comes first because the
    // difference needs the old rate.
    if (context.stars > status->rate) {
        services().OnStarCollectOnWin(level, context.stars - status->rate);
        if (levels != nullptr)
            levels->SetRate(level, context.stars);
        else
            status->rate = context.stars;
    }

    // The old record is copied out before it can be overwritten. A score equal to the record
    // changes nothing: 1500 against 1500 is no new best.
    context.lastScore = status->score;
    context.newScore = score;
    if (status->score < score) {
        status->score = score;
        services().LevelScore(level, score);
    }
    if (levels != nullptr) levels->SetSaveDirty(level);
    // Winning an old level again, or a first win behind the last unlocked level, does not count as
    // progress.
    if (oldWinCount == 0 && isMainGroup && levels != nullptr && level.index() >= levels->GetLastUnlockedLevelIndex(level.group()))
        services().LevelUP(level);
    if (levels != nullptr) levels->Save();

    // Coins and the tutorial booster belong to the first win alone; a replay can raise stars and
    // score but pays nothing here.
    if (oldWinCount == 0) {
        context.coinWin = services().GetWinCoinForLevel(level, context.stars);
        bool granted = false;
        if (context.coinWin >= 1) {
            services().AddInventoryItem(GameItemName::Name::Coin, context.coinWin);
            granted = true;
        }
        if (const BoosterInfo* booster = scene().TutorialEnergyBooster()) {
            services().AddInventoryItem(booster->boosterName, 1);
            granted = true;
        }
        // What a first win grants is written at once, so that leaving the game right after the win keeps it.
        if (granted) services().SaveGameData();
    }
    // Unlike the coins, collected items count on each win of a main level, repeats included.
    if (isMainGroup)
        if (CollectionActivityManager* collection = CollectionActivityManager::Instance())
            collection->OnCollectFromGameResult(*m_inGameCollectionStatistic);
}

// Walks the thresholds and stops at the first one not reached, so they must be in ascending order.
// With 100, 200 and 300, a score of 200 gives 2 stars, because reaching a threshold exactly is
// enough. The clamp covers a level with more thresholds than stars.
int BubbleGame::ScoreToStar(int score) const {
    const BubbleLevelDef* def = m_gameContext->levelDef();
    if (def == nullptr) return 0;
    int stars = 0;
    for (int threshold : def->scores) {
        if (score < threshold) break;
        ++stars;
    }
    return std::clamp(stars, 0, kMaxStars);
}

// Waits for the player's answer, may ask for a rating, clears the panel away and only then leaves
// the level. The answer is kept in a local, so the panel can be gone by the time it is used.
Engine::Routine BubbleGame::ShowWinPanel(LevelName newMiniGameLevel, Engine::GameObject* particle) {
    BubbleGameContext& context = *m_gameContext;
    const LevelName level = context.levelName;
    std::shared_ptr<ILevelPanel> panel = scene().OpenWinPanel(*this, newMiniGameLevel.IsValid());
    // Close is the answer when there is no panel, which leads to the level map by the default
    // branch below.
    auto code = WinPanelCode::Close;
    if (panel != nullptr) {
        co_await Engine::WaitUntil([&panel] { return panel->completionCode() != 0; });
        code = static_cast<WinPanelCode>(panel->completionCode());
    } else {
        Engine::Log::Error("The scene has no win panel: the level map opens");
    }
    // Remembers that a rating prompt was shown, so that the player does not get an interstitial
    // right after it. Retry skips the prompt.
    bool rateUIIsShow = false;
    if ((code == WinPanelCode::Next || code == WinPanelCode::Close) && level.IsValid() && level.IsMainGroup() &&
        services().ShouldShowRateForLevel(level.index())) {
        rateUIIsShow = true;
        co_await RateCo();
    }
    if (panel != nullptr) panel->Close(false);
    scene().FadeMusicTo(kNormalMusicVolume);
    // The pause is lifted only after the panel has really gone.
    if (panel != nullptr) co_await Engine::WaitWhile([&panel] { return panel->Exists(); });
    context.gameIsPaused = false;
    if (particle != nullptr) Engine::Destroy(particle);

    switch (code) {
    case WinPanelCode::Next:
        if (level.IsValid() && level.IsMainGroup() && level.index() < kNextLevelIndexBound) {
            // A newly triggered rescue level takes the place of the next main level; without one,
            // index 4 is followed by index 5 of the same group.
            if (newMiniGameLevel.IsValid())
                StartRoutine(PlaySaveAliceLevelCo(newMiniGameLevel));
            else
                StartRoutine(NextLevelCo(LevelName(level.group(), level.index() + 1), {}, !rateUIIsShow));
        } else {
            GotoLevelMap(true, !rateUIIsShow);
        }
        break;
    case WinPanelCode::Retry:
        RetryLevel({}, {});
        break;
    // Also catches any code the panel may return beyond those named here.
    default:
        GotoLevelMap(false, !rateUIIsShow);
        break;
    }
}

// Shows the stop panel and then the win panel, with a delay between them. Without a rescue manager
// only the delay remains, and the level map opens all the same.
Engine::Routine BubbleGame::ShowMiniGameWin(Engine::GameObject* particle) {
    if (m_saveAliceManager != nullptr) co_await m_saveAliceManager->ShowStopPanel();
    co_await Engine::WaitForSeconds(kMiniGameWinPanelDelay);
    if (m_saveAliceManager != nullptr) co_await m_saveAliceManager->ShowWinPanel();
    m_gameContext->gameIsPaused = false;
    if (particle != nullptr) Engine::Destroy(particle);
    scene().FadeMusicTo(kNormalMusicVolume);
    co_await Engine::NextFrame();
    GotoLevelMap(true, false);
}

// Goes to the level map if the level does not exist, as after the last one. Otherwise the coin
// price and the retry ban of the current start carry over to the next, and the interstitial flag
// is left for GameStartCo to act on.
Engine::Routine BubbleGame::NextLevelCo(LevelName levelName, std::vector<BubbleGamePreBoosterType> preBoosters,
                                        bool showInterstitialOnStartupCauseByWin) {
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || levels->GetLevel(levelName) == nullptr) {
        GotoLevelMap(false, false);
        co_return;
    }
    levels->UnlockLevel(levelName, false);
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelName = levelName;
    param->preBoosters = std::move(preBoosters);
    if (const auto& current = m_gameContext->startParam) {
        param->coinToPlay = current->coinToPlay;
        param->canNotRetry = current->canNotRetry;
    }
    param->showInterstitialOnStartupCauseByWin = showInterstitialOnStartupCauseByWin;
    StartGame(std::move(param));
    co_return;
}

// Starts from fresh parameters, so neither the coin price nor the retry ban of the level just won
// is carried over.
Engine::Routine BubbleGame::PlaySaveAliceLevelCo(LevelName levelName) {
    if (LevelManager* levels = LevelManager::Instance()) levels->UnlockLevel(levelName, false);
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelName = levelName;
    StartGame(std::move(param));
    co_return;
}

// The services are told after one frame, before the panel is checked, so the prompt counts as
// shown even when the scene has no panel for it.
Engine::Routine BubbleGame::RateCo() {
    std::shared_ptr<ILevelPanel> panel = scene().OpenRatePanel();
    co_await Engine::NextFrame();
    services().OnRateUIShown(m_gameContext->levelName.index());
    if (panel == nullptr) co_return;
    co_await Engine::WaitUntil([&panel] { return panel->completionCode() != 0; });
    panel->Close(false);
}

}  // namespace Morvu::BubbleGameNS
