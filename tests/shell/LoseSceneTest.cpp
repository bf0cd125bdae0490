// The loss in the game scene the program builds: the shots run out, the revive panel asks, a coin revive
// plays on with five more shots, a refused one records the loss and the lose panel follows.
#include <gtest/gtest.h>

#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/LivesSystem.h"
#include "data/Player.h"
#include "engine/kernel/GameObject.h"
#include "engine/core/Paths.h"
#include "data/GameItemName.h"
#include "data/GameResources.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/ui/Text.h"
#include "board/BubbleGameContext.h"
#include "core/ScenePanelManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/LevelStatistic.h"
#include "play/PlayerAimInput.h"
#include "play/RevivePanel.h"
#include "view/LevelScene.h"
#include "shell/LosePanel.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Brings the level to the moment the revive panel asks before a test body starts, so each test
// takes up where the player answers. Google Test builds a new fixture for each test and runs
// TearDown before the members are destroyed: the runtime is shut down while the data folder and
// the log capture still exist.
class LoseSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(m_data.path());
        game = TestSupport::StartGameScene(TestSupport::kOneShotLevel);
        Engine::Paths::SetPersistentDataPath(m_data.path());
        ASSERT_NE(game, nullptr);
        TestSupport::AddPlayerSystems();
        ASSERT_TRUE(Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable() && !game->IsBusy(); },
            2400));
        // The cast is unchecked: levelScene() has to be a LevelScene in the scene started here.
        panels = static_cast<LevelScene&>(game->levelScene()).m_scenePanelManager;
        ASSERT_NE(panels, nullptr);
        // The one shot is fired and matches nothing.
        game->m_turret->ShootBubble({0.0f, 1.0f});
        // The shot has yet to fly when this line is reached; the wait runs the frames in which it
        // lands and the panel opens. A timeout is not asserted here, so each test checks revive
        // for null first.
        revive = Wait<RevivePanel>();
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    // Runs frames until a panel of type T is active and has finished showing. On a timeout the
    // result is what the last check found, null if no such panel was active.
    template <typename T>
    T* Wait() {
        T* found = nullptr;
        Engine::Runtime::RunUntil([&] { return (found = panels->GetActivePanel<T>()) != nullptr && found->IsShowCompleted(); },
                                  1200);
        return found;
    }
    static Morvu::GameItem* Coins() { return Morvu::GameResources::Instance()->FindItem(Morvu::GameItemName::Name::Coin); }

    TestSupport::TempFolder m_data;
    Engine::LogCapture log;
    BubbleGame* game = nullptr;
    Morvu::ScenePanelManager* panels = nullptr;
    RevivePanel* revive = nullptr;
};

TEST_F(LoseSceneTest, ACoinReviveTakesThePriceAndPlaysOnWithFiveShots) {
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(revive->m_rewardLevel, 1);
    ASSERT_GT(revive->m_coinCount, 0);
    EXPECT_EQ(revive->m_coinLabel->text(), std::to_string(revive->m_coinCount));
    // Ten coins over the price make the charge visible: with a price of 100 the balance goes from
    // 110 to 10, so the check below fails for a wrong charge as well as for none.
    Coins()->value = revive->m_coinCount + 10;
    revive->OnPlayOnWithCoinClick();
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return !game->m_gameContext->gameIsPaused; }, 1200));
    EXPECT_EQ(Coins()->value, 10);
    // The level's one shot is spent, so these five come from the revive.
    EXPECT_EQ(game->m_turret->GetBubbleCount(), 5);
    EXPECT_EQ(game->m_levelStatistic->m_reviveCount, 1);
    EXPECT_FALSE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(panels->GetActivePanel<RevivePanel>(), nullptr) << "closed and gone";
}

TEST_F(LoseSceneTest, ARefusedReviveRecordsTheLossAndTheLosePanelOffersARetry) {
    ASSERT_NE(revive, nullptr);
    revive->OnCloseClick();
    Morvu::LosePanel* lose = Wait<Morvu::LosePanel>();
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(log.Contains("Level lost: out of bubbles"));
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
    EXPECT_TRUE(game->m_gameContext->gameIsPaused);
    // The panel can be shown and still be busy; the click is sent after that has ended.
    ASSERT_TRUE(Engine::Runtime::RunUntil([lose] { return !lose->m_isBusy; }, 600));
    // Before this click the status is Lose and the game is paused, as checked above, so the lost
    // round can't satisfy the wait that follows.
    lose->OnPlayClick();
    // The retry starts the level again with its one shot.
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [this] { return game->m_gameContext->levelResultStatus == Morvu::LevelResultStatus::None && game->m_gameContext->gameIsStarted &&
                        !game->m_gameContext->gameIsPaused; },
        2400));
    EXPECT_EQ(game->m_turret->GetBubbleCount(), 1);
    EXPECT_EQ(panels->GetActivePanel<Morvu::LosePanel>(), nullptr);
}

}  // namespace
