// The lose panel in the game scene the program builds: a lost level shows it; its answers retry the level
// with the boosters chosen on its bar, lead through the buy panel and back, or leave the level.
#include <gtest/gtest.h>

#include "board/BubbleGameContext.h"
#include "board/BubbleGameStartParam.h"
#include "core/ScenePanelManager.h"
#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/GameStorage.h"
#include "data/Inventory.h"
#include "data/LanguageManager.h"
#include "data/LivesSystem.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/PlayerAimInput.h"
#include "play/RevivePanel.h"
#include "shell/BuyPreWarBoosterPanel.h"
#include "shell/LosePanel.h"
#include "shell/PreWarBoosterItemView.h"
#include "view/LevelScene.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/RecordingPlatformSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Morvu;
using namespace Morvu::BubbleGameNS;
using Engine::Runtime;
using Engine::Vector2;
using Engine::Vector3;
using Name = GameItemName::Name;
using LoseCode = LosePanel::CompletionCode;

// Two bubbles at the row's ends and two shots straight up, which never make three of a colour.
constexpr const char* kLoseLevel = R"({"bubbleColors":[1,2],"ballCount":2,"shootQueue":[1,1],"bubbles":[
    {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
    {"pos":{"x":5,"y":0},"kindType":1,"color":2}]})";

/// A level lost in the game scene, with the player, lives and coins around it and the booster bar open.
class LosePanelTest : public ::testing::Test {
protected:
    // Brings up the game scene first, then the player, lives and coins that the panels read. A
    // fatal failure here skips the test body, so no test runs with a null game.
    void SetUp() override {
        game = TestSupport::StartGameScene(kLoseLevel);
        ASSERT_NE(game, nullptr);
        host = &TestSupport::RecordingPlatformSupport::Install();
        // Without a video on the host, the lose panel has no video retry to show. The video test
        // switches this on itself.
        host->m_hasRewardVideo = false;
        Engine::GameObject::Create("Player")->AddComponent<Player>();
        LanguageManager::Create();
        Engine::GameObject* systems = Engine::GameObject::Create("GameSystems");
        systems->AddComponent<LivesSystem>();
        systems->AddComponent<CoinSystem>();
        // Opens the booster bar, whose slots most of these tests click.
        GameStorage::GetData().preWarBoosterBarIsUnlock = true;
        // Waits for all three conditions: a started level may still refuse aiming or be busy with
        // its opening, and a shot fired then would not count.
        ASSERT_TRUE(Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && game->m_aimInput->inputEnable() && !game->IsBusy(); }, 2400));
    }
    void TearDown() override {
        Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    GameItem* Item(Name name) { return Player::Instance()->m_inventory->GetItem(name); }
    // Turret slots are in world units while injected pointers are in screen pixels, so aim points
    // pass through the main camera.
    static Vector2 Screen(Vector3 world) {
        const Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Presses above the front slot, drags straight up and releases, with a frame after each event
    // so that it is handled separately. It then waits until the game is no longer busy, so that
    // the next shot starts from a settled board.
    void ShootUp() {
        const Vector3 front = game->m_turret->GetSlotPosition(0);
        Engine::Input::InjectPointerDown(Screen(front + Vector3{0.0f, 1.5f, 0.0f}));
        Runtime::Frame();
        Engine::Input::InjectPointerMove(Screen(front + Vector3{0.0f, 4.0f, 0.0f}));
        Runtime::Frame();
        Engine::Input::InjectPointerUp(Screen(front + Vector3{0.0f, 4.0f, 0.0f}));
        Runtime::Frame();
        Runtime::RunUntil([this] { return !game->IsBusy(); }, 2400);
    }
    template <typename Panel>
    Panel* OpenedPanel() {
        // Looks the panel up again on each pass, because it may not exist yet when the wait
        // begins. It counts as open when its show has finished, its canvas is enabled and it is
        // not busy.
        Panel* panel = nullptr;
        Runtime::RunUntil([&] {
            panel = UIPanel::GetActivePanel<Panel>();
            return panel && panel->IsShowCompleted() && panel->m_canvas->enabled() && !IsBusy(panel);
        }, 2400);
        // When the wait runs out, a missing or half shown panel becomes null, which callers check
        // before using it.
        return panel && panel->IsShowCompleted() ? panel : nullptr;
    }
    // The cast lets one helper serve each panel type: a panel that is not a LosePanel counts as
    // not busy.
    static bool IsBusy(UIPanel* panel) {
        auto* lose = dynamic_cast<LosePanel*>(panel);
        return lose && lose->m_isBusy;
    }
    // The level holds two balls, so two shots without a match use them up and lose it.
    LosePanel* LoseTheLevel() {
        ShootUp();
        ShootUp();
        // The revive is offered first; declined, the loss stands.
        auto* revive = OpenedPanel<BubbleGameNS::RevivePanel>();
        // A fatal ASSERT needs a function that returns void. This one returns a pointer, so it
        // records the failure and guards the call by hand.
        EXPECT_NE(revive, nullptr);
        if (revive != nullptr) revive->OnCloseClick();
        return OpenedPanel<LosePanel>();
    }
    /// Runs until the level has started again.
    bool RunToRestart() {
        // The lost run is still marked completed, so a started and uncompleted game means the
        // retry has begun. A count of exactly one loss rules out that the new run has been lost
        // too.
        return Runtime::RunUntil([this] { return log.Count("Level lost: out of bubbles") == 1 && game->m_gameContext->gameIsStarted &&
                                                 !game->m_gameContext->gameIsCompleted; }, 2400);
    }

    // A fixture member, so it records messages from before SetUp to the end of the test.
    Engine::LogCapture log;
    BubbleGame* game = nullptr;
    TestSupport::RecordingPlatformSupport* host = nullptr;
    TestSupport::TempDataFolder m_data;
};

TEST_F(LosePanelTest, ALostLevelShowsTheLosePanelWithItsBarAndNoVideoRetry) {
    LosePanel* panel = LoseTheLevel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(log.Contains("Level lost: out of bubbles"));
    // None means that the panel has not been answered yet.
    EXPECT_EQ(panel->m_completionCode, LoseCode::None);
    EXPECT_FALSE(panel->m_retryWithVideoButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->m_coinPlayLabel->gameObject()->activeSelf());
    ASSERT_EQ(panel->m_boosterItems.size(), 3u);
    for (auto& slot : panel->m_boosterItems) EXPECT_TRUE(slot->button->interactable());
    EXPECT_TRUE(panel->m_boosterIntroButton->gameObject()->activeSelf());
}

TEST_F(LosePanelTest, RetryWithATickedBoosterRestartsTheLevelWithItAndPaysOne) {
    Item(Name::AddBubble)->SetValue(2);
    Item(Name::FireElf)->SetValue(1);
    LosePanel* panel = LoseTheLevel();
    ASSERT_NE(panel, nullptr);
    // Ticked in reverse on purpose: the save and the start parameters list boosters in bar order,
    // slot 0 before slot 2, whatever the order of the clicks.
    panel->OnBoosterItemClick(2);
    panel->OnBoosterItemClick(0);
    const LosePanel::SaveContext save = panel->CreateSave();
    EXPECT_EQ(save.checkedGameItems, (std::vector<Name>{Name::AddBubble, Name::FireElf}));
    // Boosters ticked from the inventory go to checkedGameItems and leave both permanent lists
    // empty.
    EXPECT_EQ(save.preWarPermanentChecked, (std::array<bool, 3>{}));
    EXPECT_TRUE(save.permanentCheckedGameItems.empty());
    panel->OnPlayClick();
    EXPECT_EQ(panel->m_completionCode, LoseCode::Play);
    ASSERT_TRUE(RunToRestart());
    ASSERT_NE(game->m_gameContext->startParam, nullptr);
    // Item names map to start boosters of another type: AddBubble becomes FiveColorBubble, and
    // FireElf keeps its name.
    EXPECT_EQ(game->m_gameContext->startParam->preBoosters,
              (std::vector<BubbleGamePreBoosterType>{BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::FireElf}));
    // The retry takes one of each ticked item: AddBubble goes from 2 to 1 and FireElf from 1 to 0.
    EXPECT_EQ(Item(Name::AddBubble)->value, 1);
    EXPECT_EQ(Item(Name::FireElf)->value, 0);
    EXPECT_EQ(UIPanel::GetActivePanel<LosePanel>(), nullptr);
}

TEST_F(LosePanelTest, AnEmptySlotLeadsThroughTheBuyPanelToANewLosePanelWithTheEarlierTicks) {
    Item(Name::AddBubble)->SetValue(0);
    Item(Name::SuperShooter)->SetValue(1);
    Item(Name::Coin)->SetValue(2000);
    LosePanel* panel = LoseTheLevel();
    ASSERT_NE(panel, nullptr);
    // Ticks the stocked slot first. Clicking the empty slot then answers the panel with a purchase
    // instead of a tick, and the earlier tick has to survive that detour.
    panel->OnBoosterItemClick(1);
    panel->OnBoosterItemClick(0);
    EXPECT_EQ(panel->m_completionCode, LoseCode::BuyPreWarBooster);
    EXPECT_EQ(panel->m_preWarBoosterWantToBuy, Name::AddBubble);
    auto* buy = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->m_gameItem, Name::AddBubble);
    buy->OnBuyClick();
    EXPECT_EQ(buy->m_completionCode, BuyPreWarBoosterPanel::CompletionCode::Buy);
    // One purchase adds three: the stock goes from 0 to 3, and the retry below brings it down to
    // 2.
    EXPECT_EQ(Item(Name::AddBubble)->value, 3);
    LosePanel* again = OpenedPanel<LosePanel>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_completionCode, LoseCode::None);
    // The new panel restores the tick on slot 1, but the item just bought in slot 0 is not ticked
    // for the player, so the test clicks it before playing.
    EXPECT_TRUE(again->m_boosterItems[1]->IsChecked());
    EXPECT_FALSE(again->m_boosterItems[0]->IsChecked());
    again->OnBoosterItemClick(0);
    again->OnPlayClick();
    ASSERT_TRUE(RunToRestart());
    EXPECT_EQ(game->m_gameContext->startParam->preBoosters,
              (std::vector<BubbleGamePreBoosterType>{BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::SuperShoot}));
    EXPECT_EQ(Item(Name::AddBubble)->value, 2);
    EXPECT_EQ(Item(Name::SuperShooter)->value, 0);
}

TEST_F(LosePanelTest, CloseLeavesTheLevelWithoutARetry) {
    LosePanel* panel = LoseTheLevel();
    ASSERT_NE(panel, nullptr);
    // The back key gives the same answer as closing the panel.
    panel->OnBackKeyClick();
    EXPECT_EQ(panel->m_completionCode, LoseCode::Close);
    panel->OnPlayClick();  // the first answer stands
    EXPECT_EQ(panel->m_completionCode, LoseCode::Close);
    // Gives a wrongly started retry time to show itself. The game has to stay completed and lost.
    Runtime::RunFrames(120);
    EXPECT_EQ(UIPanel::GetActivePanel<LosePanel>(), nullptr);
    EXPECT_TRUE(game->m_gameContext->gameIsCompleted);
    EXPECT_EQ(game->m_gameContext->levelResultStatus, LevelResultStatus::Lose);
}

TEST_F(LosePanelTest, LeavingForTheMapStopsTheGameSceneWithItsBoosterBarOnceTheMapIsUp) {
    // Checked up front, so that the hidden bar at the end is a change made by leaving.
    ASSERT_TRUE(game->m_boosterManager->IsBarVisible());
    LosePanel* panel = LoseTheLevel();
    ASSERT_NE(panel, nullptr);
    panel->OnCloseClick();
    // The map's camera comes up beside the game's; the panel templates are no open panel to wait for.
    Engine::GameObject::Create("MapCamera")->AddComponent<Engine::Camera>();
    ASSERT_TRUE(Runtime::RunUntil([] { return !BubbleGame::s_sceneIsStarted; }, 600));
    EXPECT_FALSE(game->m_boosterManager->IsBarVisible());
}

TEST_F(LosePanelTest, TheVideoRetryShowsOnlyWhenOfferedAndReadyAndAnswersVideoAfterTheReward) {
    Engine::GameObject* videoObject = Engine::GameObject::Create("RewardVideo");
    auto* videos = videoObject->AddComponent<RewardVideoController>();
    // Assigned by hand because the controller is created bare here, without a scene that would
    // fill the field in.
    videos->m_loadingCanvas = Engine::GameObject::Create("Loading");
    host->m_hasRewardVideo = true;
    struct Case {
        bool offered;
        bool ready;
        bool shown;
    };
    // The button needs both conditions: an offer without a ready video hides it, and so does a
    // ready video without an offer.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        host->m_hasRewardVideo = c.ready;
        Runtime::RunFrames(70);  // past the cached availability
        auto* scene = dynamic_cast<LevelScene*>(game->m_scene);
        ScenePanelManager* manager = scene ? scene->m_scenePanelManager : nullptr;
        ASSERT_NE(manager, nullptr);
        // The template is added once and found again on the later passes of the loop.
        if (!manager->GetPanelTemplate<LosePanel>()) manager->AddPanelTemplate<LosePanel>();
        LosePanel* panel = manager->CreatePanel<LosePanel>();
        panel->Show(LevelName(0, 4), nullptr, 0, c.offered);
        Runtime::RunUntil([&] { return panel->IsShowCompleted() && !panel->m_isBusy; }, 600);
        EXPECT_EQ(panel->m_retryWithVideoButton->gameObject()->activeSelf(), c.shown) << c.offered << c.ready;
        // Level indexes count from 0 and titles from 1, so index 4 reads "Level 5".
        EXPECT_EQ(panel->m_titleLabel->text(), "Level 5");
        if (c.shown) {
            panel->OnPlayWithVideoClick();
            // The panel stays busy and unanswered while the video runs. The Video answer arrives
            // once the reward has been given.
            EXPECT_TRUE(panel->m_isBusy);
            ASSERT_TRUE(Runtime::RunUntil([&] { return panel->m_completionCode != LoseCode::None; }, 2400));
            EXPECT_EQ(panel->m_completionCode, LoseCode::Video);
        }
        // Closes the panel and lets two frames pass, so that each case starts without the previous
        // panel.
        panel->ClosePanel(true);
        Runtime::RunFrames(2);
    }
}

}  // namespace
