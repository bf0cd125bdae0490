/*
 * Plays the end of a level against a fake scene and fake services and checks which calls the game
 * makes, in what order. Both fakes write into one shared trace, so scene and service calls can be
 * compared in a single sequence. Panels answer by themselves some frames after they open, which
 * lets the game's waiting sequences run through while a test steps frames. The fixture loads a
 * one-bubble level and puts the game into a started play; a test then sets the panel codes and
 * fields it needs, triggers a win, a pause or a retry, and runs frames until the map context or a
 * new start parameter appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoosterInfo.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleScoreController.h"
#include "board/BubbleSystem.h"
#include "board/LevelMapStartContext.h"
#include "board/ShootBubbleQueue.h"
#include "core/LevelItemData.h"
#include "core/LevelStatus.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/EmitAllBubbleController.h"
#include "play/ILevelEndParts.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/LevelStatistic.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;

// Keeps calls as plain text in the order they arrive. Arguments that matter are part of the text,
// so a wrong score or count fails a comparison just as a missing call does.
struct Trace {
    void Add(const std::string& call) { calls.push_back(call); }
    bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // Finds the first occurrence when a call was recorded more than once. A missing call gives -1,
    // which is lower than any real position.
    int IndexOf(const std::string& call) const {
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
    std::vector<std::string> calls;
};

/// A panel that answers `code` once `answerAfter` frames have passed; it is gone a frame after its close.
class FakePanel : public ILevelPanel {
public:
    // The answer frame is fixed at construction: a panel made at frame 100 with `answerAfter` 3
    // reports 0 through frame 102 and its code from frame 103 on.
    FakePanel(Trace& trace, std::string name, int code, int answerAfter)
        : m_trace(trace), m_name(std::move(name)), code(code), m_answerFrame(Engine::Time::frameCount() + answerAfter) {}
    // 0 stands for "no answer yet", so a code of 0 could not be told apart from a panel that is
    // still waiting.
    int completionCode() const override { return Engine::Time::frameCount() >= m_answerFrame ? code : 0; }
    void Close(bool) override {
        m_trace.Add("Close " + m_name);
        m_closeFrame = Engine::Time::frameCount();
    }
    // Still true during the frame of the close itself. Code that waits for the panel to go
    // therefore needs at least one more frame after calling Close.
    bool Exists() const override { return m_closeFrame < 0 || Engine::Time::frameCount() <= m_closeFrame; }

    int code;

private:
    Trace& m_trace;
    std::string m_name;
    int m_answerFrame;
    int m_closeFrame = -1;
};

/// The scene around the level's end: records each call; its panels answer with the codes set by the test.
class EndScene : public ILevelScene {
public:
    explicit EndScene(Trace& trace) : m_trace(trace) {}
    // The volume is written in tenths and cut to a whole number, so a fade to full volume reads
    // "Music 10" and the trace needs no float comparison.
    void FadeMusicTo(float volume) override { m_trace.Add("Music " + std::to_string(static_cast<int>(volume * 10))); }
    void PlayWinSound() override { m_trace.Add("WinSound"); }
    void HideHud(bool animated) override { m_trace.Add(animated ? "HideHud animated" : "HideHud"); }
    std::shared_ptr<ILevelPanel> OpenWinPanel(BubbleGame&, bool miniGame) override {
        m_trace.Add(miniGame ? "Open Win mini game" : "Open Win");
        return Panel("Win", winCode);
    }
    std::shared_ptr<ILevelPanel> OpenRatePanel() override {
        m_trace.Add("Open Rate");
        return Panel("Rate", 1);
    }
    std::shared_ptr<ILevelPanel> OpenPausePanel(BubbleGame&) override {
        m_trace.Add("Open Pause");
        return Panel("Pause", pauseCode);
    }
    std::shared_ptr<ILevelPanel> OpenQuitGamePanel() override {
        m_trace.Add("Open Quit");
        return Panel("Quit", quitCode);
    }
    std::shared_ptr<ILevelPanel> OpenLivesShopPanel() override {
        m_trace.Add("Open LivesShop");
        // Runs before the panel exists, so a change to the lives made here is in place by the time
        // the panel answers.
        if (onLivesShop) onLivesShop();
        return Panel("LivesShop", 1);
    }
    const Morvu::BoosterInfo* TutorialEnergyBooster() const override { return tutorialBooster; }

    // The defaults describe the plainest path: the win and pause panels are closed and the quit
    // question is confirmed. A test changes a code before its panel opens, because the panel
    // copies the value when it is made.
    int winCode = static_cast<int>(WinPanelCode::Close);
    int pauseCode = static_cast<int>(PausePanelCode::Close);
    int quitCode = static_cast<int>(QuitPanelCode::Ok);
    std::function<void()> onLivesShop;
    // Null means that the level has no tutorial booster to grant. The pointer is not owned, so the
    // booster must outlive the win that reads it.
    const Morvu::BoosterInfo* tutorialBooster = nullptr;

private:
    // Three frames pass before any panel answers, so the game has to wait over several frames
    // instead of finding the answer in the frame of opening.
    std::shared_ptr<ILevelPanel> Panel(const std::string& name, int code) {
        return std::make_shared<FakePanel>(m_trace, name, code, 3);
    }
    Trace& m_trace;
};

// Stands in for saving, reports, ads and scene changes. Calls that change something go to the
// trace; the getters answer from fields and leave no entry, so the number of times the game asks
// does not affect the expected lists.
class EndServices : public ILevelServices {
public:
    explicit EndServices(Trace& trace) : m_trace(trace) {}
    void LevelComplete(const LevelCompleteReport& report) override {
        m_trace.Add(std::string("LevelComplete ") + (report.win ? "win" : "lose") + " " + std::to_string(report.score));
    }
    void ShowInterstitial(const std::string& page) override { m_trace.Add("Interstitial " + page); }
    void RequestBannerHide(const void*) override { m_trace.Add("BannerHide"); }
    void LevelScore(const LevelName&, int score) override { m_trace.Add("LevelScore " + std::to_string(score)); }
    void LevelUP(const LevelName&) override { m_trace.Add("LevelUP"); }
    void LevelQuit(const LevelName&) override { m_trace.Add("LevelQuit"); }
    void RestartLevel(int index) override { m_trace.Add("RestartLevel " + std::to_string(index)); }
    void OnPassLevel(const LevelName&, bool win) override { m_trace.Add(win ? "OnPassLevel win" : "OnPassLevel"); }
    void OnStarCollectOnWin(const LevelName&, int stars) override { m_trace.Add("StarChest " + std::to_string(stars)); }
    int GetWinCoinForLevel(const LevelName&, int) const override { return winCoins; }
    void AddInventoryItem(Morvu::GameItemName::Name item, int count) override {
        m_trace.Add("AddItem " + std::to_string(static_cast<int>(item)) + " " + std::to_string(count));
    }
    void SaveGameData() override { m_trace.Add("SaveGameData"); }
    bool ShouldShowRateForLevel(int) const override { return rateDue; }
    bool IsUnlimitedLives() const override { return false; }
    int GetLivesCount() const override { return lives; }
    // No extra delay before the win goes on, which keeps the frame limits of the tests short.
    float WinDelay() const override { return 0.0f; }
    void ShowLevelMap(std::shared_ptr<LevelMapStartContext> context) override {
        m_trace.Add("ShowLevelMap");
        // Holding the context does two jobs: its presence tells RunUntilMap that the level was
        // left, and its fields show what the map was told.
        mapContext = std::move(context);
    }
    void StartEditorScene() override { m_trace.Add("StartEditorScene"); }

    int winCoins = 40;
    bool rateDue = false;
    int lives = 5;
    std::shared_ptr<LevelMapStartContext> mapContext;

private:
    Trace& m_trace;
};

// One colour bubble is enough: removing it at (0,0) leaves no colour on the board. The scores are
// the star thresholds, so 2500 points give two stars.
constexpr const char* kLevel = R"({"bubbleColors":[1,2],"ballCount":20,"scores":[1000,2000,3000],"bubbles":[
    {"pos":{"x":0,"y":0},"kindType":1,"color":1}]})";

class LevelEndTest : public TestSupport::BoardFixture {
protected:
    // Puts a real turret on the board, because the emission and the score prediction depend on the
    // shots it holds. Its parts are built before its layout is set up.
    BubbleTurret* AddTurret(Engine::Transform& parent) override {
        auto* built = Engine::GameObject::Create("Turret", &parent)->AddComponent<BubbleTurret>();
        built->BuildParts();
        built->SetupLayout();
        return built;
    }
    void SetUp() override {
        // The base set-up comes first, since the lines below already write into the game it
        // provides.
        BoardFixture::SetUp();
        game->m_scene = &m_scene;
        game->m_services = &m_services;
        // The statistic has its own services pointer. Without this line its level reports would
        // not reach the trace, even though the game itself has the services.
        game->m_levelStatistic->m_services = &m_services;
        m_def = ParseLevel(kLevel);
        LoadLevel(*m_def);
        m_item = std::make_shared<Morvu::LevelItemData>();
        m_item->levelDef = m_def;
        // The item points to the test's own status, so what the game stores for a win can be read
        // straight from `m_status`.
        m_item->status = &m_status;
        // Comes last because it uses the definition and the item. Tests that need another level or
        // more shots call Begin again over this first start.
        Begin(LevelName(0, 4), 2);
    }
    /// The context as a started play of `name` leaves it, with `shots` shots left in the queue and turret.
    void Begin(LevelName name, int shots = 2) {
        BubbleGameContext& context = *game->m_gameContext;
        context.levelName = name;
        m_item->levelName = name;
        context.levelItem = m_item;
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelName = name;
        param->levelDef = m_def;
        context.startParam = param;
        context.gameIsStarted = true;
        // Opens the statistic for this level name. A LevelEnd under another name sends no report,
        // so the name has to be in the context first.
        game->m_levelStatistic->LevelStart(context, BubbleGameTargetType::ClearAllColorBubble);
        const std::vector<uint8_t> colors{1, 2};
        turret->SetupShootQueue(1985, colors, {}, shots);
        turret->FillSlots();
        // Lets the filled turret run for some frames before the test acts on it.
        StepFrames(30);
    }
    // Writes the field directly, so a test can choose a score without popping bubbles or
    // triggering whatever scoring normally sets off.
    void SetScore(int score) { bubbleSystem->m_scoreController->m_score = score; }
    // Returns false when the frame limit passes without a map context. Callers assert on it, as
    // they read the context through its pointer afterwards.
    bool RunUntilMap(int frames = 1200) {
        return Engine::Runtime::RunUntil([this] { return m_services.mapContext != nullptr; }, frames);
    }

    // Declared before the two fakes because both are constructed with a reference to it; members
    // are built in declaration order and destroyed in reverse.
    Trace m_trace;
    EndScene m_scene{m_trace};
    EndServices m_services{m_trace};
    Morvu::LevelStatus m_status;
    std::shared_ptr<BubbleLevelDef> m_def;
    std::shared_ptr<Morvu::LevelItemData> m_item;
};

// Stars and the stored result.

TEST_F(LevelEndTest, StarsCountTheThresholdsReachedUpToTheFirstOneAbove) {
    // The count stops at the first threshold above the score: with 1000, 3000, 2000 a score of
    // 2500 passes 1000, fails 3000 and never gets to 2000, giving one star. Reaching a threshold
    // exactly counts, no thresholds give no stars, and a fourth threshold does not give a fourth
    // star.
    const struct {
        std::vector<int> thresholds;
        int score;
        int stars;
    } cases[] = {
        {{1000, 2000, 3000}, 999, 0}, {{1000, 2000, 3000}, 2000, 2}, {{1000, 2000, 3000}, 9999, 3},
        {{1000, 3000, 2000}, 2500, 1}, {{}, 5000, 0},                {{10, 20, 30, 40}, 100, 3},
    };
    for (const auto& c : cases) {
        m_def->scores = c.thresholds;
        EXPECT_EQ(game->ScoreToStar(c.score), c.stars) << c.score;
    }
}

// Calls OnWinLevel directly, without the win sequence, so the trace holds just what storing the
// result does. Coins and booster are added before the one save, which makes a single save cover
// both.
TEST_F(LevelEndTest, AFirstWinStoresTheResultAndSavesItsCoinsAndTutorialBoosterAtOnce) {
    Morvu::BoosterInfo fireball;
    fireball.boosterName = Morvu::GameItemName::Name::Fireball;
    m_scene.tutorialBooster = &fireball;
    game->OnWinLevel(2500);
    const BubbleGameContext& context = *game->m_gameContext;
    EXPECT_EQ(context.stars, 2);
    EXPECT_EQ(context.levelResultStatus, Morvu::LevelResultStatus::Win);
    EXPECT_TRUE(context.isFirstWin);
    EXPECT_EQ(m_status.winCount, 1);
    EXPECT_EQ(m_item->winCount, 1);
    EXPECT_EQ(m_status.rate, 2);
    EXPECT_EQ(m_status.score, 2500);
    EXPECT_EQ(context.coinWin, 40);
    const std::vector<std::string> expected{"StarChest 2", "LevelScore 2500", "AddItem 1 40",
                                            "AddItem " + std::to_string(static_cast<int>(Morvu::GameItemName::Name::Fireball)) + " 1",
                                            "SaveGameData"};
    EXPECT_EQ(m_trace.calls, expected);
}

// The stored best is two stars and 2500 points. A win with 1500 is worth one star and changes
// neither; 3100 is worth three, so the chest gets 3 - 2 = 1.
TEST_F(LevelEndTest, ALaterWinKeepsTheBestResultGrantsNothingAndTheChestGetsOnlyTheDifference) {
    m_status.winCount = 1;
    m_status.rate = 2;
    m_status.score = 2500;
    game->OnWinLevel(1500);
    EXPECT_EQ(m_status.rate, 2);
    EXPECT_EQ(m_status.score, 2500);
    // `lastScore` keeps the best from before this win while `newScore` holds the score just made,
    // even when that is the lower one.
    EXPECT_EQ(game->m_gameContext->lastScore, 2500);
    EXPECT_EQ(game->m_gameContext->newScore, 1500);
    EXPECT_FALSE(game->m_gameContext->isFirstWin);
    EXPECT_EQ(game->m_gameContext->coinWin, 0);
    // Neither better stars nor a better score means no chest, no score report, no coins and no
    // save.
    EXPECT_TRUE(m_trace.calls.empty());

    game->OnWinLevel(3100);
    EXPECT_EQ(m_status.rate, 3);
    EXPECT_EQ(m_trace.calls, (std::vector<std::string>{"StarChest 1", "LevelScore 3100"}));
}

// The invalid name has no stored progress to update. The stars are still worked out, 2000 points
// giving two, and the result is still a win, but status and services stay untouched.
TEST_F(LevelEndTest, AnUnregisteredLevelGetsItsStarsAndNothingIsCounted) {
    Begin(LevelName::InvalidLevelName);
    game->OnWinLevel(2000);
    EXPECT_EQ(game->m_gameContext->stars, 2);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Win);
    EXPECT_EQ(m_status.winCount, 0);
    EXPECT_TRUE(m_trace.calls.empty());
}

// The win sequence.

TEST_F(LevelEndTest, TheWinRunsInOrderFromTheRoundToThePanelAndCloseLeavesForTheMap) {
    // The goal is set by hand and the bubble removed without a shot, so the round's end is what
    // discovers that the goal is met.
    game->m_gameTarget->SetClearAllColorBubbleTarget();
    board->RemoveBubble(*At(0, 0));
    // 1200 alone is worth one star. The two shots left add 2 * 500, and the 2200 that results is
    // worth two, so the test can tell whether the shots were counted.
    SetScore(1200);
    game->OnRoundCompleted();
    EXPECT_TRUE(game->m_gameContext->gameIsCompleted);
    ASSERT_TRUE(RunUntilMap());
    // The result is stored and saved before the win panel opens, so the coins do not depend on how
    // the player leaves the panel. The music returns to full volume after the panel has closed.
    const std::vector<std::string> expected{"BannerHide",     "Music 2",           "WinSound",       "HideHud animated",
                                            "StarChest 2", "LevelScore 2200", "AddItem 1 40",      "SaveGameData",   "LevelComplete win 2200",
                                            "OnPassLevel win", "Open Win",          "Close Win",      "Music 10",
                                            "ShowLevelMap"};
    EXPECT_EQ(m_trace.calls, expected);
    EXPECT_EQ(m_services.mapContext->playingLevel, LevelName(0, 4));
    EXPECT_EQ(m_services.mapContext->levelResultStatus, Morvu::LevelResultStatus::Win);
    EXPECT_FALSE(m_services.mapContext->playNext);
    EXPECT_TRUE(m_services.mapContext->showInterstitialOnStartupCauseByWin);
    // The prediction counts the two shots left, which the emission then scores.
    EXPECT_EQ(game->m_gameContext->stars, 2);
    EXPECT_EQ(bubbleSystem->m_scoreController->m_score, 2200);
    // The message would show that the score used for the result and the score after the emission
    // differ; both are 2200 here.
    EXPECT_FALSE(log.Contains("Score is difference"));
}

// Starts from OnTargetCompleted, which skips the board round. The win panel's close is held back
// until the rate prompt has been opened and closed again.
TEST_F(LevelEndTest, TheRatePromptRunsBehindTheWinPanelAndSuppressesTheInterstitial) {
    m_services.rateDue = true;
    game->OnTargetCompleted();
    ASSERT_TRUE(RunUntilMap());
    EXPECT_LT(m_trace.IndexOf("Open Rate"), m_trace.IndexOf("Close Win"));
    EXPECT_LT(m_trace.IndexOf("Close Rate"), m_trace.IndexOf("Close Win"));
    EXPECT_FALSE(m_services.mapContext->showInterstitialOnStartupCauseByWin);
}

// A rate prompt is due here, yet choosing Retry passes over it. The retry also shows the "fail"
// interstitial, although the level was won.
TEST_F(LevelEndTest, RetryFromTheWinPanelShowsNoRatePromptAndStartsTheLevelAgain) {
    m_services.rateDue = true;
    m_scene.winCode = static_cast<int>(WinPanelCode::Retry);
    // Holding the old parameter keeps its address in use, so a different pointer later really
    // means a new start.
    const auto before = game->m_gameContext->startParam;
    game->m_gameContext->gameIsSetup = false;  // the new start waits here
    game->OnTargetCompleted();
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return game->m_gameContext->startParam != before; }, 1200));
    EXPECT_FALSE(m_trace.Has("Open Rate"));
    EXPECT_TRUE(m_trace.Has("Interstitial fail"));
    EXPECT_EQ(game->m_gameContext->retryCount, 1);
    EXPECT_EQ(game->m_gameContext->startParam->levelName, LevelName(0, 4));
}

// The invalid level name stands for a level outside the main group. Next then leaves for the map
// and lets the map start the following level.
TEST_F(LevelEndTest, NextOutsideTheMainGroupOpensTheMapToPlayNext) {
    Begin(LevelName::InvalidLevelName);
    m_scene.winCode = static_cast<int>(WinPanelCode::Next);
    game->OnTargetCompleted();
    ASSERT_TRUE(RunUntilMap());
    EXPECT_TRUE(m_services.mapContext->playNext);
    EXPECT_TRUE(m_services.mapContext->showInterstitialOnStartupCauseByWin);
}

// The level is in the main group but no next one can be found, so the map opens with nothing to
// play. The interstitial flag stays off too, unlike after a plain close.
TEST_F(LevelEndTest, NextPastTheLastLevelOpensTheMapWithoutPlayNext) {
    // No level registry holds a next level here.
    m_scene.winCode = static_cast<int>(WinPanelCode::Next);
    game->OnTargetCompleted();
    ASSERT_TRUE(RunUntilMap());
    EXPECT_FALSE(m_services.mapContext->playNext);
    EXPECT_FALSE(m_services.mapContext->showInterstitialOnStartupCauseByWin);
}

// The emission.

TEST_F(LevelEndTest, TheShotsLeftLaunchATenthApartFrontFirstAndEachScoresFiveHundred) {
    // Starts over with seven shots so that there are enough launches to measure the gaps between
    // them.
    Begin(LevelName(0, 4), 7);
    const int shots = turret->GetBubbleCount();
    ASSERT_GE(shots, 7);
    // Read before the emission, to prove further down that the queue held bubbles and that its
    // final 0 is a real change.
    const int queued = queue->GetPlayerBubbleCount();
    std::vector<int> scores;
    float minDuration = 10.0f, maxDuration = 0.0f;
    auto* emitter = Engine::GameObject::Create("Emit", &game->transform())->AddComponent<EmitAllBubbleController>();
    game->m_emitAllBubbleController = emitter;
    SetScore(0);
    emitter->StartEmitAllBubble(game);
    EXPECT_FALSE(emitter->IsClickEnabled());
    // The condition is also the probe: it runs while the emission goes on and collects flight
    // durations and score steps, which are no longer visible once the bubbles have landed.
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [&] {
            for (const EmitBubbleData& data : emitter->m_emitingBubbles) {
                minDuration = std::min(minDuration, data.duration);
                maxDuration = std::max(maxDuration, data.duration);
            }
            const int score = bubbleSystem->m_scoreController->m_score;
            // Stores a score just when it changes, so the list holds the steps and not one entry
            // for each check.
            if (scores.empty() || scores.back() != score) scores.push_back(score);
            return !emitter->m_isEmitting();
        },
        600));
    ASSERT_EQ(static_cast<int>(emitter->m_launchTimes.size()), shots);
    // The small tolerance absorbs float rounding in the difference of two times; a gap of a tenth
    // may come out slightly below 0.1.
    for (size_t i = 1; i < emitter->m_launchTimes.size(); ++i)
        EXPECT_GE(emitter->m_launchTimes[i] - emitter->m_launchTimes[i - 1], 0.1f - 1e-4f);
    // Each landing adds 500; two may land in one frame.
    for (size_t i = 1; i < scores.size(); ++i) EXPECT_EQ((scores[i] - scores[i - 1]) % 500, 0);
    EXPECT_EQ(scores.back(), 500 * shots);
    EXPECT_GE(minDuration, 0.4f);
    EXPECT_LE(maxDuration, 0.96f);
    // The emission uses up the queue and switches its own object off when it is done.
    EXPECT_EQ(queue->GetPlayerBubbleCount(), 0);
    EXPECT_GT(queued, 0);
    EXPECT_FALSE(emitter->gameObject()->activeSelf());
}

TEST_F(LevelEndTest, ATapFromTheSeventhLevelScoresTheRestAtOnce) {
    // Level indices start at 0, so index 6 is the seventh level and the first on which a tap is
    // accepted.
    Begin(LevelName(0, 6), 7);
    auto* emitter = Engine::GameObject::Create("Emit", &game->transform())->AddComponent<EmitAllBubbleController>();
    const int shots = turret->GetBubbleCount();
    SetScore(0);
    emitter->StartEmitAllBubble(game);
    EXPECT_TRUE(emitter->IsClickEnabled());
    // Waits for two launches so that the tap falls in the middle of the emission, with some shots
    // in the air or landed and others still waiting.
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return emitter->m_launchTimes.size() >= 2; }, 600));
    emitter->OnClick();
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return !emitter->m_isEmitting(); }, 600));
    // Fewer launches than shots proves that the tap cut the emission short, while the full score
    // proves that the shots never launched were paid as well. Seven shots give 3500 either way.
    EXPECT_LT(static_cast<int>(emitter->m_launchTimes.size()), shots);
    EXPECT_EQ(bubbleSystem->m_scoreController->m_score, 500 * shots);
    EXPECT_EQ(queue->GetPlayerBubbleCount(), 0);
}

// Index 5 is the sixth level, the last that ignores taps. The click leaves no mark, and all shots
// are launched one by one.
TEST_F(LevelEndTest, TheFirstSixLevelsIgnoreTaps) {
    Begin(LevelName(0, 5), 4);
    const int shots = turret->GetBubbleCount();
    auto* emitter = Engine::GameObject::Create("Emit", &game->transform())->AddComponent<EmitAllBubbleController>();
    emitter->StartEmitAllBubble(game);
    emitter->OnClick();
    EXPECT_FALSE(emitter->m_isClicked);
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return !emitter->m_isEmitting(); }, 600));
    EXPECT_EQ(static_cast<int>(emitter->m_launchTimes.size()), shots);
}

// Pause, retry and leaving.

TEST_F(LevelEndTest, PauseIsIgnoredUnlessTheLevelIsStartedAndNotPaused) {
    // The two conditions are tried one at a time: first a started level that is already paused,
    // then one that is not paused but not started.
    game->m_gameContext->gameIsPaused = true;
    game->OnClickPause();
    game->m_gameContext->gameIsPaused = false;
    game->m_gameContext->gameIsStarted = false;
    game->OnClickPause();
    EXPECT_FALSE(m_trace.Has("Open Pause"));
}

TEST_F(LevelEndTest, CloseOnThePauseResumesThePlay) {
    game->OnClickPause();
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    // Ten frames cover the three until the panel answers and the one more until it is gone.
    StepFrames(10);
    EXPECT_EQ(m_trace.calls, (std::vector<std::string>{"Open Pause", "Interstitial pause", "Close Pause"}));
    EXPECT_FALSE(game->m_gameContext->gameIsPaused);
}

// The shot count is still 0 after Begin, so nothing is lost by leaving and the quit question is
// skipped. The play is nevertheless reported as lost, with score 0.
TEST_F(LevelEndTest, RestartBeforeAnyShotAsksNothingAndStartsAgainWithoutPreBoosters) {
    m_scene.pauseCode = static_cast<int>(PausePanelCode::Restart);
    // Gives the old start a pre-booster, so that the empty list in the new start shows it was
    // dropped and not merely absent from the beginning.
    game->m_gameContext->startParam->preBoosters = {BubbleGamePreBoosterType::SuperShoot};
    const auto before = game->m_gameContext->startParam;
    // With the set-up flag off the new start goes no further than its parameter, which is all the
    // test needs to look at.
    game->m_gameContext->gameIsSetup = false;
    game->OnClickPause();
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return game->m_gameContext->startParam != before; }, 600));
    EXPECT_FALSE(m_trace.Has("Open Quit"));
    EXPECT_TRUE(m_trace.Has("RestartLevel 4"));
    EXPECT_TRUE(m_trace.Has("LevelComplete lose 0"));
    EXPECT_TRUE(m_trace.Has("Interstitial fail"));
    EXPECT_TRUE(game->m_gameContext->startParam->preBoosters.empty());
}

TEST_F(LevelEndTest, HomeAfterAShotConfirmedEndsTheLevelLost) {
    m_scene.pauseCode = static_cast<int>(PausePanelCode::Home);
    // Writes the count in place of a real shot; one shot is enough to make leaving a matter for
    // the quit question.
    game->m_levelStatistic->m_shootColorBubbleCount = 1;
    game->OnClickPause();
    // The lose sequence runs with no revive offered; without a lose panel in this scene it goes back to the map.
    ASSERT_TRUE(RunUntilMap());
    const std::vector<std::string> expected{"Open Pause", "Interstitial pause", "Close Pause", "Open Quit",
                                            "Close Quit", "LevelQuit",          "RestartLevel 4", "BannerHide",
                                            "Music 1",    "OnPassLevel",        "LevelComplete lose 0",
                                            "Music 10",   "ShowLevelMap"};
    EXPECT_EQ(m_trace.calls, expected);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
    EXPECT_EQ(m_services.mapContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
    // A quit from the pause panel is not counted as a loss of the level.
    EXPECT_EQ(m_status.loseCount, 0);
}

// Closing the question counts as "no": the pause ends, no quit is reported and no result is set,
// so the play can go on.
TEST_F(LevelEndTest, HomeAfterAShotWithTheConfirmationClosedPlaysOn) {
    m_scene.pauseCode = static_cast<int>(PausePanelCode::Home);
    m_scene.quitCode = static_cast<int>(QuitPanelCode::Close);
    game->m_levelStatistic->m_shootColorBubbleCount = 1;
    game->OnClickPause();
    StepFrames(20);
    EXPECT_TRUE(m_trace.Has("Close Quit"));
    EXPECT_FALSE(m_trace.Has("LevelQuit"));
    EXPECT_FALSE(game->m_gameContext->gameIsPaused);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::None);
}

// With no shot made there is nothing to confirm and nothing to lose. The map gets the result None
// and the level is not marked as completed.
TEST_F(LevelEndTest, HomeBeforeAnyShotLeavesForTheMapWithoutAResult) {
    m_scene.pauseCode = static_cast<int>(PausePanelCode::Home);
    game->OnClickPause();
    ASSERT_TRUE(RunUntilMap());
    EXPECT_FALSE(m_trace.Has("Open Quit"));
    EXPECT_EQ(m_services.mapContext->levelResultStatus, Morvu::LevelResultStatus::None);
    EXPECT_FALSE(m_services.mapContext->playNext);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
}

// The lives are looked at again after the shop closes. Still 0 sends the player to the map; the
// second half buys a life in the shop and gets a new start instead.
TEST_F(LevelEndTest, RetryWithoutLivesOffersTheShopThenPlaysOrLeaves) {
    m_services.lives = 0;
    game->RetryLevel({}, {});
    ASSERT_TRUE(RunUntilMap());
    EXPECT_TRUE(m_trace.Has("Open LivesShop"));
    EXPECT_FALSE(m_services.mapContext->playNext);

    // The old context must go, or the final check for "no map" would see the one from the first
    // half.
    m_services.mapContext.reset();
    m_trace.calls.clear();
    Begin(LevelName(0, 4));
    m_scene.onLivesShop = [this] { m_services.lives = 1; };
    const auto before = game->m_gameContext->startParam;
    game->m_gameContext->gameIsSetup = false;
    game->RetryLevel({}, {});
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return game->m_gameContext->startParam != before; }, 600));
    EXPECT_EQ(m_services.mapContext, nullptr);
}

// The editor flag of the start parameter decides where leaving leads, so the same GotoLevelMap
// call opens the editor scene and no map.
TEST_F(LevelEndTest, LeavingALevelOfTheEditorStartsTheEditor) {
    game->m_gameContext->startParam->isFromEditor = true;
    game->GotoLevelMap(false, false);
    StepFrames(5);
    EXPECT_TRUE(m_trace.Has("StartEditorScene"));
    EXPECT_FALSE(m_trace.Has("ShowLevelMap"));
}

}  // namespace
