// How the bot's runner answers the panels a level shows before and after play, in the game scene the program
// builds.
#include <gtest/gtest.h>

#include <memory>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "play/BubbleGame.h"
#include "play/ILevelEndParts.h"
#include "play/PlaySession.h"
#include "play/PlayerAimInput.h"
#include "play/SaveAlicePanels.h"
#include "shell/BotRunner.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/TempFolder.h"
#include "view/LevelScene.h"
#include "view/RandomBoosterPanel.h"

namespace {

using namespace Morvu::BubbleGameNS;

class BotRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(m_data.path());
        game = TestSupport::StartGameScene(TestSupport::kOneShotLevel);
        ASSERT_NE(game, nullptr);
        TestSupport::AddPlayerSystems();
        ASSERT_TRUE(Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable() && !game->IsBusy(); },
            2400));
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }

    TestSupport::TempFolder m_data;
    BubbleGame* game = nullptr;
};

// The offer of a random booster before a level lost before has no close button and ignores the back key;
// a runner that knew only those waited on it for ever.
TEST_F(BotRunnerTest, TheRandomBoosterOfferIsSkippedOnceItsSkipButtonShows) {
    auto* offer = dynamic_cast<RandomBoosterPanel*>(game->levelScene().OpenRandomBoosterPanel());
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Engine::Runtime::RunUntil([offer] { return offer->IsShowCompleted(); }, 600));
    // Shown, but its skip button has not come up yet: nothing a player could press.
    Morvu::BotRunner::DeclineShownPanel();
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(offer->completionCode(), 0);
    const bool answered = Engine::Runtime::RunUntil(
        [offer] {
            Morvu::BotRunner::DeclineShownPanel();
            return offer->completionCode() != 0;
        },
        600);
    ASSERT_TRUE(answered) << "the runner never got past the offer";
    EXPECT_EQ(offer->completionCode(), static_cast<int>(RandomBoosterPanel::CompletionCode::Close));
}

// The revive offered when the shots run out is declined during the play, so that a lost play ends lost at
// once; a runner that answered panels only after the play let it run to the frame limit, unfinished.
TEST_F(BotRunnerTest, APlayWhoseShotsRunOutEndsLostSoonAfter) {
    PlaySession session(*game, 1, LevelBot::Options{});
    Morvu::BotRunner::AnswerPace pace(0);
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return Morvu::BotRunner::PlayStep(session, pace); }, 3000));
    EXPECT_EQ(session.outcome().result, "lost");
    EXPECT_EQ(session.outcome().shotsLeft, 0);
    EXPECT_LT(session.outcome().frames, 3000);
}

// The runner answers a shown panel once kBackKeyInterval frames have been counted since its last answer: at
// once with a pace that starts due, on the interval's last frame with one that starts at 0.
TEST_F(BotRunnerTest, AShownPanelIsAnsweredOnceThePacesIntervalHasRun) {
    using Morvu::BotRunner;
    auto shown = [] {
        return !Morvu::UIPanel::s_activePanelList.Empty() &&
               Morvu::UIPanel::s_activePanelList.Last()->Value()->IsShowCompleted();
    };
    for (const int start : {BotRunner::kBackKeyInterval, 0}) {
        std::shared_ptr<ILevelPanel> pause = game->levelScene().OpenPausePanel(*game);
        ASSERT_TRUE(Engine::Runtime::RunUntil(shown, 600)) << start;
        BotRunner::AnswerPace pace(start);
        int frames = 0;
        while (frames < 100 && pause->completionCode() == 0) {
            EXPECT_TRUE(pace.Frame());
            ++frames;
            Engine::Runtime::RunFrames(1);
        }
        EXPECT_EQ(frames, start == 0 ? BotRunner::kBackKeyInterval : 1) << start;
        pause->Close(true);
        ASSERT_TRUE(Engine::Runtime::RunUntil([] { return Morvu::UIPanel::s_activePanelList.Empty(); }, 600)) << start;
    }
}

// A rescue level's stop, win and fail panels have no close button and ignore the back key: the runner
// answers each with its one way out, as a player does, so that a won rescue level goes on to the map.
TEST_F(BotRunnerTest, AWonRescueLevelsStopAndWinPanelsAreAnsweredWithTheirOwnButtons) {
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelDef = BubbleLevelDef::FromJsonText(TestSupport::kOneShotLevel, "test level");
    param->levelName = Morvu::LevelName(1, 0);
    param->gameModeType = BubbleGameModeType::SaveAlice;
    param->countDownStartTimeInSeconds = 75;
    param->infinityAmmo = true;
    game->StartGame(param);
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted && !game->IsBusy(); }, 1200));
    ASSERT_NE(game->m_saveAliceManager, nullptr);
    game->OnTargetCompleted();

    bool stopShown = false;
    bool winShown = false;
    const bool through = Engine::Runtime::RunUntil(
        [&] {
            stopShown = stopShown || Morvu::UIPanel::GetActivePanel<SaveAlice_StopPanel>() != nullptr;
            winShown = winShown || Morvu::UIPanel::GetActivePanel<SaveAlice_WinPanel>() != nullptr;
            Morvu::BotRunner::DeclineShownPanel();
            return winShown && Morvu::UIPanel::s_activePanelList.Empty();
        },
        60 * 60);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(through) << "the runner never got past the rescue panels";
}

}  // namespace
