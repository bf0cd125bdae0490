/*
 * Tests the top bar counters by changing an inventory or lives system, stepping frames and reading
 * the label texts back. Normally a value travels from the inventory to its label during a frame.
 * The coin counter can leave that path in drop mode, where landed coins drive the label until the
 * last swarm ends. The lives timer tests call UpdateTime directly, so the times they set are read
 * before a frame can change them. The last test renders the bar and counts pixels, to show that
 * the texts are really drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameItem.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/IntToStringStatic.h"
#include "data/Inventory.h"
#include "data/LivesSystem.h"
#include "data/UIBoosterStockView.h"
#include "data/UICoinView.h"
#include "data/UILivesCountView.h"
#include "data/UILivesTimeView.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "DataTestFixture.h"
#include "support/RenderedFrame.h"

namespace Morvu {
namespace {

using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;
using Name = GameItemName::Name;

// The drawing test searches the picture for kWhite and kGold, so a label given another colour
// would no longer be found there.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.8f, 0.1f, 1};
constexpr Color kHeart{0.9f, 0.2f, 0.3f, 1};
constexpr Color kBar{0.15f, 0.2f, 0.35f, 1};

/// A top bar built as a screen would: coins, lives count, lives timer and boosters, over an inventory of
/// the test's own, with a lives system in the scene.
class CounterViewTest : public Testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Engine::Display::setClearColor({0, 0, 0, 1});
        // The inventory is handed pointers to the fixture's own items. They are declared before
        // m_inventory and so outlive it.
        m_inventory = std::make_unique<Inventory>(
            std::vector<GameItem*>{&m_coin, &m_lives, &m_unlimited, &m_bomb, &m_rainbow});
        m_inventory->SetGameItemValue(Name::Coin, 200);
        m_inventory->SetGameItemValue(Name::Lives, 5);
        m_inventory->SetGameItemValue(Name::Bomb, 2);
        m_inventory->SetGameItemValue(Name::Rainbow, 1);

        // The lives system is put in the scene before the views that show its state, and shares
        // the two lives items with the inventory.
        lives = Engine::GameObject::Create("Lives")->AddComponent<LivesSystem>();
        lives->m_livesItem = &m_lives;
        lives->m_unlimitedLivesItem = &m_unlimited;

        Engine::Canvas* canvas = UIBuilder::CreateCanvas("TopBar", nullptr, "UI", 0);
        // With a centred pivot, the offset of -80 is half the height of 160, which puts the bar's
        // upper edge on the top of the screen.
        auto* bar = UIBuilder::CreateImage("Bar", &canvas->transform(),
                                           {{0, 1}, {1, 1}, {0, -80}, {0, 160}, {0.5f, 0.5f}}, kBar);
        BuildCoinView(&bar->transform());
        BuildLivesViews(&bar->transform());
        BuildBoosterView(&bar->transform());
        // One frame lets the views take in the starting values, so tests can read a label such as
        // the 200 coins straight away.
        Engine::Runtime::Frame();
    }
    void TearDown() override {
        // The handler is static and may hold a reference to a test's local counter, so it must not
        // outlast the test.
        UICoinView::s_playCollectItem = nullptr;
        // The scene is shut down before the inventory goes, because the views and the lives system
        // work with it until then.
        Engine::Runtime::Shutdown();
        m_inventory.reset();
        DataTest::TearDown();
    }

    void BuildCoinView(Engine::Transform* bar) {
        auto* root = UIBuilder::CreateRect("Coins", bar, RectPlacement::Centered({-380, 0}, {280, 110}));
        coins = root->gameObject()->AddComponent<UICoinView>();
        coins->m_coinItem = &m_coin;
        auto* icon = UIBuilder::CreateImage("Icon", &root->transform(), RectPlacement::Centered({-100, 0}, {80, 80}), kGold);
        coins->m_dropTargetTransform = icon->rectTransform();
        coins->m_label = UIBuilder::CreateText("Label", &root->transform(), RectPlacement::Centered({40, 0}, {180, 90}),
                                               "", 56, kWhite);
        coins->m_hintContainerTr = UIBuilder::CreateRect("Hints", &root->transform(),
                                                         RectPlacement::Centered({40, -90}, {180, 60}));
        auto* hintText = UIBuilder::CreateText("Hint", &root->transform(), RectPlacement::Centered({}, {180, 60}), "",
                                               44, kGold);
        auto* hint = hintText->gameObject()->AddComponent<GameItemCollectAmountHint>();
        hint->m_label = hintText;
        // The template is hidden and lies outside the Hints container, so HintCount starts at 0
        // and counts only hints made from it.
        hintText->gameObject()->SetActive(false);
        coins->m_hintTemplate = hint;
    }
    void BuildLivesViews(Engine::Transform* bar) {
        auto* root = UIBuilder::CreateRect("Lives", bar, RectPlacement::Centered({-40, 0}, {320, 110}));
        livesCount = root->gameObject()->AddComponent<UILivesCountView>();
        auto* heart = UIBuilder::CreateImage("Heart", &root->transform(), RectPlacement::Centered({-110, 0}, {90, 90}), kHeart);
        livesCount->m_dropTargetTransform = heart->rectTransform();
        livesCount->m_livesCountLabel = UIBuilder::CreateText("Count", &heart->transform(),
                                                              RectPlacement::Fill(), "", 48, kWhite);
        livesCount->m_unlimitedLivesGameObject =
            UIBuilder::CreateImage("Unlimited", &heart->transform(), RectPlacement::Centered({}, {40, 40}), kWhite)
                ->gameObject();
        livesTime = root->gameObject()->AddComponent<UILivesTimeView>();
        livesTime->m_nextRecoverTimeLabel = UIBuilder::CreateText(
            "Timer", &root->transform(), RectPlacement::Centered({50, 0}, {200, 90}), "", 44, kWhite);
        // The sign occupies the same rectangle as the timer text, as the view shows one or the
        // other.
        livesTime->m_unlimtedLivesGameObject =
            UIBuilder::CreateText("Sign", &root->transform(), RectPlacement::Centered({50, 0}, {200, 90}), "oo", 56, kHeart)
                ->gameObject();
    }
    void BuildBoosterView(Engine::Transform* bar) {
        auto* root = UIBuilder::CreateRect("Boosters", bar, RectPlacement::Centered({340, 0}, {340, 110}));
        boosters = root->gameObject()->AddComponent<UIBoosterStockView>();
        boosters->m_boosterItems = {&m_bomb, &m_rainbow};
        // Label i belongs to booster item i, so the two lists must keep the same order. The
        // centres come out at -110 and -10, which leaves the sum at 110 to the right of both.
        for (int i = 0; i < 2; ++i)
            boosters->m_labels.emplace_back(UIBuilder::CreateText(
                "Booster" + std::to_string(i), &root->transform(), RectPlacement::Centered({-110.0f + 100 * i, 0}, {90, 90}),
                "", 44, kWhite));
        boosters->m_sumLabel = UIBuilder::CreateText("Sum", &root->transform(), RectPlacement::Centered({110, 0}, {100, 90}),
                                                     "", 44, kGold);
    }

    std::string CoinText() const { return coins->m_label->text(); }
    /// Frames until the count-up has used up every landed coin.
    void CountUp() {
        // Runs no frame when nothing is pending. The limit of 600 frames keeps a count that never
        // finishes from hanging the test; a normal one takes about half a second, since the speed
        // is twice the pending amount.
        for (int i = 0; i < 600 && coins->m_dropCoinCount > 0; ++i) Engine::Runtime::Frame();
    }
    int HintCount() const { return static_cast<int>(coins->m_hintContainerTr->transform().childCount()); }
    // The index must be below HintCount. The text is found on the hint's own object, because the
    // template was built that way.
    std::string HintText(int i) const {
        return coins->m_hintContainerTr->transform().GetChild(i)->gameObject()->GetComponent<Engine::Text>()->text();
    }

    // The items must stay declared above m_inventory: members are destroyed in reverse order, so
    // the inventory goes before the items it points to.
    GameItem m_coin{Name::Coin, ""};
    GameItem m_lives{Name::Lives, ""};
    GameItem m_unlimited{Name::UnlimitedLivesTime, ""};
    GameItem m_bomb{Name::Bomb, ""};
    GameItem m_rainbow{Name::Rainbow, ""};
    std::unique_ptr<Inventory> m_inventory;
    // These pointers refer to components in the scene and own nothing; they are of no use after
    // Runtime::Shutdown.
    LivesSystem* lives = nullptr;
    UICoinView* coins = nullptr;
    UILivesCountView* livesCount = nullptr;
    UILivesTimeView* livesTime = nullptr;
    UIBoosterStockView* boosters = nullptr;
};

TEST(IntToStringStaticTest, SmallNumbersComeFromTheCacheAndOthersAreFormatted) {
    EXPECT_EQ(IntToStringStatic::GetString(0), "0");
    EXPECT_EQ(IntToStringStatic::GetString(9999), "9999");
    // An assertion rather than an expectation, since the next line indexes the list. The cache
    // covers 0 to 9999, with each number at its own index.
    ASSERT_EQ(IntToStringStatic::s_stringList.size(), 10000u);
    EXPECT_EQ(IntToStringStatic::s_stringList[4711], "4711");
    // The first number past the cache and the first one below it, to test both edges.
    EXPECT_EQ(IntToStringStatic::GetString(10000), "10000");
    EXPECT_EQ(IntToStringStatic::GetString(-1), "-1");
}

TEST_F(CounterViewTest, TheCoinLabelFollowsTheInventory) {
    EXPECT_EQ(CoinText(), "200");
    m_inventory->ChangeGameItemValue(Name::Coin, 55);
    // The label is written during a frame, not by the inventory change itself.
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "255");
}

TEST_F(CounterViewTest, ASwarmFreezesTheLabelCountsUpByEachLandingThenShowsTheHint) {
    Engine::LogCapture log;
    int sounds = 0;
    // The lambda holds sounds by reference, which is why TearDown clears the handler.
    UICoinView::s_playCollectItem = [&] { ++sounds; };
    coins->BeginDropMode();
    // Leaves 150 coins in the inventory while the label stays at 200, so the two sources can be
    // told apart from here on.
    m_inventory->ChangeGameItemValue(Name::Coin, -50);  // spent elsewhere meanwhile
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "200") << "frozen while the swarm flies";
    std::vector<std::string> shown;
    for (int flyer = 0; flyer < 5; ++flyer) {
        coins->OnDropCoin(4);
        // Four pending coins give a speed of 8 a second. CountUp then uses them up and the speed
        // falls back to 0, so each landing starts afresh.
        EXPECT_EQ(coins->m_addAnimationSpeed, 8.0f);
        CountUp();
        shown.push_back(CoinText());
        EXPECT_EQ(coins->m_addAnimationSpeed, 0.0f);
    }
    // Counting starts from the frozen 200 and adds 4 for each landing, untouched by the 50 coins
    // spent.
    EXPECT_EQ(shown, (std::vector<std::string>{"204", "208", "212", "216", "220"}));
    // The reward reaches the inventory only now: 150 + 20 = 170. The label still reads 220 and
    // drops to 170 once drop mode ends.
    m_inventory->ChangeGameItemValue(Name::Coin, 20);
    coins->EndDropMode(20);
    // The hint exists as soon as EndDropMode returns, without a frame in between.
    ASSERT_EQ(HintCount(), 1);
    EXPECT_EQ(HintText(0), "+20");
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "170") << "the inventory again";
    EXPECT_EQ(sounds, 5);
    EXPECT_EQ(log.Count("OnDropCoin 4"), 5);
    EXPECT_TRUE(log.Contains("BeginDropMode"));
    EXPECT_TRUE(log.Contains("EndDropMode"));

    // 125 frames are just over two seconds, enough for the hint to finish.
    Engine::Runtime::RunFrames(60 * 2 + 5);
    EXPECT_EQ(HintCount(), 0) << "the hint removes itself";
}

TEST_F(CounterViewTest, TheCountUpRunsAtTwiceThePendingCoinsPerSecond) {
    coins->BeginDropMode();
    coins->OnDropCoin(4);
    coins->OnDropCoin(6);
    // The second landing sets the speed from all pending coins, 2 * (4 + 6) = 20, not from its own
    // 6. No frame runs in between, so one more coin makes it 2 * 11 = 22.
    EXPECT_EQ(coins->m_addAnimationSpeed, 20.0f);
    coins->OnDropCoin(1);
    EXPECT_EQ(coins->m_addAnimationSpeed, 22.0f);
    // Clears the eleven pending coins by hand, so that the next landing starts from nothing and
    // from a label of 200.
    coins->m_dropCoinCount = 0;
    coins->m_addAnimationSpeed = 0.0f;
    coins->OnDropCoin(120);  // 240 coins a second: 4 a frame at 60 frames a second
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "204");
    // The remaining 29 frames add 29 * 4 = 116 to 204, which gives 320. The pace stays even
    // although fewer coins are pending, since the speed is set on landing and not worked out again
    // each frame.
    Engine::Runtime::RunFrames(29);
    EXPECT_EQ(CoinText(), "320");
    EXPECT_EQ(coins->m_dropCoinCount, 0);
    // The inventory still holds 200, but drop mode was not ended, so the label keeps the counted
    // value.
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "320") << "nothing more to count; still frozen";
}

TEST_F(CounterViewTest, TwoSwarmsKeepTheLabelFrozenUntilBothEnd) {
    coins->BeginDropMode();
    // Drop mode is counted, not a plain flag: the first EndDropMode leaves one swarm open and the
    // label stays at 200. The second one releases it, and it shows 200 + 30.
    coins->BeginDropMode();
    m_inventory->ChangeGameItemValue(Name::Coin, 30);
    coins->EndDropMode(0);
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "200");
    EXPECT_EQ(HintCount(), 0) << "no hint without an amount";
    coins->EndDropMode(30);
    Engine::Runtime::Frame();
    EXPECT_EQ(CoinText(), "230");
}

TEST_F(CounterViewTest, TheBoosterCountersRefreshOnlyWhenAskedOrSetToFollow) {
    // The -1 marks a value that has not been read yet. Even an empty stock of 0 differs from it,
    // so the first update writes each label.
    EXPECT_EQ(boosters->m_lastValues, (std::vector<int>{-1, -1}));
    boosters->UpdateView();
    EXPECT_EQ(boosters->m_labels[0]->text(), "2");
    EXPECT_EQ(boosters->m_labels[1]->text(), "1");
    EXPECT_EQ(boosters->m_sumLabel->text(), "3");
    m_inventory->ChangeGameItemValue(Name::Bomb, 4);
    Engine::Runtime::Frame();
    EXPECT_EQ(boosters->m_labels[0]->text(), "2") << "without auto-update nothing by itself";
    // The change made earlier is not lost: the view compares the stock with its last values and
    // catches up in the next frame, to 2 + 4 = 6 bombs and a sum of 7.
    boosters->m_autoUpdate = true;
    Engine::Runtime::Frame();
    EXPECT_EQ(boosters->m_labels[0]->text(), "6");
    EXPECT_EQ(boosters->m_sumLabel->text(), "7");
}

TEST_F(CounterViewTest, TheLivesCounterShowsTheSignWhileUnlimitedThenTheCount) {
    Engine::Runtime::Frame();
    EXPECT_TRUE(lives->IsUnlimitedLivesForever());
    EXPECT_FALSE(livesCount->m_livesCountLabel->gameObject()->activeSelf());
    EXPECT_TRUE(livesCount->m_unlimitedLivesGameObject->activeSelf());
    // The scene starts with lives unlimited for ever, so that state has to be ended before a count
    // can show. The count of 3 is set afterwards, so that the reset cannot replace it.
    lives->ResetLivesForDebug();
    m_inventory->SetGameItemValue(Name::Lives, 3);
    Engine::Runtime::Frame();
    EXPECT_TRUE(livesCount->m_livesCountLabel->gameObject()->activeSelf());
    EXPECT_FALSE(livesCount->m_unlimitedLivesGameObject->activeSelf());
    EXPECT_EQ(livesCount->m_livesCountLabel->text(), "3");
    // Time-limited unlimited lives hide the count as well, although three lives are still in
    // stock.
    lives->AddUnlimitedTime(60.0f);
    Engine::Runtime::Frame();
    EXPECT_FALSE(livesCount->m_livesCountLabel->gameObject()->activeSelf()) << "timed unlimited lives too";
}

TEST_F(CounterViewTest, TheLivesTimerTexts) {
    Engine::Runtime::Frame();
    lives->ResetLivesForDebug();
    struct Case {
        int count;
        float unlimited;
        float countdown;
        const char* text;
    };
    // Minutes and seconds are cut, so 60.5 gives 01:00. From a full day on, the text shows days
    // rounded to the nearest, halves going to the even number: 36 hours are 1.5 and give 2, 60
    // hours are 2.5 and also give 2, 84 hours are 3.5 and give 4. At 86399 seconds, one below a
    // day, it still shows hours. Six lives, above the full five, also read Full.
    for (const Case& c : std::vector<Case>{{5, 0, 0, "Full"},
                                           {4, 0, 61, "01:01"},
                                           {1, 0, 300, "05:00"},
                                           {4, 0, 60.5f, "01:00"},
                                           {5, 2 * 3600 + 3 * 60 + 4, 0, "02:03:04"},
                                           {5, 36 * 3600, 0, "2Day"},
                                           {5, 60 * 3600, 0, "2Day"},
                                           {5, 84 * 3600, 0, "4Day"},
                                           {5, 86399, 0, "23:59:59"},
                                           {6, 0, 0, "Full"}}) {
        m_inventory->SetGameItemValue(Name::Lives, c.count);
        // The times are written straight into the lives system and read at once, with no frame in
        // between that could count them down.
        lives->m_unlimitedTime = c.unlimited;
        lives->m_nextLivesRecoveryTime = c.countdown;
        livesTime->UpdateTime();
        EXPECT_EQ(livesTime->m_nextRecoverTimeLabel->text(), c.text) << c.count << " " << c.unlimited << " " << c.countdown;
        EXPECT_TRUE(livesTime->m_nextRecoverTimeLabel->enabled());
        // Timed unlimited lives show as text too; the sign is kept for the for-ever state.
        EXPECT_FALSE(livesTime->m_unlimtedLivesGameObject->activeSelf());
    }
}

TEST_F(CounterViewTest, TheLivesTimerRewritesItsLabelOnlyForANewWholeSecond) {
    Engine::Runtime::Frame();
    lives->ResetLivesForDebug();
    m_inventory->SetGameItemValue(Name::Lives, 4);
    lives->m_nextLivesRecoveryTime = 61.0f;
    livesTime->UpdateTime();
    // A text the timer would never write itself, so any rewrite shows up as its loss.
    livesTime->m_nextRecoverTimeLabel->setText("marker");
    lives->m_nextLivesRecoveryTime = 60.2f;
    livesTime->UpdateTime();
    EXPECT_EQ(livesTime->m_nextRecoverTimeLabel->text(), "marker") << "still 61 whole seconds";
    // Whether to rewrite goes by the seconds rounded up: 61.0 and 60.2 both give 61, while 59.9
    // gives 60. The text itself is cut down, so it reads 00:59.
    lives->m_nextLivesRecoveryTime = 59.9f;
    livesTime->UpdateTime();
    EXPECT_EQ(livesTime->m_nextRecoverTimeLabel->text(), "00:59");
}

TEST_F(CounterViewTest, TheLivesTimerShowsTheSignEachTimeLivesTurnUnlimitedForEver) {
    Engine::Runtime::Frame();
    livesTime->UpdateTime();
    // Only the text component is disabled here, not its object, so the test asks for enabled and
    // not activeSelf.
    EXPECT_FALSE(livesTime->m_nextRecoverTimeLabel->enabled());
    EXPECT_TRUE(livesTime->m_unlimtedLivesGameObject->activeSelf());

    lives->ResetLivesForDebug();
    livesTime->UpdateTime();
    EXPECT_TRUE(livesTime->m_nextRecoverTimeLabel->enabled());
    EXPECT_FALSE(livesTime->m_unlimtedLivesGameObject->activeSelf());
    // After the reset the lives are not full, and the countdown starts at the whole 300 seconds.
    EXPECT_EQ(livesTime->m_nextRecoverTimeLabel->text(), "05:00");

    // Going back to a state already shown once must switch the sign on again, so the view may not
    // treat it as done after the first time.
    lives->SetUnlimitedLivesForever();
    livesTime->UpdateTime();
    EXPECT_FALSE(livesTime->m_nextRecoverTimeLabel->enabled()) << "the for-ever state shows again";
    EXPECT_TRUE(livesTime->m_unlimtedLivesGameObject->activeSelf());
}

TEST_F(CounterViewTest, TheTopBarIsDrawnWithItsNumbers) {
    Engine::Runtime::Frame();
    // While lives are unlimited the count label is hidden and would leave no white pixels to find.
    lives->ResetLivesForDebug();
    m_inventory->SetGameItemValue(Name::Lives, 3);
    lives->m_nextLivesRecoveryTime = 61.0f;
    // The booster labels stay empty until the view is updated, so auto-update is turned on before
    // the frame.
    boosters->m_autoUpdate = true;
    Engine::Runtime::Frame();
    livesTime->UpdateTime();
    coins->BeginDropMode();
    coins->OnDropCoin(25);
    CountUp();
    // Brings the inventory to the 225 already counted on the label, so the number does not jump
    // when drop mode ends.
    m_inventory->ChangeGameItemValue(Name::Coin, 25);
    coins->EndDropMode(25);
    // Ten frames in, the hint is still on its way up and can be found in the picture.
    Engine::Runtime::RunFrames(10);

    const std::string path = (std::filesystem::temp_directory_path() / "morvu_counters.png").string();
    ::Testing::RenderedFrame frame(path);
    // The pixel counts below need a picture, so the test stops here without one.
    ASSERT_TRUE(frame.ok());
    // Counts near-white pixels inside a component's rectangle. Corners 0 and 2 lie diagonally
    // opposite, so their difference gives width and height. It suits only the white labels; the
    // gold booster sum would count as nothing.
    auto inkIn = [&](Engine::Component* c) {
        Engine::Vector3 corners[4];
        c->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        const Engine::Rect rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
        return frame.CountNear(rect, kWhite, 0.1f);
    };
    EXPECT_EQ(CoinText(), "225");
    EXPECT_GT(inkIn(coins->m_label.get()), 20) << "the coin count is drawn";
    EXPECT_GT(inkIn(livesCount->m_livesCountLabel.get()), 10) << "the lives count is drawn";
    EXPECT_GT(inkIn(livesTime->m_nextRecoverTimeLabel.get()), 20) << "the timer is drawn";
    EXPECT_GT(inkIn(boosters->m_labels[0].get()), 5);
    // The hint moves, so a large area is searched instead of one rectangle. The booster sum is
    // gold as well and adds to the count wherever it lies inside.
    EXPECT_GT(frame.CountNear({0, 0, 540, 960}, kGold, 0.1f), 100) << "the coin icon and the rising hint";
}

}  // namespace
}  // namespace Morvu
