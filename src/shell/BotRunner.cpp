/*
 * Plays one level a set number of times through the app's real scene flow and reports each run on
 * a line. One routine waits for the boot, then for each run starts the level, steps a play session
 * until it ends, prints the outcome and leads the game back to a resting map. Panels on the way
 * are declined at a steady pace, as a player who wants nothing would. A wait that exceeds its
 * frame budget sets a shared stuck flag, which ends the runs. With a replay, level and seed come
 * from the recording and the exit code tells whether the outcome matched; otherwise it tells
 * whether all runs were won.
 */
#include "shell/BotRunner.h"

#include <chrono>

#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/UIPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/Application.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "play/BubbleGame.h"
#include "play/LevelBot.h"
#include "play/PlaySession.h"
#include "play/SaveAlicePanels.h"
#include "view/RandomBoosterPanel.h"
#include "view/UI_DoubleReward.h"
#include "play/PlayerAimInput.h"
#include "shell/App.h"
#include "shell/BubbleSceneManager.h"
#include "shell/EntryScene.h"
#include "shell/EntrySceneManager.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"

namespace Morvu {

namespace {

using BubbleGameNS::BubbleGame;
using BubbleGameNS::PlayOutcome;

// The game object can exist before the level is playable, so the started flag and the aim input's
// switch are both asked. This is the sign that start-up offers and animations are over.
bool LevelTakesInput() {
    const BubbleGame* game = BubbleGame::Instance();
    return game != nullptr && game->m_gameContext->gameIsStarted && game->m_aimInput != nullptr &&
           game->m_aimInput->inputEnable();
}

bool InTransition() {
    const GameSceneManager* scenes = GameSceneManager::Instance();
    return scenes != nullptr && scenes->m_isInTransition();
}

/// The newest open panel, fully shown, or null.
UIPanel* ShownPanel() {
    if (UIPanel::s_activePanelList.Empty()) return nullptr;
    UIPanel* panel = UIPanel::s_activePanelList.Last()->Value();
    return panel != nullptr && panel->IsShowCompleted() ? panel : nullptr;
}

/// The button that ends a rescue-level panel without a close button: stop the drill, go on after a win, quit
/// after a loss. Null for every other panel.
Engine::Button* WayOutOf(UIPanel* panel) {
    if (auto* stop = dynamic_cast<BubbleGameNS::SaveAlice_StopPanel*>(panel)) return stop->m_stopButton.get();
    if (auto* win = dynamic_cast<BubbleGameNS::SaveAlice_WinPanel*>(panel)) return win->m_nextButton.get();
    if (auto* fail = dynamic_cast<BubbleGameNS::SaveAlice_FailPanel*>(panel)) return fail->m_quitButton.get();
    return nullptr;
}

}  // namespace

// Does at most one thing per call and tries the most specific way out first. The back key comes
// last, since some panels ignore it. With no fully shown panel it does nothing, so it can be
// called on any frame.
void BotRunner::DeclineShownPanel() {
    UIPanel* panel = ShownPanel();
    if (panel == nullptr) return;
    // The random booster offer before a level lost before has no close button and ignores the back key: a
    // player skips it once its skip button has come up.
    if (auto* offer = dynamic_cast<BubbleGameNS::RandomBoosterPanel*>(panel)) {
        // The button also has to let raycasts through its canvas groups: while it is still faded
        // out a player could not press it, although it may already be interactable.
        Engine::Button* skip = offer->m_skipWatchButton;
        if (skip != nullptr && skip->IsInteractable() && Engine::CanvasGroup::AllowsRaycasts(skip->gameObject()))
            skip->onClick.Invoke();
        // Returns even when the skip button was not ready, so no other button or key is tried on
        // this offer; the next call looks again.
        return;
    }
    // The popup is looked for in the game scene itself, because its claim button is a separate
    // field and not the shown panel's close button.
    if (const Engine::Scene* scene = Engine::SceneManager::GetSceneByName(BubbleSceneManager::kSceneName))
        if (UI_DoubleReward* popup = scene->FindComponent<UI_DoubleReward>(false))
            if (Engine::Button* claim = popup->m_claimButton.get(); claim != nullptr && claim->IsInteractable()) {
                claim->onClick.Invoke();
                return;
            }
    if (Engine::Button* way = WayOutOf(panel); way != nullptr && way->IsInteractable()) {
        way->onClick.Invoke();
        return;
    }
    if (Engine::Button* close = panel->m_closeButton.get(); close != nullptr && close->IsInteractable()) {
        close->onClick.Invoke();
        return;
    }
    Engine::Input::InjectKey(Engine::KeyCode::Escape);
}

// The counter also runs while no panel is up. A panel that appears after a long quiet stretch is
// therefore answered at once, and further answers keep the interval between them. The result tells
// whether a panel was up before the answer, so the frame that closes one still returns true.
bool BotRunner::AnswerPace::Frame() {
    const bool shown = ShownPanel() != nullptr;
    if (++m_framesSinceAnswer >= kBackKeyInterval && shown) {
        DeclineShownPanel();
        m_framesSinceAnswer = 0;
    }
    return shown;
}

// A replay is judged by its match alone, even when the recorded play was a loss. Otherwise each
// requested run must be finished and won: 9 wins in 10 runs give 1.
int BotRunner::exitCode() const {
    if (m_settings.replay) return m_replayMatched ? 0 : 1;
    return m_wins == m_settings.runs && m_runsDone == m_settings.runs ? 0 : 1;
}

void BotRunner::Start() { StartRoutine(RunAllCo()); }

Engine::Routine BotRunner::RunAllCo() {
    co_await Engine::WaitUntil([] { return App::Instance() && App::Instance()->m_isInitCompleted(); });
    // Must come before the level lookup, because the recording replaces level and seed. A
    // recording holds a single play, so the number of runs is forced to 1.
    if (m_settings.replay) {
        m_settings.level = LevelName(m_settings.replay->levelGroup, m_settings.replay->levelIndex);
        m_settings.seed = m_settings.replay->seed;
        m_settings.runs = 1;
    }
    if (LevelManager::Instance()->GetLevel(m_settings.level) == nullptr) {
        Engine::Log::Error("There is no level " + std::to_string(m_settings.level.index() + 1) + " in group " +
                           std::to_string(m_settings.level.group()));
        m_replayMatched = false;
        Engine::Application::Quit();
        co_return;
    }
    // The first level is opened from the entry scene, so that scene has to be ready before the
    // loop begins.
    co_await Engine::WaitUntil([] { return EntryScene::s_readyToGo; });
    for (int run = 0; run < m_settings.runs; ++run) {
        // Each run gets its own seed, counted up from the first: seed 100 with 3 runs plays 100,
        // 101 and 102. Run 2 can thus be asked for alone with seed 101.
        co_await PlayCo(run, m_settings.seed + run);
        ++m_runsDone;
        // A stuck game cannot start another level properly, so the remaining runs are dropped; the
        // missing ones keep the exit code from being 0.
        if (m_stuck) break;
    }
    // The fixed seed is static and would otherwise stay in force for levels started after the
    // runs.
    BubbleGame::s_fixedLevelSeed.reset();
    // Stored before quitting, since the static value outlives this component.
    s_exitCode = exitCode();
    std::fflush(m_settings.out);
    Engine::Application::Quit();
}

Engine::Routine BotRunner::PlayCo(int run, int seed) {
    const auto wallStart = std::chrono::steady_clock::now();
    // Set before the scene switch, so that the seed is in place when the new level is built.
    BubbleGame::s_fixedLevelSeed = seed;
    App::Instance()->ShowBubbleGameScene(m_settings.level, {}, 0);
    // Gives the switch a frame to get going; a wait begun at once could find no transition yet and
    // end too early.
    co_await Engine::NextFrame();
    co_await Engine::WaitWhile(InTransition);
    if (auto* entry = dynamic_cast<EntryScene*>(EntrySceneManager::s_entryScene)) entry->OnSceneStop();
    // Offers at the level's start are declined, as a player who wants none does.
    AnswerPace pace;
    for (int waited = 0; !LevelTakesInput();) {
        pace.Frame();
        // Counts frames, not seconds, so the limit does not depend on how fast the machine runs.
        // Leaving here skips the outcome, so this run prints no result line.
        if (++waited == kStartMaxFrames) {
            Engine::Log::Error("The level did not take input after its start: the runs stop here");
            m_stuck = true;
            co_return;
        }
        co_await Engine::NextFrame();
    }

    BubbleGame& game = *BubbleGame::Instance();
    const BubbleGameNS::LevelBot::Options botOptions{m_settings.holdFrames, static_cast<uint32_t>(seed), true, true};
    // The last argument is null unless a recording is replayed. The bot gets the same seed as the
    // level, so one number sets both.
    BubbleGameNS::PlaySession session(game, seed, botOptions, m_settings.replay ? &*m_settings.replay : nullptr);
    // The step comes before the frame wait, so the loop ends in the very frame in which the
    // session finishes.
    for (AnswerPace playPace(0); !PlayStep(session, playPace);) co_await Engine::NextFrame();

    const PlayOutcome& outcome = session.outcome();
    const bool won = outcome.result == "won";
    if (won) ++m_wins;
    // Covers the scene switch and the declined offers as well as the play, but not the way back to
    // the map. The steady clock keeps it right if the system time is changed meanwhile.
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(m_settings.out,
                 "run %d/%d group=%d level=%d seed=%d result=%s shots_used=%d shots_left=%d score=%d stars=%d "
                 "frames=%d wall_ms=%.1f\n",
                 run + 1, m_settings.runs, m_settings.level.group(), m_settings.level.index() + 1, seed,
                 outcome.result.c_str(), outcome.shotsUsed, outcome.shotsLeft, outcome.score, outcome.stars,
                 outcome.frames, wallMs);
    if (m_settings.replay) {
        // A recording without an outcome counts as different, since there is nothing to compare
        // with.
        const bool same = m_settings.replay->outcome && *m_settings.replay->outcome == outcome;
        m_replayMatched = m_replayMatched && same;
        std::fprintf(m_settings.out, "replay %s\n",
                     same ? "ends as recorded" : "DIFFERS from the recorded outcome");
    }
    std::fflush(m_settings.out);
    // Only the first run is written; later runs would overwrite the same path.
    if (!m_settings.recordPath.empty() && run == 0) {
        std::string error;
        if (!session.log().Save(m_settings.recordPath, error))
            Engine::Log::Error("Cannot write the input log " + m_settings.recordPath + ": " + error);
    }
    // Whatever is not a win is treated as lost, which allows the forced return to the map when no
    // panel shows up.
    co_await LeaveLevelCo(!won);
}

// The pace advances only on frames with a panel, unlike in the waits before and after play, so
// quiet play does not build up an immediate answer. The session is stepped on every call, panel or
// not, and its result ends the loop.
bool BotRunner::PlayStep(BubbleGameNS::PlaySession& session, AnswerPace& pace) {
    if (ShownPanel() != nullptr) pace.Frame();
    return session.Step();
}

Engine::Routine BotRunner::LeaveLevelCo(bool lost) {
    int framesWithoutPanel = 0;
    AnswerPace pace;
    int waited = 0;
    // Both loops below share this one counter through the reference, so leaving the level and
    // settling on the map draw on the same budget.
    auto giveUp = [this, &waited] {
        if (++waited < kLeaveMaxFrames) return false;
        Engine::Log::Error("The level did not give way to the map: the runs stop here");
        m_stuck = true;
        return true;
    };
    while (BubbleGame::s_sceneIsStarted || InTransition()) {
        co_await Engine::NextFrame();
        if (giveUp()) co_return;
        // During a switch nothing is pressed and neither counter moves, so a panel of the outgoing
        // scene is not answered.
        if (InTransition()) continue;
        // Every end panel is closed: no revive, back to the map.
        if (pace.Frame()) {
            framesWithoutPanel = 0;
        } else if (lost && ++framesWithoutPanel == kLossWithoutPanelFrames) {
            // Reached after an unbroken stretch without a panel, as a shown one sets the count
            // back to 0. The equality test makes the call once per stretch instead of on each
            // later frame. A win does not take this way.
            if (BubbleGame* game = BubbleGame::Instance()) game->GotoLevelMap(false, false);
        }
    }
    // The map settles; a level it starts by itself (it plays the next one after a rescue win) is left at once,
    // so that the next run starts from a map at rest.
    for (int calm = 0; calm < kMapSettleFrames;) {
        co_await Engine::NextFrame();
        if (giveUp()) co_return;
        // The level is left only once it takes input, so its start is not cut off halfway.
        if (BubbleGame::s_sceneIsStarted && !InTransition() && LevelTakesInput()) {
            BubbleGame::Instance()->GotoLevelMap(false, false);
            calm = 0;
            continue;
        }
        const LevelMapNS::LevelMap* map = LevelMapNS::LevelMap::Instance();
        // A missing map object counts as not resting, so the loop goes on until the map exists or
        // the budget runs out.
        const bool resting = LevelSceneManager::s_sceneIsStarted && !BubbleGame::s_sceneIsStarted && !InTransition() &&
                             ShownPanel() == nullptr && map != nullptr && !map->IsBusy();
        calm = resting ? calm + 1 : 0;
    }
}

}  // namespace Morvu
