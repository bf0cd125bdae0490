// The shot loop of the level controller: aim, shot, flight's end, the decision after each round, booster
// clicks, the energy-full tutorial and the extra-shots video.
#include "board/BoosterInfo.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleKind.h"
#include "board/BubbleSystem.h"
#include "board/BubbleTagDef.h"
#include "board/BubbleView.h"
#include "board/PlayerBubbleInfo.h"
#include "board/ShootBubbleQueue.h"
#include "core/SceneName.h"
#include "data/AudioManager.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"
#include "play/MainCharacter.h"
#include "play/PhysicsIndicatorController.h"
#include "play/PlayerAimInput.h"

namespace Morvu::BubbleGameNS {

namespace {
// Takes the sound as a pointer to a member of AudioManager, so the null check on the instance sits
// in one place; without an audio manager nothing plays.
void PlaySound(void (AudioManager::*play)()) {
    if (AudioManager* audio = AudioManager::Instance()) (audio->*play)();
}
}  // namespace

// Handles one input report. While the pointer is down and a shot is ready, the hold time grows; a
// report with the pointer up and a shot still ready fires. A busy turret, a pause, a finished game
// or an empty front slot blocks both the preview and the shot.
void BubbleGame::OnPlayerAim(InputData& inputData) {
    const BubbleGameContext& context = *m_gameContext;
    const BubbleDef* readyShot = m_turret != nullptr ? m_turret->GetReadyShootBubbleDef() : nullptr;
    const bool shotReady =
        readyShot != nullptr && inputData.goodShoot && !IsBusy() && !context.gameIsPaused && !context.gameIsCompleted;
    const bool aiming = inputData.isDown && shotReady;
    // Compares the hold time from before this report's delta, while the top bar below uses the
    // updated one. With a delay of 0.10 and a stored time of 0.09, a delta of 0.02 changes the bar
    // now and shows the preview on the next report.
    ShowAimPreview(inputData.dir, aiming && m_aimDuration > kAimPreviewDelay, readyShot);
    if (!inputData.isDown && shotReady) m_turret->ShootBubble(inputData.dir);
    // Falls back to zero as soon as aiming stops for any reason, so the next press has to outlast
    // the delay again.
    m_aimDuration = aiming ? m_aimDuration + Engine::Time::deltaTime() : 0.0f;
    scene().SetTopBarAlphaWithAnimation(aiming && m_aimDuration > kAimPreviewDelay ? kAimingTopBarAlpha : 1.0f);
}

// readyShot can be null here, but OnPlayerAim then passes show as false.
void BubbleGame::ShowAimPreview(Engine::Vector2 dir, bool show, const BubbleDef* readyShot) {
    if (m_physicsIndicatorController != nullptr) m_physicsIndicatorController->OnInput(dir, show, readyShot);
}

// The definition is read and counted before the shot goes to the board, because the flight can end
// inside that call and the view may be recycled by then.
void BubbleGame::OnShootBubble(BubbleView* bubbleView, bool isBooster, bool isEnergyBooster, Engine::Vector2 direction) {
    const BubbleDef* def = bubbleView != nullptr ? bubbleView->m_def : nullptr;
    // A booster view without a definition lands in neither count: the first test needs the
    // definition, the second a shot that is no booster.
    if (isBooster && def != nullptr)
        m_levelStatistic->UseBooster(*def, !isEnergyBooster);
    else if (!isBooster)
        ++m_levelStatistic->m_shootColorBubbleCount;
    if (def != nullptr) m_inGameCollectionStatistic->CollectShootBubble(*def);
    const bool accepted = m_bubbleSystem != nullptr && m_bubbleSystem->ShootPlayerBubble(bubbleView, direction);
    // A shot whose flight ended at once (it went back to the turret) no longer owns its view.
    const bool inFlight = accepted && (m_bubbleMovement == nullptr || m_bubbleMovement->IsRunning());
    // The trail is taken off again by OnPlayerBubbleMoveCompleted or ReturnShotToTurret. Adding
    // one after the flight has ended would come too late for either removal.
    if (inFlight && scene().IsColorBubbleView(bubbleView)) scene().AddTrail(bubbleView);
    if (inFlight && bubbleView != nullptr && bubbleView->m_bubbleKind() == BubbleKind::Type::FireBall) {
        const Engine::Vector3 from = m_turret != nullptr ? m_turret->GetSlotPosition(0) : bubbleView->transform().position();
        scene().OnFireBallShot(bubbleView, from, direction);
    }
    PlaySound(&AudioManager::PlayShoot);
}

// The view is fetched before the board system ends the move, so removing the trail does not depend
// on what that call leaves in the record.
void BubbleGame::OnPlayerBubbleMoveCompleted(PlayerBubbleInfo& playerBubble) {
    BubbleView* view = playerBubble.bubbleView;
    if (m_bubbleSystem != nullptr) m_bubbleSystem->EndPlayerBubbleMove(playerBubble);
    if (scene().IsColorBubbleView(view)) scene().RemoveTrail(view);
}

// Undoes a shot: the definition goes back into the player queue, the trail comes off while the
// view is still in use, and then the view is recycled. Both pointers are cleared last, so the
// record cannot lead to a view that may already serve another bubble.
void BubbleGame::ReturnShotToTurret(PlayerBubbleInfo& playerBubble) {
    BubbleView* view = playerBubble.bubbleView;
    if (playerBubble.bubbleDef != nullptr && m_turret != nullptr && m_turret->m_shootBubbleQueue != nullptr)
        m_turret->m_shootBubbleQueue->PushPlayerQueue(*playerBubble.bubbleDef, true);
    if (view != nullptr) {
        if (scene().IsColorBubbleView(view)) scene().RemoveTrail(view);
        scene().RecycleBubbleView(view);
    }
    playerBubble.bubbleView = nullptr;
    playerBubble.bubbleDef = nullptr;
    Engine::Log::Info("The shot found no way onto the board and went back to the turret");
}

// The goal is checked before the remaining shots, so a last shot that completes the target wins
// even with a count of zero. Only a round that neither wins nor runs out of bubbles refills the
// slots.
void BubbleGame::OnRoundCompleted() {
    if (m_bubbleSystem != nullptr && m_bubbleSystem->IsPlayerBubbleCauseColorMatch())
        ++m_levelStatistic->m_playerBubbleCauseColorMatchCount;
    m_gameTarget->CheckTargetCompleted();
    const int shotsLeft = m_turret != nullptr ? m_turret->GetBubbleCount() : 0;
    if (m_gameTarget->m_isTargetCompleted) {
        StartRoutine(ShowWinCo());
    } else if (shotsLeft <= 0) {
        StartRoutine(LoseCo(true));
    } else {
        if (m_turret != nullptr) m_turret->FillSlots();
        // The flag keeps the hint to one showing, even if added bubbles lift the count above the
        // mark and it later comes down to it again.
        if (shotsLeft == kFiveBubblesLeft && !m_isFiveBubblesLeftHint) {
            m_isFiveBubblesLeftHint = true;
            scene().ShowFiveBubblesLeftHint();
        }
        if (m_mainCharacter != nullptr) {
            m_mainCharacter->PlayAnimation(
                shotsLeft <= kFiveBubblesLeft ? MainCharacter::State::Nervours : MainCharacter::State::Idle, false);
            // The bear doubts a shot that changed nothing on the board.
            if (m_bubbleSystem != nullptr && m_bubbleSystem->HasAnyPositiveBoardModify())
                m_mainCharacter->CancelDoubt();
            else
                m_mainCharacter->PlayDoubtAnimation();
        }
    }
    // Reached after a win, a loss and an ordinary round alike.
    scene().OnPlayerRoundComplete();
}

// Boosters and the energy-full tutorial.

void BubbleGame::CheckEnergyBoosterFullTutorial() {
    const BubbleGameContext& context = *m_gameContext;
    if (!m_isEnergyBoosterFullOnce || m_isEnergyBoosterFullTutorialShow || !context.gameIsStarted) return;
    // A call turned away here changes no flag, so the tutorial stays pending and a later call can
    // still start it.
    if (IsTargetCompleted() || context.gameIsPaused || IsBusy() || scene().IsTutorialRunning()) return;
    StartRoutine(ShowEnergyBoosterFullTutorialCo());
}

// The shown flag is set before the first wait, which makes CheckEnergyBoosterFullTutorial refuse a
// second start while this one runs. Aim input stays off through both tutorial steps and comes back
// only at the end.
Engine::Routine BubbleGame::ShowEnergyBoosterFullTutorialCo() {
    BubbleGameContext& context = *m_gameContext;
    m_isEnergyBoosterFullTutorialShow = true;
    context.gameIsPaused = true;
    if (m_aimInput != nullptr) m_aimInput->DisableInput();
    co_await Engine::NextFrame();
    context.gameIsPaused = false;
    co_await scene().ShowEnergyBoosterFullTutorialCo();
    context.gameIsPaused = true;
    // The front slot is read only once the turret has come to rest, so the booster test below sees
    // the bubble that will really be shot.
    co_await Engine::WaitWhile([this] { return m_turret != nullptr && m_turret->IsBusy(); });
    context.gameIsPaused = false;
    const BubbleDef* ready = m_turret != nullptr ? m_turret->GetReadyShootBubbleDef() : nullptr;
    if (ready != nullptr && BubbleDefExtension::HasAnyTag(*ready, BubbleTagDef::Tag::Booster))
        co_await scene().ShowEnergyBoosterShootTutorialCo();
    if (m_aimInput != nullptr) m_aimInput->EnableInput();
}

// The extra-shots video.

void BubbleGame::OnPlayerWantToWatchVideoForBubbles() {
    const BubbleGameContext& context = *m_gameContext;
    if (!context.gameIsStarted || context.gameIsPaused || IsBusy()) return;
    StartRoutine(PlayerWantToWatchVideoForBubblesCo());
}

// The game stays paused from the click until the bubbles are handed out or the flow is given up;
// both exits lift the pause, without which OnPlayerAim would accept no more shots.
Engine::Routine BubbleGame::PlayerWantToWatchVideoForBubblesCo() {
    BubbleGameContext& context = *m_gameContext;
    context.gameIsPaused = true;
    co_await Engine::NextFrame();
    MorvuAnalytics::Instance().ClickAdd3BubbleInGame();
    RewardVideoController* video = RewardVideoController::Instance();
    // A flow that did not start is not this button's to reward.
    const bool started = video != nullptr && video->PlayVideo(kExtraBubbleVideoPlacement, WatchVideoSource::InGame_5BubbleLeft);
    if (started) co_await Engine::WaitWhile([video] { return video->m_isWatchingVideo(); });
    if (!started || !video->m_shouldReward()) {
        context.gameIsPaused = false;
        co_return;
    }
    m_levelStatistic->m_extraBubbleCount += kExtraBubbleVideoCount;
    OnWatchRewardVideo(WatchVideoSource::InGame_5BubbleLeft);
    co_await Engine::WaitForSeconds(kExtraBubbleLeadIn);
    // Bubbles join the queue one by one, with a wait after each, the last included. The slots are
    // filled only after the loop, from the complete queue.
    for (int i = 0; i < kExtraBubbleVideoCount; ++i) {
        if (m_turret != nullptr && m_turret->m_shootBubbleQueue != nullptr) m_turret->m_shootBubbleQueue->AddPlayerColorBubble(1);
        co_await Engine::WaitForSeconds(kExtraBubbleInterval);
    }
    if (m_turret != nullptr) m_turret->FillSlots();
    context.gameIsPaused = false;
    scene().HideAddBubbleWithVideoButton();
    // Replaces the nervous state that OnRoundCompleted sets when few bubbles are left.
    if (m_mainCharacter != nullptr) m_mainCharacter->PlayAnimation(MainCharacter::State::Idle, false);
}

}  // namespace Morvu::BubbleGameNS
