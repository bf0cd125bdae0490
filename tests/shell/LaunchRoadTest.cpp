// The road from a tap on the map to the game scene, with the start panel, the booster purchases and the
// lives check answered by the test, and the unlock-and-play step at the end of a show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/LevelMapStartContext.h"
#include "core/GameLevelContainer.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/ScenePanelManager.h"
#include "data/CoinSystem.h"
#include "data/GameItem.h"
#include "data/GameStorage.h"
#include "data/Inventory.h"
#include "data/LanguageManager.h"
#include "data/LivesSystem.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/PreWarBoosterIntro.h"
#include "engine/ui/Text.h"
#include "play/IBoosterScene.h"
#include "play/SaveAliceLevelManager.h"
#include "shell/App.h"
#include "shell/BubbleSceneManager.h"
#include "shell/BuyPreWarBoosterPanel.h"
#include "shell/LevelEntryIndicator.h"
#include "shell/LevelMap.h"
#include "shell/LevelSceneManager.h"
#include "shell/LevelStartPanel.h"
#include "shell/PreWarBoosterItemView.h"
#include "shell/WorldMap.h"
#include "tests/support/RecordingPlatformSupport.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace Morvu;
using namespace Morvu::LevelMapNS;
using BubbleGameNS::BubbleGamePreBoosterType;
using BubbleGameNS::BubbleGameStartParam;
using BubbleGameNS::IOpenPanel;
using BubbleGameNS::LevelMapStartContext;
using Name = GameItemName::Name;
using StartCode = LevelStartPanel::CompletionCode;
using BuyCode = BuyPreWarBoosterPanel::CompletionCode;

namespace {

// Level indices start at zero, so the last valid one is 39, while the title on the start panel
// counts from one.
constexpr int kLevelCount = 40;

/// The game scene as the map sees it: it takes the start parameter and brings up its camera.
class GameStandIn : public GameSceneObject {
public:
    // These are static so that a test can read them without a pointer into the scene. They outlive
    // a test for the same reason, and SetUp has to reset them.
    static inline std::shared_ptr<BubbleGameStartParam> s_lastStart;
    static inline int s_starts = 0;

    void OnSceneShow(const GameStartParamPtr& param) override {
        // The cast yields null when the parameter is of another type, yet the start is still
        // counted, so a test can tell a wrong parameter from no start at all.
        s_lastStart = std::dynamic_pointer_cast<BubbleGameStartParam>(param);
        ++s_starts;
        if (m_camera) m_camera->gameObject()->SetActive(true);
    }
    // The scene's registration fills this in after the component has been added, hence the null
    // test where it is used.
    Camera* m_camera = nullptr;

protected:
    // The scene manager finds the game through this static pointer, so it has to be set as soon as
    // the object wakes.
    void Awake() override { BubbleSceneManager::s_bubbleGame = this; }
    void OnDestroy() override {
        // The pointer is cleared only while it still names this object, so an old scene that is
        // destroyed late cannot wipe out the entry of a newer one.
        if (BubbleSceneManager::s_bubbleGame == this) BubbleSceneManager::s_bubbleGame = nullptr;
    }
    void Start() override { m_isSetup = true; }
};

/// A shop the test answers: it runs `onOpen` when it opens and answers once `answer` is set.
class ScriptedPanel final : public IOpenPanel {
public:
    // The panel keeps a pointer to the test's own int and reads it whenever it is asked. The test
    // answers by changing that int after the panel has opened, so the int must outlive the panel.
    explicit ScriptedPanel(int* answer) : m_answer(answer) {}
    int CompletionCode() const override { return *m_answer; }
    void Close() override {}

private:
    int* m_answer;
};

/// The level map over a main group of 40 levels, with the player, lives, coins, the scene switch and a
/// stand-in game scene; the first five levels are open and the first four won.
class LaunchRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime has to exist before any object is created. The statics that follow survive
        // from test to test and are set back before the map can read them.
        Runtime::Init();
        LevelMap::s_sceneShowCount = 0;
        LevelMap::s_isAppInitCompleted = [] { return true; };
        LevelStartPanel::m_preWarBoosterTutorialIsShow = false;
        App::s_autoLoadLevelTestMode = false;
        GameStandIn::s_lastStart = nullptr;
        GameStandIn::s_starts = 0;
        GameObject* app = GameObject::Create("App");
        app->AddComponent<GameSceneManager>();
        app->AddComponent<LevelSceneManager>();
        app->AddComponent<BubbleSceneManager>();
        m_levels = app->AddComponent<LevelManager>();
        GameLevelContainer main;
        main.m_levelName = "Main";
        // The levels are default ones; Progress fills in the parts of their status that the tests
        // depend on.
        main.m_levels.resize(kLevelCount);
        m_levels->AddLevel(main, 0);
        GameObject::Create("Player")->AddComponent<Player>();
        LanguageManager::Create();
        GameObject* systems = GameObject::Create("GameSystems");
        m_lives = systems->AddComponent<LivesSystem>();
        systems->AddComponent<CoinSystem>();
        // An unlocked bar is the normal case here, so the start panel opens without its tutorial.
        // The tests for the locked bar and the tutorial turn this off themselves.
        GameStorage::GetData().preWarBoosterBarIsUnlock = true;
        SceneManager::Register(BubbleSceneManager::kSceneName, [](Scene&) {
            GameObject* root = GameObject::Create(BubbleSceneManager::kSceneName);
            auto* game = root->AddComponent<GameStandIn>();
            GameObject* cameraObject = GameObject::Create("GameCamera", &root->transform());
            game->m_camera = cameraObject->AddComponent<Camera>();
            cameraObject->SetActive(false);
        });
        LevelMap::RegisterScene();
        SceneManager::LoadSceneAsync(LevelSceneManager::kSceneName);
        // Loading is asynchronous, so the map is fetched only once it exists and reports that it
        // is set up. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(Runtime::RunUntil([] { return LevelMap::Instance() && LevelMap::Instance()->IsSetup(); }, 30));
        m_map = LevelMap::Instance();
        // Progress comes before Show because the map should already find levels 0 to 4 open when
        // it lays itself out.
        Progress(4, false);
        Show();
    }
    void TearDown() override {
        // The shop hooks are lambdas that capture locals of the test body by reference, and those
        // locals are gone by now. The hooks are dropped before the shutdown, so nothing can call
        // them any more.
        LevelMap::s_isAppInitCompleted = nullptr;
        LevelMap::s_openShop = nullptr;
        LevelMap::s_openLivesShop = nullptr;
        App::s_autoLoadLevelTestMode = false;
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }

    // The index must lie below kLevelCount, as the entry and its status are dereferenced without a
    // test.
    LevelStatus& Status(int index) { return *m_levels->GetMainLevel(index)->status; }
    /// Levels 0..last open, all won but the last, which is won when `lastWon`.
    void Progress(int last, bool lastWon) {
        // The condition groups as (i < last || lastWon) ? 1 : 0. Progress(4, false) therefore
        // gives levels 0 to 3 a win and a rate of 2, and leaves level 4 open with zeros. Levels
        // above the last are not locked again, so a call can only extend what is open.
        for (int i = 0; i <= last; ++i) {
            Status(i).unlock = 1;
            Status(i).winCount = i < last || lastWon ? 1 : 0;
            Status(i).rate = i < last || lastWon ? 2 : 0;
        }
        // The group's own record of the last open level has to agree with the statuses, so both
        // are written together.
        m_levels->GetLevelInfo(0)->lastUnlockedLevelIndex = last;
    }
    // The first wait covers the launch of the map and must succeed. The second gives steps such as
    // an unlock time to finish, and its outcome is left to the test.
    void Show(std::shared_ptr<LevelMapStartContext> context = nullptr) {
        m_map->ShowScene(std::move(context));
        ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
        Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 120);
    }
    GameItem* Item(Name name) { return Player::Instance()->m_inventory->GetItem(name); }
    // The arguments follow the order of the slots on the start panel: slot 0 is AddBubble, slot 1
    // SuperShooter and slot 2 FireElf.
    void SetStock(int addBubble, int superShooter, int fireElf) {
        Item(Name::AddBubble)->SetValue(addBubble);
        Item(Name::SuperShooter)->SetValue(superShooter);
        Item(Name::FireElf)->SetValue(fireElf);
    }
    // Starts a level directly, without going through an entry on the map, so the check that a
    // tapped level is open plays no part.
    void Launch(int levelIndex) { m_map->StartLevel(LevelName(0, levelIndex), false); }
    template <typename Panel>
    Panel* OpenedPanel() {
        // Waits until the panel has finished its entrance, has its canvas enabled and is not busy,
        // since clicks on a busy start panel are ignored. When the limit runs out first, a panel
        // that is at least fully shown is still returned, otherwise null, so callers have to test
        // the result.
        Panel* panel = nullptr;
        Runtime::RunUntil([&] {
            panel = m_map->m_scenePanelManager->GetActivePanel<Panel>();
            return panel && panel->IsShowCompleted() && panel->m_canvas->enabled() && !IsBusyPanel(panel);
        }, 240);
        return panel && panel->IsShowCompleted() ? panel : nullptr;
    }
    // Only the start panel has a busy flag. Any other panel fails the cast and counts as idle,
    // which lets OpenedPanel serve every panel type.
    static bool IsBusyPanel(UIPanel* panel) {
        auto* start = dynamic_cast<LevelStartPanel*>(panel);
        return start && start->m_isBusy;
    }
    LevelStartPanel* StartPanel() { return OpenedPanel<LevelStartPanel>(); }
    /// Runs until the launch has switched to the game scene, or has given up.
    void RunToGame() {
        // Both conditions are needed: the start parameter has arrived and the level scene has been
        // marked as left. The function returns nothing, so a test checks s_lastStart afterwards to
        // see whether the launch got through.
        Runtime::RunUntil([] { return GameStandIn::s_lastStart != nullptr && !LevelSceneManager::s_sceneIsStarted; }, 240);
    }
    /// Runs until the launch is over without a game.
    void RunToIdle() { Runtime::RunUntil([this] { return !m_map->IsBusy(); }, 240); }
    bool AnyPanel() { return m_map->m_scenePanelManager->HasAnyPanel(); }
    // The unlimited time is set to zero because it would otherwise let a launch pass with no lives
    // at all. A count of 0 leaves the player without any.
    void MakeLivesFinite(int count) {
        m_lives->ResetLivesForDebug();
        m_lives->m_unlimitedTime = 0.0f;
        if (count > 0) m_lives->AddLives(count);
    }

    // The components belong to the runtime's objects, so these pointers end with the shutdown in
    // TearDown.
    LevelManager* m_levels = nullptr;
    LivesSystem* m_lives = nullptr;
    LevelMap* m_map = nullptr;
    // As a member it is constructed before SetUp touches any storage and destroyed after TearDown,
    // so it spans the whole life of the runtime.
    TestSupport::TempDataFolder m_data;
};

using Boosters = std::vector<BubbleGamePreBoosterType>;

TEST_F(LaunchRoadTest, ATapOnAnOpenLevelShowsItsStartPanelAndPlayStartsTheLevel) {
    // This test goes in through the entry's click, not through Launch, so the check on the tapped
    // entry is part of the road. Index 2 reads as "Level 3" in the title.
    BaseLevelEntryItemView* entry = m_map->m_worldMap->FindLevelEntryView(2);
    ASSERT_NE(entry, nullptr);
    m_map->OnLevelEntryClick(entry);
    EXPECT_TRUE(m_map->IsBusy());
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelName, LevelName(0, 2));
    EXPECT_EQ(panel->m_titleLabel->text(), "Level 3");
    // The panel alone must not start anything; the count rises only after Play.
    EXPECT_EQ(GameStandIn::s_starts, 0);
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->levelName, LevelName(0, 2));
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoosters.empty());
    EXPECT_EQ(GameStandIn::s_lastStart->coinToPlay, 0);
    EXPECT_FALSE(GameStandIn::s_lastStart->canNotRetry);
    EXPECT_EQ(GameStandIn::s_lastStart->themeIndex, m_map->m_worldMap->GetLevelTheme(2));
    EXPECT_FALSE(LevelSceneManager::s_sceneIsStarted);
    EXPECT_FALSE(m_map->IsBusy());
}

TEST_F(LaunchRoadTest, ThePanelTemplatesCountAsNoOpenPanel) {
    // A template exists before any panel has been opened. If it counted as open, the map would
    // seem to have a panel up all the time.
    ASSERT_NE(m_map->m_scenePanelManager->GetPanelTemplate<LevelStartPanel>(), nullptr);
    EXPECT_FALSE(m_map->m_scenePanelManager->HasAnyPanel());
    Launch(1);
    ASSERT_NE(StartPanel(), nullptr);
    EXPECT_TRUE(m_map->m_scenePanelManager->HasAnyPanel());
}

TEST_F(LaunchRoadTest, ATapOnALockedLevelStartsNothing) {
    // SetUp opens levels 0 to 4, so level 6 has an entry on the map but is still locked.
    BaseLevelEntryItemView* entry = m_map->m_worldMap->FindLevelEntryView(6);
    ASSERT_NE(entry, nullptr);
    m_map->OnLevelEntryClick(entry);
    Runtime::RunFrames(30);
    EXPECT_FALSE(AnyPanel());
    EXPECT_FALSE(m_map->IsBusy());
    EXPECT_EQ(GameStandIn::s_starts, 0);
}

TEST_F(LaunchRoadTest, CloseOnTheStartPanelEndsTheLaunchOnTheMap) {
    Launch(1);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // The back key has to give the same answer as the close button, and the launch must then end
    // with the map still the running scene.
    panel->OnBackKeyClick();
    EXPECT_EQ(panel->m_completionCode, StartCode::Close);
    RunToIdle();
    Runtime::RunFrames(30);
    EXPECT_FALSE(AnyPanel());
    EXPECT_EQ(GameStandIn::s_starts, 0);
    EXPECT_TRUE(LevelSceneManager::s_sceneIsStarted);
}

TEST_F(LaunchRoadTest, ALaunchSoonAfterAPanelClosedWaitsTheRestOfTheSpacing) {
    LogCapture log;
    // The time of the last close is set by hand to a tenth of a second ago, so part of the spacing
    // has already gone by. The log fragment stops after the first decimal, which leaves room for
    // small differences in the remainder.
    UIPanel::s_lastTimeClose = Time::unscaledTime() - 0.1f;
    Launch(1);
    Runtime::Frame();
    EXPECT_TRUE(log.ContainsFragment("Wait 0.2"));
    // Nothing shows before the remaining quarter second has passed.
    Runtime::RunFrames(12);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<LevelStartPanel>(), nullptr);
    EXPECT_NE(StartPanel(), nullptr);
}

TEST_F(LaunchRoadTest, ALaunchLongAfterTheLastCloseWaitsNothing) {
    // The capture has to exist before the launch, or a line logged at its start would be missed
    // and the negative check below would mean nothing.
    LogCapture log;
    UIPanel::s_lastTimeClose = Time::unscaledTime() - 5.0f;
    Launch(1);
    Runtime::RunFrames(3);
    EXPECT_FALSE(log.ContainsFragment("Wait "));
    EXPECT_NE(m_map->m_scenePanelManager->GetActivePanel<LevelStartPanel>(), nullptr);
}

TEST_F(LaunchRoadTest, TickedBoostersArePaidOneEachAndListedInTheFixedOrder) {
    SetStock(3, 2, 1);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // The clicks come in the order 2, 0 and the result is expected in the order 0, 2, which shows
    // that the list follows the slots. From a stock of 3, 2, 1 one piece is taken for each ticked
    // slot, leaving 2, 2, 0.
    panel->OnBoosterItemClick(2);  // the fire elf first
    panel->OnBoosterItemClick(0);
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->preBoosters, (Boosters{BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::FireElf}));
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoostersByVideo.empty());
    EXPECT_EQ(Item(Name::AddBubble)->value, 2);
    EXPECT_EQ(Item(Name::SuperShooter)->value, 2);
    EXPECT_EQ(Item(Name::FireElf)->value, 0);
}

TEST_F(LaunchRoadTest, ATickedThenUntickedBoosterCostsNothing) {
    SetStock(3, 3, 3);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnBoosterItemClick(1);
    // The second click takes the tick away again. Nothing is paid until Play, so the stock is
    // still 3.
    panel->OnBoosterItemClick(1);
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoosters.empty());
    EXPECT_EQ(Item(Name::SuperShooter)->value, 3);
}

TEST_F(LaunchRoadTest, ASlotGrantedByVideoIsListedTwiceAndCostsNothing) {
    SetStock(3, 0, 0);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // A granted slot appears among all boosters and also among those from a video. The stock of 3
    // shows that a grant is not paid for even when the player owns the item.
    panel->m_boosterItems[0]->SetPermanentChecked();
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->preBoosters, (Boosters{BubbleGamePreBoosterType::FiveColorBubble}));
    EXPECT_EQ(GameStandIn::s_lastStart->preBoostersByVideo, (Boosters{BubbleGamePreBoosterType::FiveColorBubble}));
    EXPECT_EQ(Item(Name::AddBubble)->value, 3);
}

TEST_F(LaunchRoadTest, ABoosterRunningOnTimeIsAppliedWithoutTouchingItsStock) {
    SetStock(0, 2, 0);
    // Running time ticks the slot without a click. The stock of 2 is there to show that Play
    // leaves it alone, and unlike a video grant the booster is missing from the video list.
    Item(Name::SuperShooter)->SetTime(600.0f);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_boosterItems[1]->IsChecked());
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->preBoosters, (Boosters{BubbleGamePreBoosterType::SuperShoot}));
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoostersByVideo.empty());
    EXPECT_EQ(Item(Name::SuperShooter)->value, 2);
}

TEST_F(LaunchRoadTest, AnEmptySlotLeadsThroughTheBuyPanelBackToTheStartPanelWithTheBoughtBoosterTicked) {
    SetStock(0, 0, 2);
    Item(Name::Coin)->SetValue(1000);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // The fire elf is ticked before the detour, so the tick has to survive the closing and
    // reopening of the start panel. The click on slot 0 finds no stock and ends the first panel
    // with the wish to buy.
    panel->OnBoosterItemClick(2);
    panel->OnBoosterItemClick(0);
    EXPECT_EQ(panel->m_completionCode, StartCode::BuyPreWarBooster);
    EXPECT_EQ(panel->m_preWarBoosterWantToBuy, Name::AddBubble);
    auto* buy = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->m_gameItem, Name::AddBubble);
    // The price is read from the panel's own function, so this test does not depend on the price
    // table.
    const int price = BuyPreWarBoosterPanel::BundlePrice(Name::AddBubble);
    EXPECT_GT(price, 0);
    EXPECT_EQ(buy->m_priceLabel->text(), std::to_string(price));
    buy->OnBuyClick();
    EXPECT_EQ(buy->m_completionCode, BuyCode::Buy);
    EXPECT_EQ(Item(Name::Coin)->value, 1000 - price);
    EXPECT_EQ(Item(Name::AddBubble)->value, 3);

    LevelStartPanel* again = StartPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->m_boosterItems[0]->IsChecked());
    EXPECT_FALSE(again->m_boosterItems[1]->IsChecked());
    // Slot 2 was ticked before the purchase and slot 0 is ticked because of it. After Play the
    // bundle of 3 is down to 2 and the fire elf has gone from 2 to 1.
    EXPECT_TRUE(again->m_boosterItems[2]->IsChecked());
    again->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->preBoosters, (Boosters{BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::FireElf}));
    EXPECT_EQ(Item(Name::AddBubble)->value, 2);
    EXPECT_EQ(Item(Name::FireElf)->value, 1);
}

TEST_F(LaunchRoadTest, TooFewCoinsLeadThroughTheShopAndTheBuyPanelAgain) {
    SetStock(0, 0, 0);
    Item(Name::Coin)->SetValue(0);
    int shopAnswer = 0;
    int shopOpenings = 0;
    // The hook counts its calls and hands out a panel that stays open for as long as shopAnswer is
    // 0.
    LevelMap::s_openShop = [&]() -> std::unique_ptr<IOpenPanel> {
        ++shopOpenings;
        return std::make_unique<ScriptedPanel>(&shopAnswer);
    };
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnBoosterItemClick(1);
    auto* buy = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buy, nullptr);
    // With no coins the buy click does not buy but answers Shop. That answer is final for this
    // panel, so the second click must change nothing.
    buy->OnBuyClick();
    EXPECT_EQ(buy->m_completionCode, BuyCode::Shop);
    buy->OnBuyClick();  // the first answer stands
    EXPECT_EQ(buy->m_completionCode, BuyCode::Shop);
    EXPECT_EQ(Item(Name::SuperShooter)->value, 0);
    Runtime::RunUntil([&] { return shopOpenings == 1; }, 60);
    ASSERT_EQ(shopOpenings, 1);
    // The player buys coins in the shop and closes it: the buy panel comes back.
    Item(Name::Coin)->SetValue(5000);
    // The coins are credited before the shop answers, so the buy panel that comes back already
    // finds them.
    shopAnswer = 1;
    auto* buyAgain = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buyAgain, nullptr);
    buyAgain->OnBuyClick();
    EXPECT_EQ(Item(Name::SuperShooter)->value, 3);
    LevelStartPanel* again = StartPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->m_boosterItems[1]->IsChecked());
    EXPECT_EQ(shopOpenings, 1);
}

TEST_F(LaunchRoadTest, ClosingTheBuyPanelReopensTheStartPanelWithTheSlotStillEmpty) {
    SetStock(0, 0, 0);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnBoosterItemClick(2);
    auto* buy = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buy, nullptr);
    // The start panel that comes back is a fresh showing: its code is None again and the slot is
    // not ticked, because nothing was bought.
    buy->OnBackKeyClick();
    EXPECT_EQ(buy->m_completionCode, BuyCode::Close);
    LevelStartPanel* again = StartPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->m_boosterItems[2]->IsChecked());
    EXPECT_EQ(again->m_completionCode, StartCode::None);
    again->OnCloseClick();
    RunToIdle();
    EXPECT_EQ(GameStandIn::s_starts, 0);
}

TEST_F(LaunchRoadTest, LivesBoughtInTheLivesShopLetTheLevelStart) {
    MakeLivesFinite(0);
    ASSERT_EQ(m_lives->GetLivesCount(), 0);
    int answer = 0;
    LevelMap::s_openLivesShop = [&]() -> std::unique_ptr<IOpenPanel> { return std::make_unique<ScriptedPanel>(&answer); };
    Launch(1);
    // Ten frames are enough for the launch to reach the lives shop. While the shop has no answer,
    // the start panel must not appear behind it.
    Runtime::RunFrames(10);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<LevelStartPanel>(), nullptr);
    // The life is added before the answer, since the launch looks at the lives again once the shop
    // has closed.
    m_lives->AddLives(1);
    answer = 1;
    EXPECT_NE(StartPanel(), nullptr);
}

TEST_F(LaunchRoadTest, UnlimitedLivesBoughtInTheLivesShopLetTheLevelStartWithNoLifeCounted) {
    MakeLivesFinite(0);
    int answer = 0;
    LevelMap::s_openLivesShop = [&]() -> std::unique_ptr<IOpenPanel> { return std::make_unique<ScriptedPanel>(&answer); };
    Launch(1);
    Runtime::RunFrames(10);
    // The count of lives stays at zero here, so the launch may pass on unlimited time alone.
    m_lives->AddUnlimitedTime(3600.0f);
    answer = 1;
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnPlayClick();
    RunToGame();
    EXPECT_NE(GameStandIn::s_lastStart, nullptr);
}

TEST_F(LaunchRoadTest, NoLivesAfterTheLivesShopEndsTheLaunchOnTheMap) {
    MakeLivesFinite(0);
    int answer = 0;
    int openings = 0;
    LevelMap::s_openLivesShop = [&]() -> std::unique_ptr<IOpenPanel> {
        ++openings;
        return std::make_unique<ScriptedPanel>(&answer);
    };
    Launch(1);
    Runtime::RunFrames(10);
    // The shop closes with nothing bought. The launch has to give up after that single visit and
    // not open the shop again, which the count of openings confirms.
    answer = 1;
    RunToIdle();
    Runtime::RunFrames(10);
    EXPECT_EQ(openings, 1);
    EXPECT_FALSE(AnyPanel());
    EXPECT_FALSE(m_map->IsBusy());
    EXPECT_EQ(GameStandIn::s_starts, 0);
}

TEST_F(LaunchRoadTest, WithLivesLeftTheLivesShopStaysShut) {
    MakeLivesFinite(2);
    int openings = 0;
    // The hook is set only to count. It may return null because the test expects no call at all.
    LevelMap::s_openLivesShop = [&]() -> std::unique_ptr<IOpenPanel> {
        ++openings;
        return nullptr;
    };
    Launch(1);
    EXPECT_NE(StartPanel(), nullptr);
    EXPECT_EQ(openings, 0);
}

TEST_F(LaunchRoadTest, AnIndexBeyondTheGroupPlaysItsLastLevel) {
    // Index 45 is past the end of a group of 40, so it is brought back to index 39, whose title
    // reads "Level 40".
    Launch(kLevelCount + 5);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_titleLabel->text(), "Level " + std::to_string(kLevelCount));
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->levelName, LevelName(0, kLevelCount - 1));
}

TEST_F(LaunchRoadTest, ANegativeIndexPlaysTheDebugLevelWithoutTheStartPanel) {
    // No start panel is answered here, yet the game starts, which shows that a negative index
    // skips that step. The level name it carries is not valid, so the theme falls back to 0.
    Launch(-1);
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_FALSE(GameStandIn::s_lastStart->levelName.IsValid());
    EXPECT_EQ(GameStandIn::s_lastStart->themeIndex, 0);
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoosters.empty());
}

TEST_F(LaunchRoadTest, NoSecondLaunchStartsWhileOneRuns) {
    // The first launch holds the map busy from its call on, so the two requests that follow are
    // dropped and not queued: the panel that opens is the one for index 1.
    Launch(1);
    Launch(2);
    m_map->StartCurrentLevel();
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelName, LevelName(0, 1));
    int panels = 0;
    // An object marked for destruction can still hang under the root for a while, so it is skipped
    // in the count.
    for (const auto& child : m_map->m_scenePanelManager->panelRoot()->children())
        if (!child->isDestroyPending() && child->GetComponent<UIPanel>()) ++panels;
    EXPECT_EQ(panels, 1);
}

TEST_F(LaunchRoadTest, TheAutoTestModeAnswersPlayOnceTheStartPanelIsIdle) {
    App::s_autoLoadLevelTestMode = true;
    // The test presses nothing: in this mode the panel gives the Play answer itself. The current
    // level is index 4, the last open one after SetUp.
    m_map->StartCurrentLevel();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->levelName, LevelName(0, 4));
}

// --- The way back ---

std::shared_ptr<LevelMapStartContext> Returned(int levelIndex, LevelResultStatus result, bool playNext) {
    // Builds the context the map receives when a game ends. The context alone does not record a
    // win, so a test that needs one sets the level's status beforehand.
    auto context = std::make_shared<LevelMapStartContext>();
    context->playingLevel = LevelName(0, levelIndex);
    context->levelResultStatus = result;
    context->playNext = playNext;
    return context;
}

TEST_F(LaunchRoadTest, PlayNextAfterWinningTheLastOpenLevelUnlocksTheNextWithTheIndicatorThenOpensItsStartPanel) {
    // Level 4 is the last open level and counts as won now, which is the condition for opening
    // level 5 during the show.
    Status(4).winCount = 1;
    Status(4).rate = 3;
    m_map->ShowScene(Returned(4, LevelResultStatus::Win, true));
    ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
    // The indicator is still moving when the level is already marked as open, so the unlock itself
    // does not wait for the animation.
    EXPECT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelIndicator->m_isMoving; }, 10));
    EXPECT_TRUE(Status(5).isUnlock());
    EXPECT_EQ(m_levels->GetLastUnlockedLevelIndex(0), 5);
    // The 0.7 s move and the 0.5 s pause pass before the start panel opens.
    Runtime::RunFrames(60);
    EXPECT_EQ(m_map->m_scenePanelManager->GetActivePanel<LevelStartPanel>(), nullptr);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelName, LevelName(0, 5));
    const Vector2 at = m_map->m_levelIndicator->m_transform->anchoredPosition();
    // The map gives its positions in world units while the indicator's rectangle is in canvas
    // units, hence the factor before they are compared.
    const Vector2 entry = m_map->m_worldMap->GetLevelEntryMapPosition(5) * kPixelsPerUnit;
    EXPECT_NEAR(at.x, entry.x, 0.5f);
    EXPECT_NEAR(at.y, entry.y, 0.5f);
}

TEST_F(LaunchRoadTest, PlayNextAfterAReplayedLevelOpensTheNextStartPanelWithoutAnUnlock) {
    // Level 1 was won before and level 2 is already open, so there is nothing to unlock and the
    // indicator stays put. Level 5 remains locked because level 4 has not been won.
    m_map->ShowScene(Returned(1, LevelResultStatus::Win, true));
    ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
    Runtime::RunFrames(3);
    EXPECT_FALSE(m_map->m_levelIndicator->m_isMoving);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelName, LevelName(0, 2));
    EXPECT_FALSE(Status(5).isUnlock());
}

TEST_F(LaunchRoadTest, AReturnWithoutPlayNextUnlocksAndStaysOnTheMap) {
    Status(4).winCount = 1;
    m_map->ShowScene(Returned(4, LevelResultStatus::Win, false));
    ASSERT_TRUE(Runtime::RunUntil([this] { return m_map->m_levelMapContext.launchIsCompleted; }, 60));
    // The unlock keeps the map busy even when no level is to follow. Waiting for idle first makes
    // sure that the missing panel is not just a late one.
    EXPECT_TRUE(m_map->IsBusy());
    RunToIdle();
    EXPECT_TRUE(Status(5).isUnlock());
    Runtime::RunFrames(30);
    EXPECT_FALSE(AnyPanel());
    EXPECT_FALSE(m_map->IsBusy());
}

TEST_F(LaunchRoadTest, TheLastLevelWonWithPlayNextOffersTheLastLevelAgain) {
    // With all 40 levels won there is no next one, so the index stays at 39.
    Progress(kLevelCount - 1, true);
    m_map->ShowScene(Returned(kLevelCount - 1, LevelResultStatus::Win, true));
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelName, LevelName(0, kLevelCount - 1));
}

// --- The start panel ---

TEST_F(LaunchRoadTest, TheStartPanelShowsTheStarsEarnedAndNoPriceOnTheMap) {
    // A rate of 2 lights the first two of the three stars, and the third keeps the empty picture.
    Status(2).rate = 2;
    Launch(2);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->m_starBar.starImages.size(), 3u);
    EXPECT_EQ(panel->m_starBar.starImages[0]->sprite(), panel->m_starBar.starOnSprite);
    EXPECT_EQ(panel->m_starBar.starImages[1]->sprite(), panel->m_starBar.starOnSprite);
    EXPECT_EQ(panel->m_starBar.starImages[2]->sprite(), panel->m_starBar.starOffSprite);
    EXPECT_FALSE(panel->m_coinPlayLabel->gameObject()->activeSelf());
    EXPECT_EQ(panel->m_targetLabel->text(), "Pop All Bubbles");
    EXPECT_TRUE(panel->m_boosterIntroButton->gameObject()->activeSelf());
}

TEST_F(LaunchRoadTest, ALockedBarBeforeLevelSevenShowsLockedSlotsThatTakeNoClick) {
    GameStorage::GetData().preWarBoosterBarIsUnlock = false;
    SetStock(2, 2, 2);
    // Level 6 is opened as well, so the bar is locked because of the level being launched, index
    // 5, and not because of how far the player has come.
    Progress(6, false);
    Launch(5);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->m_preWarBoosterTutorial.contentTransform->gameObject()->activeSelf());
    for (auto& slot : panel->m_boosterItems) {
        EXPECT_TRUE(slot->m_lockedStateObject->activeSelf());
        EXPECT_FALSE(slot->m_iconStateObject->activeSelf());
        EXPECT_FALSE(slot->button->interactable());
    }
    EXPECT_FALSE(panel->m_rewardBottomBar->gameObject()->activeSelf());
    EXPECT_FALSE(GameStorage::GetData().preWarBoosterBarIsUnlock);
}

TEST_F(LaunchRoadTest, LevelSevenRunsTheTutorialOnceItUnlocksTheBarAndGivesOneOfEach) {
    GameStorage::GetData().preWarBoosterBarIsUnlock = false;
    SetStock(0, 4, 0);
    Progress(7, false);
    Launch(6);
    // StartPanel() cannot be used here, because it waits for a panel that is not busy and the
    // tutorial keeps the panel busy. The wait is for the tutorial's content instead.
    LevelStartPanel* panel = nullptr;
    ASSERT_TRUE(Runtime::RunUntil([&] {
        panel = m_map->m_scenePanelManager->GetActivePanel<LevelStartPanel>();
        return panel && panel->m_preWarBoosterTutorial.contentTransform->gameObject()->activeSelf();
    }, 120));
    // The bar is already unlocked when the tutorial appears, not just when it ends.
    EXPECT_TRUE(GameStorage::GetData().preWarBoosterBarIsUnlock);
    EXPECT_TRUE(panel->m_isBusy);
    panel->OnPlayClick();  // ignored while the tutorial runs
    EXPECT_EQ(panel->m_completionCode, StartCode::None);
    Runtime::RunFrames(60);
    // Continue is the way out of the tutorial; the busy flag falls some frames later, so the
    // checks wait for it.
    panel->m_preWarBoosterTutorial.continueButton->onClick.Invoke();
    ASSERT_TRUE(Runtime::RunUntil([&] { return !panel->m_isBusy; }, 120));
    EXPECT_FALSE(panel->m_preWarBoosterTutorial.contentTransform->gameObject()->activeSelf());
    // The stock goes from 0, 4, 0 to 1, 4, 1, so an item the player already owns is not topped up.
    EXPECT_EQ(Item(Name::AddBubble)->value, 1);
    EXPECT_EQ(Item(Name::SuperShooter)->value, 4);
    EXPECT_EQ(Item(Name::FireElf)->value, 1);
    // The bar has to be back under the panel's box once the tutorial is over, or it would not move
    // and close together with the panel.
    EXPECT_EQ(panel->m_preWarBoosterBarTransform->transform().parent(), &panel->m_box->transform());
    for (auto& slot : panel->m_boosterItems) EXPECT_TRUE(slot->button->interactable());
    panel->OnCloseClick();
    RunToIdle();
    // A second showing runs no tutorial.
    Launch(6);
    LevelStartPanel* again = StartPanel();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->m_preWarBoosterTutorial.contentTransform->gameObject()->activeSelf());
}

TEST_F(LaunchRoadTest, TheHelpOverlayKeepsThePanelBusyUntilItHasClosed) {
    Launch(2);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // Opening the help sets the busy flag at once, so a Play click while the overlay is up leaves
    // the code at None.
    panel->OnBoosterIntroClick();
    EXPECT_TRUE(panel->m_isBusy);
    Runtime::RunFrames(30);
    panel->OnPlayClick();
    EXPECT_EQ(panel->m_completionCode, StartCode::None);
    panel->m_preWarBoosterIntro->OnCloseClick();
    Runtime::RunFrames(5);
    EXPECT_TRUE(panel->m_isBusy);  // the fade-out still runs
    ASSERT_TRUE(Runtime::RunUntil([&] { return !panel->m_isBusy; }, 60));
    EXPECT_FALSE(panel->m_preWarBoosterIntro->m_isShowing());
    // The panel's background must be fully opaque again before Play is accepted.
    EXPECT_NEAR(panel->m_backgroundCanvasGroup->alpha(), 1.0f, 1e-4f);
    panel->OnPlayClick();
    EXPECT_EQ(panel->m_completionCode, StartCode::Play);
}

TEST_F(LaunchRoadTest, TheSnapshotListsTheCheckedBoostersInBarOrderAndTheVideoGrants) {
    SetStock(1, 1, 1);
    Launch(2);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    // Slots 2 and 0 are ticked in that order and slot 1 is granted. The lists still come out in
    // the order 0, 1, 2, and the grant counts as checked as well as permanent.
    panel->OnBoosterItemClick(2);
    panel->OnBoosterItemClick(0);
    panel->m_boosterItems[1]->SetPermanentChecked();
    const LevelStartPanel::SaveContext save = panel->CreateSave();
    EXPECT_EQ(save.preWarChecked, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(save.preWarPermanentChecked, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(save.checkedGameItems, (std::vector<Name>{Name::AddBubble, Name::SuperShooter, Name::FireElf}));
    EXPECT_EQ(save.permanentCheckedGameItems, (std::vector<Name>{Name::SuperShooter}));
    EXPECT_EQ(save.preWarBoostWantToBuy, Name::None);
    // Index 0 is also the index of the first slot, so the name None, not the index, tells that
    // nothing is to be bought.
    EXPECT_EQ(save.preWarBoostWantToBuyIndex, 0);
}

TEST_F(LaunchRoadTest, AHardLevelWithGemsReadsAsHardWithTheCollectGoalAndHardEmptyStars) {
    LevelItemData* level = m_levels->GetMainLevel(2);
    // The goal comes from the level's definition: a gem count above zero turns it from popping all
    // bubbles into collecting gems.
    level->isHardLevel = true;
    auto def = std::make_shared<BubbleGameNS::BubbleLevelDef>();
    def->gemCount = 3;
    level->levelDef = def;
    Status(2).rate = 2;
    Launch(2);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_titleLabel->text(), "Hard Level 3");
    EXPECT_EQ(panel->m_targetLabel->text(), "Collect Gems");
    EXPECT_EQ(panel->m_targetIconImage->sprite(), panel->m_targetSpriteCollection);
    EXPECT_EQ(panel->m_starBar.starImages[1]->sprite(), panel->m_starBar.starOnSprite);
    // The rate of 2 leaves the third star empty, and on a hard level it takes the empty picture
    // made for that skin. Earned stars look the same on both.
    EXPECT_EQ(panel->m_starBar.starImages[2]->sprite(), panel->m_starBar.starOffSprite_Hard);
    EXPECT_EQ(panel->m_panelSkin, 1);
}

// --- The buy panel and the slot ---

TEST_F(LaunchRoadTest, ABundleOfThreeIsPricedAtThePlayersLevel) {
    // Levels 0 to 29 are open, thirty in all, and the prices depend on that progress. The fixed
    // numbers below pin down the price table itself, unlike the purchase test, which asks for the
    // price.
    Progress(29, false);  // player level 30
    EXPECT_EQ(BuyPreWarBoosterPanel::BundlePrice(Name::AddBubble), 290);
    EXPECT_EQ(BuyPreWarBoosterPanel::BundlePrice(Name::SuperShooter), 190);
    EXPECT_EQ(BuyPreWarBoosterPanel::BundlePrice(Name::FireElf), 240);
}

TEST_F(LaunchRoadTest, CoinsExactlyThePriceBuyTheBundleAndLeaveNone) {
    SetStock(0, 0, 0);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnBoosterItemClick(2);
    auto* buy = OpenedPanel<BuyPreWarBoosterPanel>();
    ASSERT_NE(buy, nullptr);
    // The coins are set to the very price shown on the panel, so the comparison must accept
    // equality. The second click must not charge again or add another bundle: the stock ends at 3,
    // not 6.
    Item(Name::Coin)->SetValue(buy->m_price);
    buy->OnBuyClick();
    buy->OnBuyClick();
    EXPECT_EQ(buy->m_completionCode, BuyCode::Buy);
    EXPECT_EQ(Item(Name::Coin)->value, 0);
    EXPECT_EQ(Item(Name::FireElf)->value, 3);
}

TEST(PreWarBoosterItemViewTest, TheTimeLeftReadsInMinutesBelowAnHourAndWithHoursAbove) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 307 seconds are 5 * 60 + 7, and 3907 adds one full hour to that. A fraction is cut off, so
    // 59.5 reads as 59, and exactly 3600 is already written with hours.
    for (const Case& c : {Case{307.0f, "05:07"}, Case{3907.0f, "01:05:07"}, Case{59.5f, "00:59"}, Case{3600.0f, "01:00:00"}})
        EXPECT_EQ(PreWarBoosterItemView::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(LaunchRoadTest, ASlotGrantedByVideoStaysCheckedAndItsTimerShowsTheTimeLeft) {
    SetStock(0, 1, 0);
    Item(Name::FireElf)->SetTime(307.0f);
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    PreWarBoosterItemView& granted = *panel->m_boosterItems[0];
    // A grant is final: neither SetCheck(false) nor a click takes the tick away, and the stock
    // count is hidden because no stock is used.
    granted.SetPermanentChecked();
    granted.SetCheck(false);
    panel->OnBoosterItemClick(0);
    EXPECT_TRUE(granted.IsChecked());
    EXPECT_FALSE(granted.m_stockObject->activeSelf());
    PreWarBoosterItemView& timed = *panel->m_boosterItems[2];
    EXPECT_TRUE(timed.IsChecked());
    EXPECT_TRUE(timed.m_timerObject->activeSelf());
    EXPECT_FALSE(timed.m_stockObject->activeSelf());
    // A slot that runs on time counts as checked but shows its timer in place of both the tick and
    // the stock.
    EXPECT_FALSE(timed.checkedImage->gameObject()->activeSelf());
    EXPECT_EQ(timed.m_timeLabel->text(), "05:07");
    // Once the time runs out the slot is an ordinary one again.
    Item(Name::FireElf)->SetTime(0.0f);
    // One frame lets the slot notice that its time is over. With a stock of 0 it then falls back
    // to the plus sign that leads to the buy panel.
    Runtime::Frame();
    EXPECT_FALSE(timed.m_timerObject->activeSelf());
    EXPECT_FALSE(timed.IsChecked());
    EXPECT_TRUE(timed.m_plusSignObject->activeSelf());
}

// --- The rewarded video of the start panel ---

class LaunchRoadVideoTest : public LaunchRoadTest {
protected:
    void SetUp() override {
        // The base has to run first, as it initialises the runtime in which the video controller
        // is created.
        LaunchRoadTest::SetUp();
        host = &TestSupport::RecordingPlatformSupport::Install();
        host->m_hasRewardVideo = true;
        auto* videos = GameObject::Create("RewardVideo")->AddComponent<RewardVideoController>();
        // An empty object is enough for the loading canvas here.
        videos->m_loadingCanvas = GameObject::Create("Loading");
        Runtime::RunFrames(70);  // past the cached availability
    }
    void TearDown() override {
        // The clock goes back first, so a test that stopped early with its own time set cannot
        // pass that time on to the next one.
        LocalClock::UseSystemClock();
        LaunchRoadTest::TearDown();
    }
    /// The start panel of level 4 with its video bar in place.
    LevelStartPanel* PanelWithVideoBar() {
        Launch(3);
        LevelStartPanel* panel = StartPanel();
        if (!panel) return nullptr;
        // The bar slides in after the panel is ready, so the wait ends when it is active and no
        // tween moves it. If it does not come, the panel is returned all the same, and a test that
        // needs the bar has to check for it.
        Runtime::RunUntil([&] {
            RectTransform* bar = panel->m_rewardBottomBar.get();
            return bar->gameObject()->activeSelf() && !Tweens::IsTweening(bar);
        }, 60);
        return panel;
    }
    // Counts slots that are granted, not those that are merely ticked.
    static int GrantedSlots(LevelStartPanel& panel) {
        return static_cast<int>(std::count_if(panel.m_boosterItems.begin(), panel.m_boosterItems.end(),
                                              [](const Ref<PreWarBoosterItemView>& slot) { return slot->isPermanentChecked; }));
    }

    TestSupport::RecordingPlatformSupport* host = nullptr;
};

TEST_F(LaunchRoadVideoTest, AWatchedVideoGrantsOneSlotForFreeAndTheVideoBarLeaves) {
    SetStock(0, 0, 0);
    // A fixed seed makes the random choice of the slot the same in each run. The test still looks
    // up which slot was granted, so it does not rely on a particular one.
    Random::InitState(7);
    LevelStartPanel* panel = PanelWithVideoBar();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->m_rewardBottomBar->gameObject()->activeSelf());
    panel->m_rewardVideoButton->onClick.Invoke();
    EXPECT_TRUE(panel->m_isBusy);
    ASSERT_TRUE(Runtime::RunUntil([&] { return !panel->m_isBusy && GrantedSlots(*panel) == 1; }, 2400));
    EXPECT_FALSE(panel->m_rewardBottomBar->gameObject()->activeSelf());
    // The search needs no bound, because the wait above has just confirmed that exactly one slot
    // is granted.
    int granted = 0;
    while (!panel->m_boosterItems[granted]->isPermanentChecked) ++granted;
    PreWarBoosterItemView& slot = *panel->m_boosterItems[granted];
    EXPECT_TRUE(slot.IsChecked());
    panel->OnBoosterItemClick(granted);  // a granted slot cannot be unticked
    EXPECT_TRUE(slot.IsChecked());
    EXPECT_EQ(panel->m_completionCode, StartCode::None);
    const Name item = slot.m_itemName;
    panel->OnPlayClick();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->preBoosters.size(), 1u);
    // The granted booster is the only one, so both lists are equal. Its stock was 0 and stays 0,
    // since nothing is taken for it.
    EXPECT_EQ(GameStandIn::s_lastStart->preBoostersByVideo, GameStandIn::s_lastStart->preBoosters);
    EXPECT_EQ(Item(item)->value, 0);
}

TEST_F(LaunchRoadVideoTest, AVideoWithoutRewardLeavesThePanelIdleWithItsVideoBar) {
    host->m_isVideoReward = false;
    LevelStartPanel* panel = PanelWithVideoBar();
    ASSERT_NE(panel, nullptr);
    // The flow waits up to three seconds of the clock for a reward that never comes.
    LocalClock::Set(DateTime::FromLocal(2026, 5, 1, 12, 0, 0));
    panel->m_rewardVideoButton->onClick.Invoke();
    ASSERT_TRUE(Runtime::RunUntil([&] {
        // The clock was set by hand and stands still by itself, so the condition moves it on by a
        // sixtieth of a second each time it is asked. The limit of 600 makes ten seconds, well
        // beyond the three that the flow waits.
        LocalClock::Advance(1.0 / 60.0);
        return !panel->m_isBusy;
    }, 600));
    LocalClock::UseSystemClock();
    // More frames pass after the flow has ended, to catch a late grant or a video bar that leaves
    // after all.
    Runtime::RunFrames(120);
    EXPECT_FALSE(panel->m_isBusy);
    EXPECT_EQ(GrantedSlots(*panel), 0);
    EXPECT_TRUE(panel->m_rewardBottomBar->gameObject()->activeSelf());
    panel->OnPlayClick();
    EXPECT_EQ(panel->m_completionCode, StartCode::Play);
}

TEST_F(LaunchRoadVideoTest, ALockedBarHasNoVideoBarEvenWithAVideoReady) {
    GameStorage::GetData().preWarBoosterBarIsUnlock = false;
    // The host has a video ready, so the locked bar is the one thing that keeps the video bar
    // away. The extra frames give it time to slide in if it were going to.
    Launch(3);
    LevelStartPanel* panel = StartPanel();
    ASSERT_NE(panel, nullptr);
    Runtime::RunFrames(30);
    EXPECT_FALSE(panel->m_rewardBottomBar->gameObject()->activeSelf());
}

}  // namespace

TEST_F(LaunchRoadTest, TheRescueIconShowsWhileARescueLevelCanBePlayedAndPlaysTheFirstOne) {
    auto* rescue = GameObject::Create("Rescue")->AddComponent<BubbleGameNS::SaveAliceLevelManager>();
    GameLevelContainer group;
    // The group and the settings carry the same level name, and the group is added under index 1,
    // which is why the game is later started with LevelName(1, 0).
    group.m_levelName = "DuviRevad";
    group.m_levels.resize(2);
    m_levels->AddLevel(group, 1);
    BubbleGameNS::SaveAliceLevelDef settings;
    settings.levelDefs = std::vector<BubbleGameNS::SaveAliceLevelDef::LevelDef>{{90, true}, {90, true}};
    // Each pair joins a main level to a rescue level: main level 3 opens rescue level 0, and main
    // level 4 opens rescue level 1.
    settings.triggerDefs = {{3, 0}, {4, 1}};
    settings.m_levelName = "DuviRevad";
    rescue->TakeSettings(settings);
    ASSERT_NE(m_map->m_miniGameIcon, nullptr);
    // The icon is brought up to date when the map is shown, so the map has to be shown again after
    // each change to the rescue levels.
    Show();
    EXPECT_FALSE(m_map->m_miniGameIcon->activeSelf()) << "no rescue level is open yet";

    // Four main levels won: the start-up catch-up opens the rescue level after level 3.
    rescue->SyncLevel(4);
    Show();
    ASSERT_TRUE(m_map->m_miniGameIcon->activeSelf());
    auto* icon = m_map->m_miniGameIcon->GetComponentInChildren<Button>(true);
    ASSERT_NE(icon, nullptr);
    // The click goes straight to the game, with no start panel in between, so no boosters are
    // passed along.
    icon->onClick.Invoke();
    RunToGame();
    ASSERT_NE(GameStandIn::s_lastStart, nullptr);
    EXPECT_EQ(GameStandIn::s_lastStart->levelName, LevelName(1, 0));
    EXPECT_TRUE(GameStandIn::s_lastStart->preBoosters.empty());
    EXPECT_FALSE(m_map->m_miniGameIcon->activeSelf()) << "the icon goes with the map";
}
