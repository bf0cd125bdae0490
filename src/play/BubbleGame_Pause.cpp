// Pausing the level, retrying it and leaving it for the level map.
#include <memory>

#include "board/BoardManager.h"
#include "board/BubbleGameStartParam.h"
#include "board/LevelMapStartContext.h"
#include "board/Stage.h"
#include "core/LevelStatus.h"
#include "engine/render/Camera.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/ILevelEndParts.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/LevelStatistic.h"

namespace Morvu::BubbleGameNS {

void BubbleGame::ShowSettingsPanel() {
    const BubbleGameContext& context = *m_gameContext;
    if (!context.gameIsStarted || context.gameIsPaused || IsBusy()) return;
    // Set before the routine starts, so a second call is stopped by the guard above and cannot
    // open another panel.
    m_gameContext->gameIsPaused = true;
    StartRoutine(ShowSettingsPanelCo());
}

// Close resumes the level. Restart and Home leave it, after a warning when the attempt would count
// as lost.
Engine::Routine BubbleGame::ShowSettingsPanelCo() {
    BubbleGameContext& context = *m_gameContext;
    std::shared_ptr<ILevelPanel> settingsPanel = scene().OpenPausePanel(*this);
    services().ShowInterstitial(kInterstitialPlacementPause);
    // Also the result when no panel opens: the pause is lifted and play goes on.
    auto settingsCompletionCode = PausePanelCode::Close;
    if (settingsPanel != nullptr) {
        co_await Engine::WaitUntil([&settingsPanel] { return settingsPanel->completionCode() != 0; });
        settingsCompletionCode = static_cast<PausePanelCode>(settingsPanel->completionCode());
        settingsPanel->Close(false);
    }
    context.gameIsPaused = false;
    if (settingsCompletionCode != PausePanelCode::Restart && settingsCompletionCode != PausePanelCode::Home) co_return;

    // An attempt is lost once a colour bubble was shot or a player or energy booster was used.
    // Leaving an untouched level skips the warning and the loss.
    const bool willLose = m_levelStatistic->m_shootColorBubbleCount > 0 || !m_levelStatistic->m_inGamePlayerBoosters.empty() ||
                          !m_levelStatistic->m_inGameEnergyBoosters.empty();
    if (willLose) {
        context.gameIsPaused = true;
        std::shared_ptr<ILevelPanel> loseLivesWarningPanel = scene().OpenQuitGamePanel();
        // Without a warning panel the answer stays Close, so the level goes on and is not lost
        // unasked.
        auto quitCode = QuitPanelCode::Close;
        if (loseLivesWarningPanel != nullptr) {
            co_await Engine::WaitUntil([&loseLivesWarningPanel] { return loseLivesWarningPanel->completionCode() != 0; });
            quitCode = static_cast<QuitPanelCode>(loseLivesWarningPanel->completionCode());
        }
        // LoseCo waits for the pause to end before it does anything, so the flag may not stay set
        // here.
        context.gameIsPaused = false;
        if (loseLivesWarningPanel != nullptr) loseLivesWarningPanel->Close(false);
        if (quitCode != QuitPanelCode::Ok) co_return;
    }

    const LevelName level = context.levelName;
    if (settingsCompletionCode == PausePanelCode::Home && level.IsValid()) services().LevelQuit(level);
    if (level.IsValid() && level.IsMainGroup()) services().RestartLevel(level.index());

    if (willLose) {
        // LoseCo reports the level end and offers retry or map itself. The return keeps the report
        // below from being sent a second time, and the choice between Home and Restart no longer
        // counts.
        co_await LoseCo(false);
        co_return;
    }
    static const LevelStatus kNoStatus;
    const LevelStatus& status =
        context.levelItem != nullptr && context.levelItem->status != nullptr ? *context.levelItem->status : kNoStatus;
    m_levelStatistic->LevelEnd(context, false, m_turret != nullptr ? m_turret->GetBubbleCount() : 0, context.retryCount, 0, 0,
                               m_turret != nullptr ? m_turret->switchSlotCount() : 0, status, m_gameTarget->m_targetType);
    if (settingsCompletionCode == PausePanelCode::Home)
        GotoLevelMap(false, false);
    else
        RetryLevel({}, {});
}

// Starts its own routine, so the caller can finish while the retry waits for an advertisement or
// the lives shop.
void BubbleGame::RetryLevel(std::vector<BubbleGamePreBoosterType> preBoosters,
                            std::vector<BubbleGamePreBoosterType> preBoostersByVideo) {
    StartRoutine(RetryLevelCo(std::move(preBoosters), std::move(preBoostersByVideo)));
}

Engine::Routine BubbleGame::RetryLevelCo(std::vector<BubbleGamePreBoosterType> preBoosters,
                                         std::vector<BubbleGamePreBoosterType> preBoostersByVideo) {
    BubbleGameContext& context = *m_gameContext;
    services().ShowInterstitial(kInterstitialPlacementFail);
    // Counted before the lives are checked, so an attempt that ends on the map for lack of lives
    // still raises it.
    ++context.retryCount;
    if (!services().IsUnlimitedLives() && services().GetLivesCount() == 0) {
        context.gameIsPaused = true;
        std::shared_ptr<ILevelPanel> livesShopPanel = scene().OpenLivesShopPanel();
        if (livesShopPanel != nullptr) {
            co_await Engine::WaitUntil([&livesShopPanel] { return livesShopPanel->completionCode() != 0; });
        }
        // Lifted before the count is checked, since GotoLevelMap cannot proceed while the game is
        // paused.
        context.gameIsPaused = false;
        if (livesShopPanel != nullptr) livesShopPanel->Close(true);
        if (services().GetLivesCount() == 0) {
            GotoLevelMap(false, false);
            co_return;
        }
    }
    // From here ShowSettingsPanel refuses to open until the game is marked as started again.
    context.gameIsStarted = false;
    // The retry works on a copy, so the current parameters stay unchanged while every setting
    // except the pre-boosters carries over.
    std::shared_ptr<BubbleGameStartParam> clone =
        context.startParam != nullptr ? std::make_shared<BubbleGameStartParam>(*context.startParam)
                                      : std::make_shared<BubbleGameStartParam>();
    // Default parameters do not carry the current level, so it is filled in; a copied set keeps
    // its own.
    if (context.startParam == nullptr) clone->levelName = context.levelName;
    // Replaces the old lists instead of adding to them: a restart from the settings panel passes
    // empty lists and so drops the pre-boosters of the previous start.
    clone->preBoosters = std::move(preBoosters);
    clone->preBoostersByVideo = std::move(preBoostersByVideo);
    StartGame(std::move(clone));
}

void BubbleGame::GotoLevelMap(bool playNext, bool showInterstitialOnStartupCauseByWin) {
    // One leave at a time: a second one would wait for the next level to go on and take it to the map.
    if (m_leaveRoutine.IsRunning()) {
        Engine::Log::Info("The level is already leaving for the map");
        return;
    }
    m_leaveRoutine = StartRoutine(GotoLevelMapCo(playNext, showInterstitialOnStartupCauseByWin));
}

// Hands the result to the map or returns to the editor, then waits for the screen change before it
// empties the board.
Engine::Routine BubbleGame::GotoLevelMapCo(bool playNext, bool showInterstitialOnStartupCauseByWin) {
    BubbleGameContext& context = *m_gameContext;
    // Whoever holds the pause finishes first. The flag is then taken again and stays set for the
    // rest of this routine, which keeps booster clicks and the settings panel out.
    co_await Engine::WaitWhile([this] { return m_gameContext->gameIsPaused; });
    context.gameIsPaused = true;
    if (m_stage != nullptr && m_stage->m_camera != nullptr) m_stage->m_camera->setDepth(0.0f);
    if (context.startParam != nullptr && context.startParam->isFromEditor) {
        services().StartEditorScene();
    } else {
        // The map receives its own record of the level and result, so it does not depend on this
        // controller's context after the board is gone.
        auto mapContext = std::make_shared<LevelMapStartContext>();
        mapContext->playingLevel = context.levelName;
        mapContext->levelResultStatus = context.levelResultStatus;
        mapContext->playNext = playNext;
        mapContext->showInterstitialOnStartupCauseByWin = showInterstitialOnStartupCauseByWin;
        services().ShowLevelMap(std::move(mapContext));
    }
    co_await Engine::WaitWhile([this] { return scene().HasAnyPanel(); });
    co_await Engine::WaitWhile([this] { return scene().IsOnlyOneCameraEnabled(); });
    co_await Engine::WaitWhile([this] { return scene().IsBlackFading(); });
    // The board is cleared under nothing that still runs: a round resolving or a shot in flight ends first.
    co_await Engine::WaitWhile([this] { return IsBusy(); });
    // Comes after the waits and before OnSceneStop, so the content is cleared before the scene's
    // stop handling runs.
    if (m_boardManager != nullptr) m_boardManager->ClearBoardContent();
    OnSceneStop();
}

}  // namespace Morvu::BubbleGameNS
