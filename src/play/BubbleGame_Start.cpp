// The level's start: from a reset scene to the first shot.
#include <algorithm>
#include <set>
#include <string>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/BoardPhysicsScene.h"
#include "board/BoosterInfo.h"
#include "board/BubbleDefBuilder.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleSystem.h"
#include "board/ShootBubbleQueue.h"
#include "board/Stage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/ILevelStartParts.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"
#include "play/LoadLevelToBoard.h"
#include "play/MainCharacter.h"
#include "play/PhysicsIndicatorController.h"
#include "play/PlayerAimInput.h"
#include "play/SaveAliceManager.h"

namespace Morvu::BubbleGameNS {

namespace {
template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A missing show counts as finished, so the waits on it end at once and need no null check of
// their own.
bool IsRunning(const std::shared_ptr<IRewardShow>& show) { return show != nullptr && show->IsRunning(); }
}  // namespace

// Falls back to the default services, so callers get a usable reference even when none were set.
ILevelServices& BubbleGame::services() const { return m_services != nullptr ? *m_services : ILevelServices::Default(); }

const BubbleGameTargetData* BubbleGame::GameTargetData() const { return scene().GameTargetData(); }

void BubbleGame::LogSkippedStepOnce(const char* step, const char* sequence) {
    // The key joins sequence and step, so the same step skipped in two sequences is logged once
    // for each. insert reports true only for a line not yet in the set.
    const std::string line = std::string(sequence) + ": " + step;
    if (s_skippedStepsLogged.insert(line).second) Engine::Log::Info(line);
}

// The goal and the collection targets.

void BubbleGame::SetupGameTarget() {
    // The goal follows from what lies on the board, so the bubbles must be in place before this
    // runs. Gems come before powers: with 3 gems and 2 powers the target is 3 gems and the powers
    // are not counted. With neither, or with no board, the goal is to clear all colour bubbles.
    Board* board = m_board();
    const auto count = [board](BubbleKind::Type type) { return board != nullptr ? board->GetKind(type).Count() : 0; };
    // The target needs a whole bubble definition, not just a kind, so one is made from the kind
    // and run through the builder first.
    const auto collect = [this](BubbleKind::Type type, int32_t n) {
        BubbleDef def;
        def.kindType = type;
        BubbleDefBuilder::Build(def);
        m_gameTarget->SetCollectTarget(n, def);
    };
    if (const int32_t gems = count(BubbleKind::Type::GemCollect); gems > 0)
        collect(BubbleKind::Type::GemCollect, gems);
    else if (const int32_t powers = count(BubbleKind::Type::Power); powers > 0)
        collect(BubbleKind::Type::Power, powers);
    else
        m_gameTarget->SetClearAllColorBubbleTarget();
    if (m_gameModeContext->currentGameModeType == BubbleGameModeType::SaveAlice && m_saveAliceManager != nullptr)
        m_saveAliceManager->SetTime(m_gameModeContext->countDownStartTimeInSeconds);
}

// The index starts at zero, so index + 2 is the number of the following level. With a collection
// level of 10, the first level to pass is index 8, which is level 9. The treasure target below
// does not depend on the level at all.
void BubbleGame::AddCollectionTarget() {
    const LevelName& level = m_gameContext->levelName;
    if (services().CanDoCollection() && level.IsValid() && level.IsMainGroup() &&
        level.index() + 2 >= kBoosterCollectionLevel)
        m_inGameCollectionStatistic->AddAnyBoosterCollectTarget();
    if (services().IsTreasureActivityStarted()) m_inGameCollectionStatistic->AddAnyOnboardColorBubbleCollectTarget();
}

// Keeps the count for the statistic and the source for later checks; GameStartCo searches the same
// list for the video watched at the start.
void BubbleGame::OnWatchRewardVideo(WatchVideoSource source) {
    ++m_levelStatistic->m_watchVideoCount;
    m_gameContext->watchedRewardVideos.push_back(source);
}

// Offers the choice only on a level that was lost before and never won, when the player brings no
// boosters and a video is available.
bool BubbleGame::ShouldShowRandomBoosterChoice() const {
    const BubbleGameContext& context = *m_gameContext;
    if (!context.levelName.IsValid() || !context.boosterList.empty()) return false;
    const LevelStatus* status = context.levelItem != nullptr ? context.levelItem->status : nullptr;
    if (status == nullptr || status->loseCount <= 0 || status->winCount != 0) return false;
    if (!services().HasRewardVideo(kRandomBoosterVideoPage)) return false;
    const std::vector<BoosterInfo>* boosters = scene().BoosterInfos();
    if (boosters == nullptr || boosters->empty()) return false;
    int highestUnlock = 0;
    for (const BoosterInfo& info : *boosters) highestUnlock = std::max(highestUnlock, info.unlockLevel);
    // Every booster must already be unlocked, which lets RandomBoosterChoiceCo pick from the full
    // list without a filter. With a highest unlock level of 12, level 12 (index 11) fails because
    // 12 < 12 is false, and level 13 passes.
    return highestUnlock < context.levelName.index() + 1;
}

// The start sequence.

Engine::Routine BubbleGame::GameStartCo() {
    // Runs in a fixed order: prepare the scene, load the board, fill the turret, hand out the
    // rewards one after another, show the tutorials, and only then open the game. gameIsStarted
    // stays false and the player cannot aim until the steps they depend on are done.
    BubbleGameContext& context = *m_gameContext;
    ILevelServices& out = services();
    // NextLevelCo sets this flag when the level follows a win and no rating prompt was shown.
    if (context.startParam != nullptr && context.startParam->showInterstitialOnStartupCauseByWin)
        out.ShowInterstitial(kInterstitialPlacementSuccess);
    out.VisitGameScreen();
    SetupTheme();
    out.RequestBannerHide(this);
    // Counted before the board is loaded, so a level left early still counts as played.
    if (context.levelItem != nullptr && context.levelItem->status != nullptr) ++context.levelItem->status->playCount;
    m_levelStatistic->m_services = m_services;
    // The restart comes before AddCollectionTarget, so the targets added next belong to this
    // level's statistic.
    m_inGameCollectionStatistic->RestartStatistic();
    AddCollectionTarget();
    scene().OnGamePreStart();
    Engine::Log::Info("Start Level " + std::to_string(context.levelName.index() + 1));
    // The seed has to be settled here, because the shoot queue below is built from
    // context.levelSeed.
    SetupSeed();
    if (m_turret != nullptr) {
        // Stands in for a missing level definition. It is static because the code below holds a
        // reference to it.
        static const BubbleLevelDef kNoLevel;
        const BubbleLevelDef* levelDef = context.levelDef();
        const BubbleLevelDef& level = levelDef != nullptr ? *levelDef : kNoLevel;
        // Endless ammunition is passed to the turret as a ball count of 0, whatever the level
        // itself states.
        m_turret->SetupShootQueue(context.levelSeed, level.bubbleColors, level.shootQueue,
                                  m_gameModeContext->infinityAmmo ? 0 : level.ballCount);
    }
    scene().SetupBackgroundTheme(context.levelItem != nullptr && context.levelItem->isHardLevel);
    if (m_mainCharacter != nullptr && m_mainCharacter->m_isCharacterEnabled) {
        m_mainCharacter->gameObject()->SetActive(true);
        m_mainCharacter->SetupForEntryAnimation();
        m_mainCharacter->PlayAnimation(MainCharacter::State::Idle, true);
    }
    // The wall and the level's bubbles are set up only after the physics scene exists, so the
    // start holds here until its object is there.
    co_await Engine::WaitUntil([] { return BoardPhysicsScene::s_sceneObject != nullptr; });

    if (m_boosterManager != nullptr) m_boosterManager->UpdateBoosterView();
    if (m_stage != nullptr) m_stage->SetupWall(*this);
    if (const BubbleLevelDef* levelDef = context.levelDef()) scene().SetScoreMilestone(levelDef->scores);
    scene().HideBottomUI(false);
    if (Board* board = m_board(); board != nullptr && board->m_boardTopTransform != nullptr)
        board->m_boardTopTransform->gameObject()->SetActive(false);
    scene().SetupRescuedBirds();
    // A replay may still carry the flags of the last ending. A completed or paused flag left set
    // would make OnPlayerAim refuse shots, and a started flag would let the video button and the
    // energy tutorial in too early.
    context.gameIsCompleted = false;
    context.gameIsStarted = false;
    context.gameIsPaused = false;

    // Held in a member so that the loader outlives the waits of its own routine; a loader from an
    // earlier start is destroyed by the assignment.
    m_loadLevelToBoard = std::make_unique<LoadLevelToBoard>();
    co_await m_loadLevelToBoard->LoadLevelCo(*this);

    // Comes after the load, because the target type depends on the bubbles found on the board.
    m_levelStatistic->LevelStart(context, m_gameTarget->m_targetType);
    if (m_turret != nullptr) {
        // Aiming and the preview line get the same point, the front slot, so that the line shown
        // and the shot fired start from one place.
        const Engine::Vector3 front = m_turret->GetSlotPosition(0);
        if (m_aimInput != nullptr) m_aimInput->SetStartPosition({front.x, front.y});
        if (m_physicsIndicatorController != nullptr) m_physicsIndicatorController->SetStartPosition({front.x, front.y});
    }
    if (m_boardManager != nullptr) m_boardManager->UpdateBubbleColorStats();
    scene().HideLoadingOverlay();
    co_await Engine::NextFrame();
    if (m_turret != nullptr) m_turret->ShowPlayerBubbleCount();
    co_await Engine::NextFrame();
    if (m_turret != nullptr) m_turret->FillSlots();
    // The pause before the next step. A step that is skipped costs no time, and one that runs
    // switches the pause for those after it. With SuperShoot alone, its step waits kStartStepDelay
    // and the tutorial then waits kStartStepDelayAfterReward.
    float stepDelay = kStartStepDelay;

    const bool levelIsValid = context.levelName.IsValid();
    // The mark set by ShowSpecialOfferCo keeps the offer from coming back on the same level.
    if (levelIsValid && context.levelItem != nullptr && context.levelItem->isHardLevel &&
        !scene().IsSpecialLevelOfferMarked(context.levelName.index()))
        co_await ShowSpecialOfferCo();
    // Must come before the booster step: a booster won here is added to context.boosterList and is
    // handed out from there. The pause is switched even if the player declines.
    if (ShouldShowRandomBoosterChoice()) {
        co_await RandomBoosterChoiceCo();
        stepDelay = kStartStepDelayAfterReward;
    }

    // Both sources are added up first, so a player who has both sees one show for the sum and not
    // two in a row.
    int extraBubbles = 0;
    if (Contains(context.watchedRewardVideos, WatchVideoSource::InGame_GameStart)) extraBubbles += kPanelVideoBubbleCount;
    if (Contains(context.preBoosters, BubbleGamePreBoosterType::FiveColorBubble)) extraBubbles += kPreBoosterBubbleCount;
    if (extraBubbles > 0) {
        co_await Engine::WaitForSeconds(stepDelay);
        m_levelStatistic->m_extraBubbleCount += extraBubbles;
        co_await RewardColorBubbleCo(extraBubbles);
        stepDelay = kStartStepDelayAfterReward;
    }
    if (Contains(context.preBoosters, BubbleGamePreBoosterType::FireElf)) {
        co_await Engine::WaitForSeconds(stepDelay);
        co_await RewardFireElfCo(kPreBoosterFireElfCount);
        stepDelay = kStartStepDelayAfterReward;
    }
    if (Contains(context.preBoosters, BubbleGamePreBoosterType::SuperShoot)) {
        co_await Engine::WaitForSeconds(stepDelay);
        // Only a valid level plays the unlocking show; otherwise the turret is unlocked directly,
        // with the same state as the result.
        if (levelIsValid)
            co_await UnlockSuperShooterCo();
        else if (m_turret != nullptr)
            m_turret->SetSuperShooterUnlockState(true);
        stepDelay = kStartStepDelayAfterReward;
    }
    if (!context.boosterList.empty()) {
        co_await Engine::WaitForSeconds(stepDelay);
        co_await RewardBoosterCo(context.boosterList);
        // Emptied once handed out, so the context no longer lists boosters the player already has.
        context.boosterList.clear();
        stepDelay = kStartStepDelayAfterReward;
    }
    const bool autoTest = out.IsAutoLoadLevelTestMode();
    if (levelIsValid && context.levelName.IsMainGroup() && !autoTest) {
        co_await Engine::WaitForSeconds(stepDelay);
        co_await ShowStartupTutorialCo();
    }

    // From here on the video button and the energy-full tutorial may react, while aiming stays off
    // until the busy wait below is over.
    context.gameIsStarted = true;
    scene().OnGameStarted();
    UseRandomFullEnergyBooster();
    co_await EnableCollectItemGameActivityCo();

    // The steps just before can leave the turret or the board at work, so input is enabled only
    // when that has settled.
    co_await Engine::WaitWhile([this] { return IsBusy(); });
    if (m_aimInput != nullptr) m_aimInput->EnableInput();
    co_await Engine::NextFrame();
    if (scene().IsSupportBannerLayout()) out.RequestBannerShow(this, false);
    if (autoTest) {
        // The automatic test books the level as won without a shot being fired.
        if (context.levelItem != nullptr && context.levelItem->status != nullptr) ++context.levelItem->status->winCount;
        LogSkippedStepOnce("the automatic level test goes on with the level map's next level");
    }
}

// The level is marked before the panel is opened, so the offer is used up even when the scene has
// no panel for it.
Engine::Routine BubbleGame::ShowSpecialOfferCo() {
    const int levelIndex = m_gameContext->levelName.index();
    scene().MarkSpecialLevelOffer(levelIndex);
    services().ShowSpecialLevelOffer(levelIndex);
    IStartPanel* panel = scene().OpenSpecialLevelOfferPanel();
    if (panel == nullptr) {
        LogSkippedStepOnce("no special level offer panel");
        co_return;
    }
    // A completion code of 0 means the panel has no answer yet; the other panels of the level are
    // waited on in the same way.
    co_await Engine::WaitUntil([panel] { return panel->completionCode() != 0; });
    panel->Close(false);
}

// The game is paused while the panel is up, and the pause is lifted both when no panel exists and
// after any answer. Only the video answer leads to a booster.
Engine::Routine BubbleGame::RandomBoosterChoiceCo() {
    constexpr int kVideo = 1;
    m_gameContext->gameIsPaused = true;
    co_await Engine::NextFrame();
    IStartPanel* panel = scene().OpenRandomBoosterPanel();
    if (panel == nullptr) {
        LogSkippedStepOnce("no random booster panel");
        m_gameContext->gameIsPaused = false;
        co_return;
    }
    co_await Engine::WaitUntil([panel] { return panel->completionCode() != 0; });
    const int code = panel->completionCode();
    panel->Close(false);
    m_gameContext->gameIsPaused = false;
    if (code != kVideo) co_return;
    const std::vector<BoosterInfo>* boosters = scene().BoosterInfos();
    if (boosters == nullptr || boosters->empty()) co_return;
    const int pick = Engine::Random::Range(0, static_cast<int>(boosters->size()));
    // The list gets its own clone, so later changes to it leave the scene's booster table alone.
    // GameStartCo hands the booster out in its booster step.
    m_gameContext->boosterList.push_back((*boosters)[static_cast<size_t>(pick)].bubbleDef.Clone());
    OnWatchRewardVideo(WatchVideoSource::RandomBooster);
}

// The bubbles are given by the loop and not by the show, so they arrive even when the show is
// missing. For 5 bubbles there are 5 additions and 5 intervals, then a wait for whatever the show
// still has to play.
Engine::Routine BubbleGame::RewardColorBubbleCo(int bubbleCount) {
    std::shared_ptr<IRewardShow> show = scene().ShowRewardColorBubble(bubbleCount);
    if (show == nullptr) LogSkippedStepOnce("no show for the extra colour bubbles");
    co_await Engine::WaitForSeconds(kRewardShowLeadIn);
    for (int i = 0; i < bubbleCount; ++i) {
        if (m_turret != nullptr && m_turret->m_shootBubbleQueue != nullptr)
            m_turret->m_shootBubbleQueue->AddPlayerColorBubble(1);
        co_await Engine::WaitForSeconds(kRewardBubbleInterval);
    }
    co_await Engine::WaitWhile([&show] { return IsRunning(show); });
}

Engine::Routine BubbleGame::RewardFireElfCo(int fireElfCount) {
    // The show gives the fire elves to their bubbles; without it there is no one to hand them out.
    std::shared_ptr<IRewardShow> show = scene().ShowRewardFireElf(fireElfCount);
    if (show == nullptr) {
        LogSkippedStepOnce("no show for the fire elves");
        co_return;
    }
    // The show gets one frame before its running state is asked for the first time.
    co_await Engine::NextFrame();
    co_await Engine::WaitWhile([&show] { return IsRunning(show); });
}

// The show is only decoration here: the shooter is unlocked with or without it. The slots are
// filled after the unlock so that they follow the new state.
Engine::Routine BubbleGame::UnlockSuperShooterCo() {
    std::shared_ptr<IRewardShow> show = scene().ShowUnlockSuperShooter();
    if (show == nullptr) {
        LogSkippedStepOnce("no show for the super shooter");
    } else {
        co_await Engine::WaitForSeconds(kRewardShowLeadIn);
        co_await Engine::WaitWhile([&show] { return IsRunning(show); });
    }
    if (m_turret != nullptr) {
        m_turret->SetSuperShooterUnlockState(true);
        m_turret->FillSlots();
    }
}

// Takes the list by value, so the routine owns its boosters across the waits and does not lean on
// the list that the caller clears.
Engine::Routine BubbleGame::RewardBoosterCo(std::vector<BubbleDef> boosterList) {
    // The show hands each booster to its slot of the booster bar.
    std::shared_ptr<IRewardShow> show = scene().ShowRewardBooster(boosterList);
    if (show == nullptr) {
        LogSkippedStepOnce("no show for the boosters");
        co_return;
    }
    co_await Engine::WaitForSeconds(kRewardShowLeadIn);
    co_await Engine::WaitWhile([&show] { return IsRunning(show); });
}

Engine::Routine BubbleGame::ShowStartupTutorialCo() {
    if (!scene().HasStartupTutorials()) {
        LogSkippedStepOnce("no start-of-level tutorials");
        co_return;
    }
    co_await scene().ShowStartupTutorialCo(m_gameContext->levelName);
}

Engine::Routine BubbleGame::EnableCollectItemGameActivityCo() { co_return; }

}  // namespace Morvu::BubbleGameNS
