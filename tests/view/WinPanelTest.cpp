// The win panel through the scene the level controller talks to: what it shows of the win, the level chest's
// bar and the chest it opens, the rewards it grants and saves, its videos, its busy state and its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BubbleGameContext.h"
#include "core/BackKeyBehaviour.h"
#include "core/LevelItemData.h"
#include "core/LevelStatus.h"
#include "core/ScenePanelManager.h"
#include "core/UIPanelRewardBottomBar.h"
#include "data/GameItem.h"
#include "data/CoinFlyer.h"
#include "data/CoinFlyerController.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameItemView.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/LevelChestSystem.h"
#include "data/NetworkHelper.h"
#include "data/GameStorage.h"
#include "data/PiggyBankSystem.h"
#include "data/Player.h"
#include "data/RewardVideoController.h"
#include "data/StarChestSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"
#include "play/ILevelEndParts.h"
#include "play/LevelStatistic.h"
#include "support/BoardFixture.h"
#include "support/RecordingPlatformSupport.h"
#include "view/LevelScene.h"
#include "view/UI_DoubleReward.h"
#include "view/UINumberAnimation.h"
#include "view/WinPanel.h"
#include "view/WinRewardEffect.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::GameItemName;
using Morvu::LevelName;
using Name = Morvu::GameItemName::Name;
using Code = WinPanel::CompletionCode;

// The chest levels the tests rely on, 3, 11, 19 and so on up to 43, are laid out from this count,
// so changing it can shift or add chests.
constexpr int kMainLevels = 50;

/// A rate prompt the scene opens for the panel; it answers once told to.
class FakeRatePanel : public IRatePanel {
public:
    int completionCode() const override { return code; }
    // Closing just sets a flag that makes Exists false. The object itself lives on while the
    // scene's pointer holds it, so a test can still read closed afterwards.
    void Close(bool) override { closed = true; }
    bool Exists() const override { return !closed; }
    bool isRateClick() const override { return rated; }
    int code = 0;
    bool rated = false;
    bool closed = false;
};

class RatingScene : public LevelScene {
public:
    // The scene keeps a second owner of the prompt besides the returned handle, which lets a test
    // write the answer from outside. A prompt that is not null also tells the test that the panel
    // has asked for one.
    std::shared_ptr<ILevelPanel> OpenRatePanel() override {
        prompt = std::make_shared<FakeRatePanel>();
        return prompt;
    }
    std::shared_ptr<FakeRatePanel> prompt;
};

// Tests open the panel through the scene, let frames pass and read the panel's fields directly.
// Player, inventory and chest system live through the whole test, even when it opens several
// panels in turn, so item counts are compared with a count taken shortly before and not with fixed
// totals.
class WinPanelTest : public TestSupport::BoardFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below attach their objects to the
        // game it provides.
        BoardFixture::SetUp();
        // The local clock starts at a fixed noon, far from a change of date, and moves on only
        // when Step advances it. TearDown hands it back to the system clock so that later tests do
        // not inherit the set time.
        Engine::LocalClock::Set(Engine::DateTime::FromLocal(2026, 6, 1, 12, 0, 0));
        m_host = &TestSupport::RecordingPlatformSupport::Install();
        Morvu::NetworkHelper::SetReachability(Morvu::NetworkHelper::Reachability::ReachableViaLocalAreaNetwork);
        LevelScene::RegisterPanelTemplates();
        auto* object = Engine::GameObject::Create("Scene", &game->transform());
        m_scene = object->AddComponent<RatingScene>();
        game->m_scene = m_scene;
        m_panels = Engine::GameObject::Create("Panels", &game->transform())->AddComponent<Morvu::ScenePanelManager>();
        m_panels->m_cameraForUI = Engine::Camera::main();
        m_scene->m_scenePanelManager = m_panels;
        m_panels->AddPanelTemplate<WinPanel>();
        m_player = Engine::GameObject::Create("Player")->AddComponent<Morvu::Player>();
        Engine::GameObject* systems = Engine::GameObject::Create("Systems");
        m_chests = systems->AddComponent<Morvu::LevelChestSystem>();
        m_chests->CreateChestPoints(kMainLevels);
        systems->AddComponent<Morvu::StarChestSystem>();
        Engine::GameObject::Create("RewardVideoController")->AddComponent<Morvu::RewardVideoController>();
        m_item = std::make_shared<Morvu::LevelItemData>();
        // The item stores the address of a fixture member, so it must not be used once the fixture
        // is gone.
        m_item->status = &m_status;
        BubbleGameContext& context = *game->m_gameContext;
        context.levelItem = m_item;
        // The default result is a plain win: two stars, a score above the last one and no coins. A
        // test that wants another result has to write it into the context before it opens the
        // panel.
        context.stars = 2;
        context.newScore = 2400;
        context.lastScore = 0;
        context.coinWin = 0;
        StepFrames(1);
    }

    void TearDown() override {
        BoardFixture::TearDown();
        Engine::LocalClock::UseSystemClock();
    }
    /// Frames of the fixture's step; the local clock, which the video flow reads, moves with them.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so code in that frame already reads the later
            // time.
            Engine::LocalClock::Advance(kFrame);
            StepFrames(1);
        }
    }

    /// Opens the panel on a win of main level `index` with the chest marker at `marker`.
    WinPanel* Open(int index, int marker, LevelName name = {}) {
        // The marker has to be in place before the panel opens, as the bar's first text depends on
        // it. It can also be set back: the chest bar test goes from 12 to 5 and then expects 5.
        m_chests->LevelUp(marker);
        // The default name counts as not valid and selects level `index` of group 0. When a valid
        // name is passed, `index` is ignored.
        game->m_gameContext->levelName = name.IsValid() ? name : LevelName(0, index);
        // The handle is the view the level controller has of the panel, while the returned pointer
        // gives the test the concrete class. Each call overwrites the handle, so a test with
        // several rounds closes the old panel first.
        m_handle = m_scene->OpenWinPanel(*game, false);
        return Morvu::UIPanel::GetActivePanel<WinPanel>();
    }
    /// Steps frames until `done` holds; false when it never did.
    template <typename F>
    bool RunUntil(F done, int frames = 60 * 20) {
        for (int i = 0; i < frames; ++i) {
            // The condition is asked before a step, so one that already holds costs no frame, and
            // it is asked once more after the last step. It runs once per frame, which lets a
            // caller also gather values in it, as the piggy bank test does for its peak.
            if (done()) return true;
            Step();
        }
        return done();
    }
    static std::string Text(const Engine::Ref<Engine::Text>& label) { return label ? label->text() : std::string("<none>"); }
    int Count(Name name) const { return m_player->m_inventory->GetItem(name)->value; }
    /// The coin count in the inventory file on disk.
    int SavedCoins() const {
        std::ifstream file(m_player->m_inventory->m_fileName);
        nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        // An unreadable file or one without the list gives -1, which cannot be mistaken for a real
        // count.
        if (!json.is_object() || !json.contains("dataList")) return -1;
        // The enumerator's number is the position in the saved list, so the two orders must stay
        // in step. A list that is too short makes at() throw instead of reading past its end.
        return json["dataList"].at(static_cast<size_t>(Name::Coin)).get<int>();
    }
    /// Stars shown, counted once the star show is over.
    int ShownStars(const WinPanel& panel) const {
        int shown = 0;
        for (const WinPanel::StarInfo& star : panel.m_stars)
            if (star.transform && star.transform->gameObject()->activeSelf()) ++shown;
        return shown;
    }
    static bool Active(const Engine::Ref<Engine::Button>& button) { return button && button->gameObject()->activeInHierarchy(); }
    Morvu::UI_DoubleReward* Popup() const {
        // A destroyed child can remain in the list until its destruction is carried out. Skipping
        // those pending keeps a popup that has just removed itself from being found again.
        for (const auto& child : m_panels->panelRoot()->children())
            if (auto* popup = child->GetComponent<Morvu::UI_DoubleReward>(); popup != nullptr && !child->isDestroyPending())
                return popup;
        return nullptr;
    }
    /// Runs the chest opening up to the double-reward popup, or to its end when none shows.
    void RunChestOpening(WinPanel& panel) {
        // The start has to be awaited first, because m_isCollecting is also false before the
        // opening and the second wait would then end at once. A failed ASSERT leaves only this
        // helper and not the test, so callers assert the popup themselves.
        ASSERT_TRUE(RunUntil([&] { return panel.m_rewardEffect->m_isCollecting(); }));
        ASSERT_TRUE(RunUntil([&] { return Popup() != nullptr || !panel.m_rewardEffect->m_isCollecting(); }));
        Step(2);
    }

    TestSupport::RecordingPlatformSupport* m_host = nullptr;
    RatingScene* m_scene = nullptr;
    Morvu::ScenePanelManager* m_panels = nullptr;
    Morvu::Player* m_player = nullptr;
    Morvu::LevelChestSystem* m_chests = nullptr;
    Morvu::LevelStatus m_status;
    std::shared_ptr<Morvu::LevelItemData> m_item;
    std::shared_ptr<ILevelPanel> m_handle;
};

TEST_F(WinPanelTest, TheLevelNumberStarsScoreAndStampFollowTheWin) {
    struct Case {
        int stars, lastScore, newScore, shownStars;
        bool stamp;
    };
    // A score of 900 after 0 is a new best and gets the stamp; 2400 after 3000 does not. Seven
    // stars check the upper limit, as three are shown for them.
    for (const Case& c : {Case{0, 0, 900, 0, true}, Case{2, 3000, 2400, 2, false}, Case{7, 100, 5000, 3, true}}) {
        game->m_gameContext->stars = c.stars;
        game->m_gameContext->lastScore = c.lastScore;
        game->m_gameContext->newScore = c.newScore;
        WinPanel* panel = Open(4, 3);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->m_canvas->enabled()) << "nothing shows before the first step";
        EXPECT_EQ(Text(panel->m_levelNameValueLabel), "Level 5");
        const std::string score = UINumberAnimation::FormatNumber(c.newScore);
        // The stars and the counting score label finish separately, so both are awaited. The 30
        // frames after that give the stamp time to reach its final state.
        ASSERT_TRUE(RunUntil([&] { return panel->m_isStarAnimationCompleted && panel->m_scoreAnimation->m_label->text() == score; }));
        StepFrames(30);
        EXPECT_EQ(ShownStars(*panel), c.shownStars) << c.stars << " stars";
        EXPECT_EQ(panel->m_scoreAnimation->m_label->text(), UINumberAnimation::FormatNumber(c.newScore));
        EXPECT_EQ(panel->m_bestScoreStampTr->gameObject()->activeSelf(), c.stamp) << c.lastScore << " -> " << c.newScore;
        EXPECT_EQ(panel->m_coinAnimation->m_label->text(), "0") << "no coins won, no count";
        panel->OnCloseClick();
        m_handle->Close(true);
        StepFrames(2);
    }
}

TEST_F(WinPanelTest, TheChestBarShowsTheProgressBeforeAndAfterTheWin) {
    struct Case {
        int marker, index;
        const char* before;
        const char* after;
        float fill;
    };
    // Chests on 3, 11, 19, 27, 35 and 43 of 50 levels; none after 43.
    m_host->m_hasRewardVideo = false;
    // Marker 4 is one level past the chest on 3 and the next chest is on 11, so the bar reads 1/8;
    // winning level 5 makes it 2/8, a fill of 0.25. The first span covers levels 0 to 3 and has
    // four steps, hence 1/4 for marker 0. A marker standing on a chest, such as 11, already starts
    // the next span at 0/8. The pair 5 and 2 is a replay below the marker and changes nothing.
    for (const Case& c : {Case{0, 1, "1/4", "2/4", 0.5f}, Case{4, 5, "1/8", "2/8", 0.25f}, Case{9, 10, "6/8", "7/8", 0.875f},
                          Case{11, 12, "0/8", "1/8", 0.125f}, Case{5, 2, "2/8", "2/8", 0.25f}, Case{44, 45, "Completed", "Completed", 1.0f},
                          Case{42, 43, "7/8", "8/8", 1.0f}}) {
        const std::string what = "marker " + std::to_string(c.marker) + ", level " + std::to_string(c.index);
        WinPanel* panel = Open(c.index, c.marker);
        ASSERT_NE(panel, nullptr);
        StepFrames(2);
        EXPECT_EQ(Text(panel->m_levelChestLabel), c.before) << what;
        // The last case wins level 43 and so reaches a chest. With no video available no popup
        // asks for a choice, and the panel becomes idle again without a click.
        ASSERT_TRUE(RunUntil([&] { return panel->m_isStarAnimationCompleted && !panel->IsBusy(); })) << what;
        StepFrames(30);
        EXPECT_EQ(Text(panel->m_levelChestLabel), c.after) << what;
        EXPECT_NEAR(panel->m_levelChestProgressBarFillImage->fillAmount(), c.fill, 1e-4f) << what;
        // A win moves the marker up to the level won but not back: marker 4 with level 5 gives 5,
        // and marker 5 with level 2 stays at 5.
        EXPECT_EQ(m_chests->GetLevel(), std::max(c.marker, c.index)) << what;
        EXPECT_FALSE(panel->m_rewardEffect->m_isCollecting()) << what;
        panel->OnCloseClick();
        m_handle->Close(true);
        StepFrames(2);
    }
}

TEST_F(WinPanelTest, AChestLevelOpensTheChestAndGrantsItsRewardBeforeTheEndButtonsAnswer) {
    m_host->m_hasRewardVideo = false;
    // Marker 2 is the third of the four steps up to the chest on level 3, so this win completes
    // the span and opens the chest.
    WinPanel* panel = Open(3, 2);
    ASSERT_NE(panel, nullptr);
    StepFrames(2);
    EXPECT_EQ(Text(panel->m_levelChestLabel), "3/4");
    const int coinsBefore = Count(Name::Coin);
    ASSERT_TRUE(RunUntil([&] { return panel->m_rewardEffect->m_isCollecting(); }));
    EXPECT_EQ(Text(panel->m_levelChestLabel), "4/4") << "a chest level shows its span twice";
    EXPECT_FLOAT_EQ(panel->m_levelChestProgressBarFillImage->fillAmount(), 1.0f);
    // Busy from the chest decision until its reward is granted: the end buttons do nothing.
    int frames = 0;
    // The limit of 1800 frames turns a panel that stays busy into a failed assertion instead of an
    // endless loop. Pressing all three buttons in each frame covers the whole busy stretch and not
    // just its start.
    while (panel->IsBusy() && frames++ < 60 * 30) {
        panel->OnNextClick();
        panel->OnRetryClick();
        panel->OnCloseClick();
        EXPECT_EQ(panel->m_completionCode, Code::None);
        StepFrames(1);
    }
    ASSERT_FALSE(panel->IsBusy());
    EXPECT_EQ(Popup(), nullptr) << "no video for openbox, no offer to double";
    // A reference is enough here because nothing doubles the draw; the doubling test has to take a
    // copy.
    const std::vector<Morvu::GameItemValue>& drawn = panel->m_rewardEffect->m_itemValues;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].item->itemName, Name::Coin);
    EXPECT_TRUE(drawn[0].value == 5 || drawn[0].value == 10 || drawn[0].value == 15) << drawn[0].value;
    EXPECT_EQ(drawn[1].value, 1);
    EXPECT_EQ(Count(Name::Coin), coinsBefore + drawn[0].value);
    // The value in the drawn entry is the amount won, while the value in its item is the stock in
    // the inventory. A stock of 1 after winning 1 shows that the booster began at zero.
    EXPECT_EQ(drawn[1].item->value, 1) << GameItemName::ToString(drawn[1].item->itemName);
    EXPECT_EQ(SavedCoins(), Count(Name::Coin)) << "granted and saved";
    EXPECT_EQ(Text(panel->m_rewardEffect->m_itemViews[0]->m_countLabel), "x" + std::to_string(drawn[0].value));
    // Once the panel is idle the first click is accepted, so the Close that follows cannot replace
    // Next.
    panel->OnNextClick();
    panel->OnCloseClick();
    EXPECT_EQ(m_handle->completionCode(), static_cast<int>(WinPanelCode::Next));
}

TEST_F(WinPanelTest, DoubleAndAPaidVideoGrantTwiceClaimOrAnUnpaidVideoGrantTheDraw) {
    struct Case {
        bool choose;
        bool rewards;
        int factor;
    };
    for (const Case& c : {Case{true, true, 2}, Case{false, true, 1}, Case{true, false, 1}}) {
        const std::string what = std::string(c.choose ? "Double" : "Claim") + (c.rewards ? "" : ", unpaid");
        m_host->m_hasRewardVideo = true;
        // A rewarding video is on offer until the popup is up; the case's own value is set only
        // after that, so it decides the outcome of the doubling video alone.
        m_host->m_isVideoReward = true;
        const int coinsBefore = Count(Name::Coin);
        // Each round sets the marker back to 10, so winning level 11 reaches the same chest again
        // in all three cases.
        WinPanel* panel = Open(11, 10);
        ASSERT_NE(panel, nullptr);
        RunChestOpening(*panel);
        Morvu::UI_DoubleReward* popup = Popup();
        ASSERT_NE(popup, nullptr) << what;
        // The draw is copied because doubling rewrites the panel's own values, and the checks
        // below need the original amounts to multiply.
        const std::vector<Morvu::GameItemValue> drawn = panel->m_rewardEffect->m_itemValues;
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(Text(popup->m_itemViews[0]->m_countLabel), "x" + std::to_string(drawn[0].value)) << what;
        EXPECT_EQ(popup->m_canvas->sortingOrder(), panel->m_canvas->sortingOrder() + 50) << what;
        Name booster = drawn[1].item->itemName;
        const int boosterBefore = Count(booster);
        m_host->m_isVideoReward = c.rewards;
        // With 10 coins drawn, Double with a paid video shows x20 and adds 20 coins and two
        // boosters. Claim, or a video that does not pay, shows x10 and adds 10 coins and one
        // booster.
        if (c.choose)
            popup->m_doubleButton->onClick.Invoke();
        else
            popup->m_claimButton->onClick.Invoke();
        ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); })) << what;
        EXPECT_EQ(panel->m_rewardEffect->m_itemValues[0].value, drawn[0].value * c.factor) << what;
        EXPECT_EQ(Text(panel->m_rewardEffect->m_itemViews[0]->m_countLabel), "x" + std::to_string(drawn[0].value * c.factor)) << what;
        EXPECT_EQ(Text(panel->m_rewardEffect->m_itemViews[1]->m_countLabel), "x" + std::to_string(c.factor)) << what;
        EXPECT_EQ(Count(Name::Coin), coinsBefore + drawn[0].value * c.factor) << what;
        EXPECT_EQ(Count(booster), boosterBefore + c.factor) << what;
        EXPECT_EQ(Popup(), nullptr) << "the popup removes itself";
        panel->OnCloseClick();
        m_handle->Close(true);
        StepFrames(2);
    }
    EXPECT_TRUE(m_host->CalledWith("PlayRewardVideo(openbox,Win_Level_Double)")) << "the doubling video's placement and source";
}

TEST_F(WinPanelTest, ARewardWhoseBoosterHasNoIconGrantsOnlyTheCoins) {
    m_host->m_hasRewardVideo = false;
    WinPanel* panel = Open(19, 18);
    ASSERT_NE(panel, nullptr);
    auto& icons = panel->m_rewardEffect->m_itemIcons;
    // Only the coin icon is left, so whichever booster the chest would give has no icon. It then
    // drops out of the reward, which keeps one value instead of two. The icons have to be removed
    // before the opening starts.
    std::erase_if(icons, [](const Morvu::GameItemIcon& icon) { return icon.item->itemName != Name::Coin; });
    std::vector<int> boosters;
    // The stocks are stored in the order of this list, and the loop at the end must walk the same
    // names in the same order for its index to match.
    for (Name name : {Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning, Name::AddBubble, Name::SuperShooter, Name::FireElf})
        boosters.push_back(Count(name));
    const int coinsBefore = Count(Name::Coin);
    ASSERT_TRUE(RunUntil([&] { return panel->m_rewardEffect->m_isCollecting(); }));
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
    ASSERT_EQ(panel->m_rewardEffect->m_itemValues.size(), 1u);
    EXPECT_EQ(Count(Name::Coin), coinsBefore + panel->m_rewardEffect->m_itemValues[0].value);
    size_t i = 0;
    for (Name name : {Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning, Name::AddBubble, Name::SuperShooter, Name::FireElf})
        EXPECT_EQ(Count(name), boosters[i++]) << GameItemName::ToString(name);
    EXPECT_FALSE(panel->m_rewardEffect->m_itemViews[1]->gameObject()->activeSelf()) << "the second row stays hidden";
}

TEST_F(WinPanelTest, EachItemIsSavedTheFrameItLandsBeforeTheShowEnds) {
    m_host->m_hasRewardVideo = false;
    WinPanel* panel = Open(27, 26);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->m_rewardEffect->m_isCollecting(); }));
    // When collecting ends the amounts are settled but the coins have not been added yet, so this
    // is the point at which to read the old count. The panel remains busy while the items are on
    // their way.
    ASSERT_TRUE(RunUntil([&] { return !panel->m_rewardEffect->m_isCollecting(); }));
    const int coinsBefore = Count(Name::Coin);
    const int reward = panel->m_rewardEffect->m_itemValues[0].value;
    // Stop looking the frame the coins have reached the inventory: the show is still on screen.
    ASSERT_TRUE(RunUntil([&] { return Count(Name::Coin) == coinsBefore + reward; }));
    // One more frame is allowed for the save to follow the change of the count. The panel must
    // still be busy then, or the test would not show that saving comes before the end of the show.
    StepFrames(1);
    EXPECT_TRUE(panel->IsBusy()) << "the show is not over yet";
    EXPECT_EQ(SavedCoins(), coinsBefore + reward) << "what has landed is on disk";
}

TEST_F(WinPanelTest, APaidVideoGrantsTwentyCoinsAndAnswersNextAnUnpaidOneChangesNothing) {
    m_host->m_hasRewardVideo = true;
    m_host->m_isVideoReward = false;
    // The marker already stands on level 5, so this is a replay with no chest to open, and the
    // coins can change only through the video.
    WinPanel* panel = Open(5, 5);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->m_rewardBottomBar->gameObject()->activeSelf() && !panel->IsBusy(); }));
    EXPECT_TRUE(panel->m_hasRewardVideoOnStartCheck);
    const int coinsBefore = Count(Name::Coin);
    panel->m_rewardBottomBar->m_onVideoButtonClickEvent.Invoke(true);
    // The busy state has to be seen first, within two frames. Otherwise the wait for idle below
    // could succeed before the video has begun, and the unchanged coins would prove nothing.
    EXPECT_TRUE(RunUntil([&] { return panel->IsBusy(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
    EXPECT_EQ(Count(Name::Coin), coinsBefore) << "a video that does not pay grants nothing";
    EXPECT_EQ(panel->m_completionCode, Code::None);

    m_host->m_isVideoReward = true;
    panel->OnVideoClick(false);
    // A paid video makes the panel answer by itself, so the wait is for the code and not for the
    // idle state. Coins, saved file and code are then checked together.
    ASSERT_TRUE(RunUntil([&] { return panel->m_completionCode != Code::None; }));
    EXPECT_EQ(panel->m_completionCode, Code::Next);
    EXPECT_EQ(Count(Name::Coin), coinsBefore + WinPanel::kVideoCoins);
    EXPECT_EQ(SavedCoins(), coinsBefore + WinPanel::kVideoCoins);
    // The exact comparison with a single entry also shows that the earlier video, which did not
    // pay, was not recorded.
    EXPECT_EQ(game->m_gameContext->watchedRewardVideos, std::vector<Morvu::WatchVideoSource>{Morvu::WatchVideoSource::Win});
    EXPECT_TRUE(m_host->CalledWith("PlayRewardVideo(main,Win)"));
}

TEST_F(WinPanelTest, AnotherGroupsLevelGetsNoVideoBarAndNoChestStep) {
    m_host->m_hasRewardVideo = true;
    // The same numbers open a chest when the level belongs to group 0, so the group is the one
    // difference that keeps the chest closed here.
    WinPanel* panel = Open(3, 2, LevelName(1, 3));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->m_isStarAnimationCompleted && !panel->IsBusy(); }));
    // Something that must not appear cannot be waited for, so 60 frames give the bar and the chest
    // time to show up wrongly before the checks.
    StepFrames(60);
    EXPECT_FALSE(panel->m_rewardBottomBar->gameObject()->activeSelf());
    EXPECT_FALSE(panel->m_rewardEffect->m_isCollecting());
    EXPECT_EQ(m_chests->GetLevel(), 2) << "the marker counts main levels only";
}

TEST_F(WinPanelTest, EndButtonsAndTheVideoWaitForTheOpeningShareAndRateOnlyForTheBusyState) {
    m_host->m_hasRewardVideo = true;
    WinPanel* panel = Open(6, 6);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsBusy());
    panel->OnNextClick();
    panel->OnVideoClick(true);
    panel->OnShareClick();
    EXPECT_EQ(panel->m_completionCode, Code::None);
    EXPECT_FALSE(m_host->CalledWith("Share()"));
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
    // Checked only after the opening is over, this shows that the early click on the video was
    // dropped and not kept for later.
    EXPECT_FALSE(m_host->CalledWith("PlayRewardVideo(main,Win)"));

    // Retry comes first, so Next, Close and the video all meet an answer that is already given.
    // The frames after them leave time for a video to start if one had been accepted.
    panel->OnRetryClick();
    panel->OnNextClick();
    panel->OnCloseClick();
    panel->OnVideoClick(true);
    StepFrames(5);
    EXPECT_EQ(m_handle->completionCode(), static_cast<int>(WinPanelCode::Retry)) << "the first answer stands";
    EXPECT_FALSE(panel->IsBusy()) << "no video after an answer";
    panel->OnShareClick();
    EXPECT_TRUE(m_host->CalledWith("Share()")) << "share ignores only the busy state";
    Morvu::BackKeyBehaviour::OnBackKeyClick();
    EXPECT_EQ(m_handle->completionCode(), static_cast<int>(WinPanelCode::Retry));
}

TEST_F(WinPanelTest, TheBackKeyDoesNothingAndEachButtonGivesItsCode) {
    for (auto [press, code] : std::vector<std::pair<int, WinPanelCode>>{{0, WinPanelCode::Next}, {1, WinPanelCode::Retry}, {2, WinPanelCode::Close}}) {
        // A given answer cannot be changed, so each button needs a newly opened panel.
        WinPanel* panel = Open(6, 6);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(RunUntil([&] { return panel->IsShowCompleted() && !panel->IsBusy(); }));
        Morvu::BackKeyBehaviour::OnBackKeyClick();
        // Zero is the handle's value for no answer, so the back key has neither answered nor
        // closed the panel in the player's place.
        EXPECT_EQ(m_handle->completionCode(), 0);
        Engine::Button* button = press == 0 ? panel->m_nextButton.get() : press == 1 ? panel->m_retryButton.get() : panel->m_closeButton.get();
        button->onClick.Invoke();
        EXPECT_EQ(m_handle->completionCode(), static_cast<int>(code));
        m_handle->Close(true);
        StepFrames(2);
    }
}

TEST_F(WinPanelTest, RatingFromThePanelPutsRetryInThePlaceOfRate) {
    WinPanel* panel = Open(6, 6);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
    // The buttons are put into the state where Rate stands in for Retry by hand, so the test does
    // not depend on the rules that decide when the panel offers a rating.
    panel->m_retryButton->gameObject()->SetActive(false);
    panel->m_rateButton->gameObject()->SetActive(true);
    // The refusal has to come first: it leaves the Rate button in place for a second try, while a
    // given rating swaps it for Retry.
    for (bool rated : {false, true}) {
        panel->OnRateClick();
        ASSERT_TRUE(RunUntil([&] { return m_scene->prompt != nullptr; }));
        EXPECT_TRUE(panel->IsBusy());
        m_scene->prompt->rated = rated;
        // A code other than zero is the prompt's answer, and the rated flag tells the panel which
        // way it went. Both are written between two frames, so the panel sees them together.
        m_scene->prompt->code = 1;
        ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
        EXPECT_TRUE(m_scene->prompt->closed);
        EXPECT_EQ(Active(panel->m_retryButton), rated);
        EXPECT_EQ(Active(panel->m_rateButton), !rated);
        // Clearing the pointer makes the next round's wait react to a new prompt instead of the
        // old one, which is already closed.
        m_scene->prompt = nullptr;
    }
}

TEST_F(WinPanelTest, TheMiniGameLabelIsFixedAndAHardLevelLightsItsOwnStars) {
    m_item->isHardLevel = true;
    game->m_gameContext->stars = 1;
    game->m_gameContext->levelName = LevelName(0, 7);
    // The panel is opened directly because Open passes false for the flag that is true here. The
    // chest marker is therefore left as the set-up made it.
    m_handle = m_scene->OpenWinPanel(*game, true);
    auto* panel = Morvu::UIPanel::GetActivePanel<WinPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->m_nextLabel), "Mini Game");
    ASSERT_TRUE(RunUntil([&] { return panel->m_isStarAnimationCompleted; }));
    StepFrames(30);
    // The label is read again after the star show, to prove that nothing in the show replaces the
    // text set at opening.
    EXPECT_EQ(Text(panel->m_nextLabel), "Mini Game");
    EXPECT_EQ(panel->m_skinIndex, 1);
    // With one star won the first is lit, and on a hard level it must carry the hard sprite and
    // not the ordinary one.
    EXPECT_EQ(panel->m_stars[0].transform->GetComponent<Engine::Image>()->sprite(), panel->m_starOnSprite_hard);
}

TEST_F(WinPanelTest, EveryTermOfThePanelHasATextInEachLanguage) {
    const std::vector<std::string> terms = {"Level {0}", "Next", "Retry", "Share", "Rate", "New best!", "Level Chest",
                                            "Double your reward?", "Double", "No, thanks"};
    const std::filesystem::path folder = std::filesystem::path(Engine::Paths::streamingAssetsPath()) / "terms";
    for (const char* code : {"en", "fr", "zh-CN"}) {
        std::ifstream file(folder / (std::string(code) + ".json"));
        const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(table.is_object()) << code;
        for (const std::string& term : terms) {
            ASSERT_TRUE(table.contains(term)) << code << ": " << term;
            EXPECT_FALSE(table[term].get<std::string>().empty()) << code << ": " << term;
        }
        // The level number is put in at {0}, so a translation without that mark would show no
        // number even though its text is not empty.
        EXPECT_NE(table["Level {0}"].get<std::string>().find("{0}"), std::string::npos) << code << " keeps the number's place";
    }
}

// The panel as the player sees it on a chest level, with the chest open and the offer to double it.
TEST_F(WinPanelTest, PictureOfThePanelWithTheChestOpen) {
    m_host->m_hasRewardVideo = true;
    game->m_gameContext->stars = 2;
    game->m_gameContext->coinWin = 30;
    game->m_gameContext->lastScore = 1200;
    game->m_gameContext->newScore = 2680;
    WinPanel* panel = Open(3, 2);
    ASSERT_NE(panel, nullptr);
    RunChestOpening(*panel);
    Morvu::UI_DoubleReward* popup = Popup();
    ASSERT_NE(popup, nullptr);
    StepFrames(20);
    // The variable selects a folder in which the pictures are kept. When it is unset or empty they
    // go to the test's own root folder.
    const char* dir = std::getenv("MORVU_PICTURE_DIR");
    const std::string folder = dir != nullptr && *dir != '\0' ? std::string(dir) : m_root.path();
    // This picture must be taken before the claim, because the popup removes itself afterwards.
    // The second one waits until the reward is granted and 60 more frames have let the screen
    // settle.
    ASSERT_TRUE(Engine::Display::SaveFramePng(folder + "/win_panel_double.png"));
    popup->m_claimButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !panel->IsBusy(); }));
    StepFrames(60);
    ASSERT_TRUE(Engine::Display::SaveFramePng(folder + "/win_panel.png"));
}

}  // namespace

namespace {

/// The piggy bank's display under the win panel: the bank's coins, a coin template and its landing place.
class PiggyBankDisplayTest : public WinPanelTest {
protected:
    Morvu::BubbleGameNS::WinPanelNS::PiggyBank* Build(WinPanel& panel, bool unlocked) {
        // The bank is unlocked before its display exists, so the display finds the right state
        // when it starts. Passing false skips this call but does not lock a bank that is already
        // open.
        if (unlocked) m_bank->SetUnlock();
        using Engine::RectPlacement;
        using Engine::UIBuilder;
        Engine::Transform* box = panel.m_stars[0].targetTransform->transform().parent();
        Engine::RectTransform* root = UIBuilder::CreateRect("PiggyBank", box, RectPlacement::Centered({-300, 500}, {200, 200}));
        // The object stays inactive while the component's fields are filled and is switched on at
        // the end, so the component does not start with empty references.
        root->gameObject()->SetActive(false);
        auto* bank = root->gameObject()->AddComponent<Morvu::BubbleGameNS::WinPanelNS::PiggyBank>();
        bank->m_lockedObject = UIBuilder::CreateRect("Locked", &root->transform(), RectPlacement::Fill())->gameObject();
        bank->m_unlockObject = UIBuilder::CreateRect("Unlocked", &root->transform(), RectPlacement::Fill())->gameObject();
        bank->m_coinInfoRectTr = UIBuilder::CreateRect("Coins", &root->transform(), RectPlacement::Centered({0, -80}, {200, 60}));
        bank->m_coinLabel = UIBuilder::CreateText("Label", &bank->m_coinInfoRectTr->transform(), RectPlacement::Fill(), "", 40, {1, 1, 1, 1});
        // The template sits beside the bank under the same parent and stays hidden. Its name has
        // to remain "Coin", because FlyingCoins finds the copies by it.
        bank->m_collectCoinTrTemplate = UIBuilder::CreateRect("Coin", box, RectPlacement::Centered({}, {40, 40}));
        bank->m_collectCoinTrTemplate->gameObject()->SetActive(false);
        bank->m_collectCoinDropTr = UIBuilder::CreateRect("Drop", box, RectPlacement::Centered({-300, 500}, {40, 40}));
        root->gameObject()->SetActive(true);
        return bank;
    }
    int FlyingCoins(const Morvu::BubbleGameNS::WinPanelNS::PiggyBank& bank) const {
        int count = 0;
        // Copies of the template are its siblings and share its name, while the hidden template
        // fails the activeSelf test. The sum is therefore the number of coins in flight at this
        // moment.
        for (const auto& child : bank.m_collectCoinTrTemplate->transform().parent()->children())
            if (child->name() == "Coin" && child->activeSelf()) ++count;
        return count;
    }
    void SetUp() override {
        WinPanelTest::SetUp();
        m_bank = Engine::GameObject::Create("PiggyBankSystem")->AddComponent<Morvu::PiggyBankSystem>();
    }
    Morvu::PiggyBankSystem* m_bank = nullptr;
};

TEST_F(PiggyBankDisplayTest, NewStarsFlyOneCoinEachAndAddTheirValuesToTheLabel) {
    game->m_gameContext->stars = 3;
    WinPanel* panel = Open(6, 6);
    ASSERT_NE(panel, nullptr);
    // One star of this level is already credited, so a win with three stars has two new ones. The
    // coin count is read after this call and includes that first star.
    m_bank->AddStar(LevelName(0, 6), 1);
    const int before = m_bank->GetCoin();
    auto* bank = Build(*panel, true);
    StepFrames(2);
    EXPECT_FALSE(bank->m_coinInfoRectTr->gameObject()->activeSelf()) << "hidden until asked";
    EXPECT_TRUE(bank->m_unlockObject->activeSelf());
    bank->Show(game);
    int most = 0;
    ASSERT_TRUE(RunUntil([&] {
        // The peak is gathered inside the condition because the coins are in the air for only part
        // of the wait, and a count at the end could miss them.
        most = std::max(most, FlyingCoins(*bank));
        // The second star adds 15 and the third 20, so the label must end 35 above the earlier
        // count. The bank itself is checked for the same sum below.
        return bank->m_coinLabel->text() == std::to_string(before + 15 + 20);
    }));
    EXPECT_EQ(most, 2) << "the second and third stars are new";
    EXPECT_EQ(m_bank->GetCoin(), before + 35);
    EXPECT_EQ(m_bank->GetStars(LevelName(0, 6)), 3);
}

TEST_F(PiggyBankDisplayTest, AReplayWithNoNewStarShowsTheCoinsAndCreditsNothingALockedBankShowsNothing) {
    game->m_gameContext->stars = 2;
    WinPanel* panel = Open(6, 6);
    ASSERT_NE(panel, nullptr);
    m_bank->AddStar(LevelName(0, 6), 2);
    const int before = m_bank->GetCoin();
    auto* bank = Build(*panel, true);
    StepFrames(2);
    bank->Show(game);
    // The 90 frames give a coin time to appear and land if one were launched by mistake, so the
    // unchanged count means something.
    StepFrames(90);
    EXPECT_TRUE(bank->m_coinInfoRectTr->gameObject()->activeSelf());
    EXPECT_EQ(bank->m_coinLabel->text(), std::to_string(before));
    EXPECT_EQ(FlyingCoins(*bank), 0);
    EXPECT_EQ(m_bank->GetCoin(), before);

    // The first half has unlocked the bank, so the stored flag is cleared directly before the
    // second display is built.
    Morvu::GameStorage::GetData().piggyBankIsUnlock = false;
    auto* locked = Build(*panel, false);
    StepFrames(2);
    EXPECT_TRUE(locked->m_lockedObject->activeSelf());
    EXPECT_FALSE(locked->m_unlockObject->activeSelf());
    locked->Show(game);
    StepFrames(30);
    EXPECT_FALSE(locked->m_coinInfoRectTr->gameObject()->activeSelf()) << "a locked bank keeps its start state";
}

}  // namespace
