/*
 * Checks which events, parameters and tokens MorvuAnalytics sends to its receivers: the analytics
 * service, the standard events, the level reports and the attribution tracker. The base fixture
 * writes a small level archive and loads it, so that reports can turn a group number into a group
 * name. Two tables hold a call with its expected output; one runs with the analytics service both
 * ready and not ready, the other checks reports meant for the tracker alone. Further fixtures
 * leave the registry empty or add a scene manager, for reports that depend on loaded levels or on
 * the current scene. Tests that need the service initialize it first and clear the received
 * records afterwards, so that only the call under test is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseGameScene.h"
#include "core/GameLevelContainer.h"
#include "core/GameSceneManager.h"
#include "core/LevelArchive.h"
#include "core/LevelManager.h"
#include "data/GameItem.h"
#include "data/MorvuAnalytics.h"
#include "data/MorvuFirebase.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "core/IGetPlayingLevel.h"
#include "AnalyticsTestFixture.h"

namespace Morvu {
namespace {

using Engine::LogCapture;
using Strings = std::vector<std::string>;
using Source = MorvuAnalytics::EventSource;
using Context = MorvuAnalytics::GameItemTransactionContext;

/// A level without board content, enough for the level registry.
class AnalyticsLevelAsset : public LevelDefBaseAsset {
public:
    std::shared_ptr<LevelDef> GetLevelDef() override { return m_def; }
    // The type written here is the same string that SetUp registers and puts into the archive; the
    // three have to stay equal for a record to find its factory.
    nlohmann::ordered_json ToRecord() const override { return {{"type", "AnalyticsLevelAsset"}}; }
    std::shared_ptr<LevelDef> m_def = std::make_shared<LevelDef>();
};

/// The level registry, loaded from an archive with the main group "Main" (group 0), with "Rescue" added as
/// group 2; group 1 is empty.
class MorvuAnalyticsTest : public Testing::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // The type has to be registered before LoadLevel, which needs this factory to turn the
        // archive's level records into objects. The factory ignores the record, as these levels
        // carry no content. The explicit conversion gives the lambda the base class pointer as its
        // return type.
        LevelDefBaseAsset::RegisterType("AnalyticsLevelAsset", [](const nlohmann::ordered_json&, std::string&) {
            return std::unique_ptr<LevelDefBaseAsset>(std::make_unique<AnalyticsLevelAsset>());
        });
        m_levels = Engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
        // The unloaded fixture stops here, with a LevelManager that exists but holds no levels.
        // The virtual call reaches the override because SetUp runs after construction is complete.
        if (!LoadsRegistry()) return;
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        // Six levels make the indices 0 to 5 valid in the main group; the report table uses up to
        // index 4.
        for (int i = 0; i < 6; ++i) levels.push_back({{"type", "AnalyticsLevelAsset"}});
        nlohmann::ordered_json root;
        root["LevelBundleInfo"] = {{"guid", "00000000-0000-4000-8000-000000000014"},
                                   {"levels", {{{"m_levelName", "Main"}, {"m_levels", levels}}}},
                                   {"packDate", "2024-02-01"}};
        Engine::Paths::EnsureDirectory(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "Platform"));
        std::string error;
        ASSERT_TRUE(LevelArchive::Write(m_levels->GetLevelBundle(), root, error)) << error;
        m_levels->LoadLevel();
        // Loading takes frames to finish, so the runtime is run until the flag is set. If it is
        // not set in time, the assertion below fails, and googletest then skips the test body
        // instead of reporting against an empty registry.
        Engine::Runtime::RunUntil([this] { return m_levels->m_isLevelLoaded; }, 10);
        ASSERT_TRUE(m_levels->m_isLevelLoaded);
        GameLevelContainer rescue;
        rescue.m_levelName = "Rescue";
        for (int i = 0; i < 5; ++i) rescue.m_levels.push_back(std::make_unique<AnalyticsLevelAsset>());
        m_levels->AddLevel(rescue, 2);
        // Index 3 is the fourth level. The "product bought" row relies on this unlock: its
        // purchase event carries level_name=4, although BuyProduct is given no level.
        m_levels->UnlockLevel(LevelName(0, 3));
    }
    // Overridden to false by the fixture that tests reports made before the levels are there.
    virtual bool LoadsRegistry() const { return true; }
    static MorvuAnalytics& Analytics() { return MorvuAnalytics::Instance(); }

    LevelManager* m_levels = nullptr;
};

/// One report and what each receiver gets of it.
struct ReportCase {
    const char* label;
    std::function<void(MorvuAnalytics&)> call;
    // Expected only while the analytics service is ready; the lists below are expected whether it
    // is ready or not. An empty list is a check too: that receiver must get nothing.
    Strings analytics;
    Strings standard;
    Strings levelReports;
    Strings attribution;
};

// googletest finds this overload through the parameter's namespace and prints the label for a
// failing case, rather than the raw bytes of the struct. It therefore has to stay in the same
// namespace as ReportCase.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.label; }

/// Each report with the analytics service ready (true) and not ready (false).
class MorvuAnalyticsReportTest : public MorvuAnalyticsTest,
                                 public ::testing::WithParamInterface<std::tuple<ReportCase, bool>> {};

TEST_P(MorvuAnalyticsReportTest, ReachesEveryReceiverWithItsParametersInOrder) {
    const auto& [c, ready] = GetParam();
    // Initializing comes before clearing, so that anything recorded during start-up is not counted
    // as part of the report.
    if (ready) MorvuFirebase::Initialize();
    ClearReceived();
    c.call(Analytics());
    // Only this receiver depends on readiness. Without the service its events are dropped, while
    // the other three still get theirs, so the same expected lists serve both runs.
    EXPECT_EQ(Recorded("analytics"), ready ? c.analytics : Strings{});
    EXPECT_EQ(Recorded("standard"), c.standard);
    EXPECT_EQ(LevelReports(), c.levelReports);
    EXPECT_EQ(Attribution(), c.attribution);
}

// The two counts come back as WinCount and LoseCount in the level_end event; the other fields keep
// their defaults.
LevelStatus StatusWith(int wins, int losses) {
    LevelStatus status;
    status.winCount = wins;
    status.loseCount = losses;
    return status;
}

const std::vector<int> kNoBoosters;

// Returns one of two static items, so the reference stays valid after the call, but a later call
// for the same item overwrites its value. Any name other than Coin gives the Lives item. The value
// set here is what the item events report as the balance.
GameItem& ItemWith(GameItemName::Name name, int value) {
    static GameItem coin(GameItemName::Name::Coin, "GameItems/Coin");
    static GameItem lives(GameItemName::Name::Lives, "GameItems/Lives");
    GameItem& item = name == GameItemName::Name::Coin ? coin : lives;
    item.value = value;
    return item;
}

// Levels are counted from 0 in a LevelName and from 1 in the reports, so LevelName(2, 4) appears
// as level_name=5 with character=2, the group number. Level start and level end reach the standard
// events and level reports only for group 0, whereas quit and level up reach the standard events
// for other groups too. A group the registry does not hold is sent as LevelGroup=null, and the
// invalid level as -1 with the group "Invalid". Rows with four empty lists pin down calls that
// send nothing.
const ReportCase kReports[] = {
    {"level start of the main group",
     [](MorvuAnalytics& a) { a.LevelStart(LevelName(0, 0), LevelStatus(), 1, kNoBoosters, false, true); },
     {R"(level_start(level_name=1, character=0, LevelGroup="Main"))"},
     {R"(level_start(level_name="level-1", level_index=1))"},
     {"GA_StartLevel(level-1)"},
     {"enterLevel_1"}},
    {"level start of another group",
     [](MorvuAnalytics& a) { a.LevelStart(LevelName(2, 4), LevelStatus(), 2, kNoBoosters, true, false); },
     {R"(level_start(level_name=5, character=2, LevelGroup="Rescue"))"}, {}, {}, {}},
    {"level start of a group the registry does not hold",
     [](MorvuAnalytics& a) { a.LevelStart(LevelName(5, 0), LevelStatus(), 1, kNoBoosters, false, false); },
     {R"(level_start(level_name=1, character=5, LevelGroup=null))"}, {}, {}, {}},
    {"new best score", [](MorvuAnalytics& a) { a.LevelScore(LevelName(0, 2), 1200); },
     {R"(post_score(level_name=3, score=1200, LevelGroup="Main", character=0))"}, {}, {}, {}},
    {"main-group level won",
     [](MorvuAnalytics& a) {
         // The arguments are matched by position. After the level come 95 s, won, 12 bubbles,
         // boosters 1 and 2, 3 revives and 4 retries; then, after a 5, score 6000, 27 shots, 40
         // coins, rate 3, 2 videos, 5 extra bubbles and 6 slot switches. That first 5, the ninth
         // argument, appears in none of the expected reports. The status supplies the 7 wins and 8
         // losses.
         a.LevelComplete(LevelName(0, 0), 95, true, 12, 1, 2, 3, 4, 5, 6000, 27, 40, 3, 2, 5, 6, StatusWith(7, 8));
     },
     {"level_end(level_name=1, CompleteTime=95, success=1, character=0, BubbleCount=12, LevelGroup=\"Main\", "
      "UsePlayerBoosterCount=1, UseEnergyBoosterCount=2, ReviveCount=3, RetryCount=4, Score=6000, ShootCount=27, "
      "Coin=40, Rate=3, WinCount=7, LoseCount=8, WatchVideoCount=2, ExtraBubbleCount=5, SwitchSlotCount=6)"},
     {R"(level_complete(level_name="level-1", level_index=1, CompleteTime=95))"},
     {"GA_FinishLevel(level-1)"},
     {}},
    {"main-group level lost",
     [](MorvuAnalytics& a) {
         // A loss sends the same level_end event with success=0, but level_fail and GA_FailLevel
         // take the place of level_complete and GA_FinishLevel. The 61 s still go out under the
         // name CompleteTime.
         a.LevelComplete(LevelName(0, 3), 61, false, 30, 0, 0, 1, 0, 2, 900, 30, 0, 0, 1, 0, 2, StatusWith(0, 1));
     },
     {"level_end(level_name=4, CompleteTime=61, success=0, character=0, BubbleCount=30, LevelGroup=\"Main\", "
      "UsePlayerBoosterCount=0, UseEnergyBoosterCount=0, ReviveCount=1, RetryCount=0, Score=900, ShootCount=30, "
      "Coin=0, Rate=0, WinCount=0, LoseCount=1, WatchVideoCount=1, ExtraBubbleCount=0, SwitchSlotCount=2)"},
     {R"(level_fail(level_name="level-4", level_index=4, CompleteTime=61))"},
     {"GA_FailLevel(level-4)"},
     {}},
    {"level of another group won",
     [](MorvuAnalytics& a) {
         // Outside group 0 a win sends level_end alone: the standard events and the level reports
         // stay empty. The group name "Rescue" comes from the level container added in SetUp.
         a.LevelComplete(LevelName(2, 1), 10, true, 0, 0, 0, 0, 0, 5, 100, 3, 0, 1, 0, 0, 0, StatusWith(1, 0));
     },
     {"level_end(level_name=2, CompleteTime=10, success=1, character=2, BubbleCount=0, LevelGroup=\"Rescue\", "
      "UsePlayerBoosterCount=0, UseEnergyBoosterCount=0, ReviveCount=0, RetryCount=0, Score=100, ShootCount=3, "
      "Coin=0, Rate=1, WinCount=1, LoseCount=0, WatchVideoCount=0, ExtraBubbleCount=0, SwitchSlotCount=0)"},
     {}, {}, {}},
    {"revive", [](MorvuAnalytics& a) { a.LevelRevive(LevelName(0, 1), LevelStatus(), kNoBoosters, true, true, 1, true); },
     {}, {}, {}, {}},
    {"level quit of any group", [](MorvuAnalytics& a) { a.LevelQuit(LevelName(2, 4)); }, {},
     {"level_quit(level_index=5)"}, {}, {}},
    {"level up in the main group", [](MorvuAnalytics& a) { a.LevelUP(LevelName(0, 4)); },
     {R"(user UserLevel="5")", "level_up(level=5, character=0)"}, {"level_up(new_level_index=5, LevelGroup=0)"}, {},
     {}},
    {"level up in another group", [](MorvuAnalytics& a) { a.LevelUP(LevelName(2, 1)); },
     {R"(user UserLevel="2")", "level_up(level=2, character=2)"}, {"level_up(new_level_index=2, LevelGroup=2)"}, {},
     {}},
    {"launch count and play days", [](MorvuAnalytics& a) { a.SetUserProperty(7, 3); },
     {R"(user LaunchCount="7")", R"(user PlayDay="3")"}, {}, {}, {}},
    {"item acquired",
     [](MorvuAnalytics& a) { a.ItemAcquired(ItemWith(GameItemName::Name::Coin, 250), 50, Context::video); }, {},
     {R"(item_acquired(currency_type="soft", transaction_context="video", amount=50.0, item_id="Coin", balance=250.0))"},
     {}, {}},
    {"item spent",
     [](MorvuAnalytics& a) { a.ItemSpend(ItemWith(GameItemName::Name::Lives, 4), 1, Context::livesShop); }, {},
     {R"(item_spent(currency_type="soft", transaction_context="livesShop", amount=1.0, item_id="Lives", balance=4.0))"},
     {}, {}},
    {"product bought", [](MorvuAnalytics& a) { a.BuyProduct("coins_1000"); },
     {R"(purchase(item_name="coins_1000", level_name=4))", R"(user PayUser="1")"}, {}, {},
     {"shopProducts_buy_coins_1000", "iapSuccess"}},
    {"share", [](MorvuAnalytics& a) { a.Share(Source::Win); }, {R"(share(source="Win"))"},
     {R"(social_share(share_type="text_only", social_network="none", Source="Win"))"}, {}, {}},
    {"rate", [](MorvuAnalytics& a) { a.Rate(Source::LevelSetting); }, {R"(Rate(source="LevelSetting"))"},
     {R"(Rate(Source="LevelSetting"))"}, {}, {}},
    {"feedback", [](MorvuAnalytics& a) { a.Feedback(Source::MenuSettings); }, {R"(FeedbackApp(source="MenuSettings"))"},
     {R"(FeedbackApp(Source="MenuSettings"))"}, {}, {}},
    {"screen visit", [](MorvuAnalytics& a) { a.VisitScreen(MorvuAnalytics::ScreenType::Game); }, {"VisitScreen_Game()"},
     {R"(screen_visit(screen_name="Game"))"}, {}, {}},
    {"star chest", [](MorvuAnalytics& a) { a.OpenStarChest(3); }, {"OpenStarChest(value=3)"}, {}, {}, {}},
    {"level chest", [](MorvuAnalytics& a) { a.OpenLevelChest(2); }, {"OpenLevelChest(value=2)"}, {}, {}, {}},
    {"restart", [](MorvuAnalytics& a) { a.RestartLevel(4); }, {}, {"RestartLevel(Level=5)"}, {}, {}},
    {"special level offer", [](MorvuAnalytics& a) { a.ShowSpecialLevelOffer(0); }, {},
     {"ShowSpecialLevelOffer(Level=1)"}, {}, {}},
    {"don't-give-up offer", [](MorvuAnalytics& a) { a.ShowDontGiveUpOffer(9); }, {}, {"ShowDontGiveUpOffer(Level=10)"},
     {}, {}},
    {"gold pass level", [](MorvuAnalytics& a) { a.GoldPassActivityLevelUp(7); }, {"GoldPassActivity(level=7)"}, {}, {},
     {}},
    {"gold pass screen", [](MorvuAnalytics& a) { a.ShowGoldPassActivityScreen(); }, {}, {"ShowGoldPassActivity()"}, {},
     {}},
    {"spin wheel", [](MorvuAnalytics& a) { a.PlaySpinWheel(); }, {"PlaySpinWheel()"}, {"PlaySpinWheel()"}, {}, {}},
    {"rewarded video during a level",
     [](MorvuAnalytics& a) { a.PlayVideo("BubbleGame", LevelName(0, 2), "Revive"); },
     {R"(RewardVideo(level_name=3, character=0, LevelGroup="Main", SceneName="BubbleGame", Source="Revive"))"}, {},
     {}, {}},
    {"rewarded video without a level",
     [](MorvuAnalytics& a) { a.PlayVideo("Level", LevelName::InvalidLevelName, "Shop"); },
     {R"(RewardVideo(level_name=-1, character=-1, LevelGroup="Invalid", SceneName="Level", Source="Shop"))"}, {},
     {}, {}},
    {"doubled coin harvest", [](MorvuAnalytics& a) { a.HarvestCoin(LevelName(0, 2), 500, 50, true); },
     {"HarvestCoin(level_name=3, AllCoin=500, CoinAdded=50, Double=1)"}, {}, {}, {}},
    {"coin harvest without a level",
     [](MorvuAnalytics& a) { a.HarvestCoin(LevelName::InvalidLevelName, 500, 25, false); },
     {"HarvestCoin(level_name=-1, AllCoin=500, CoinAdded=25, Double=0)"}, {}, {}, {}},
    {"main page", [](MorvuAnalytics& a) { a.MainPageUI(2); }, {R"(user MainPageUI="2")", "MainPageUI(Name=2)"},
     {"MainPageUI(Name=2)"}, {}, {}},
    {"coin-to-play test", [](MorvuAnalytics& a) { a.SendUnlockCoinToPlayLaterTest(2); },
     {"coinToPlayTest(unlockLater=2)"}, {}, {}, {}},
    {"coin-to-play type", [](MorvuAnalytics& a) { a.SetCoinToPlayLaterUserProperty(1); },
     {R"(user CoinToPlayType="1")"}, {}, {}, {}},
    {"level selection", [](MorvuAnalytics& a) { a.SetLevelSelection(3, true); }, {R"(user LevelSelection="3")"}, {},
     {}, {}},
    {"first entry to the level map", [](MorvuAnalytics& a) { a.FirstTimeEnterLevelScene(); },
     {"FirstTimeEnterLevel()"}, {}, {}, {"firstTimeEnterLevelScene"}},
    {"valentine's treasure", [](MorvuAnalytics& a) { a.StartValentinesTreasure(); }, {"StartValentinesTreasure()"},
     {}, {}, {"startValentinesTreasure"}},
    {"first treasure of the day after earlier ones", [](MorvuAnalytics& a) { a.IceAgeTreasure_Start(1, 3, "map"); },
     {R"(iceAgeTreasure_join(count=1, countAcc=3, source="map"))"}, {}, {},
     {"iceAgeTreasureStartFirstActivityDaily", "iceAgeTreasureStartFirstActivityDailyOnce"}},
    {"first treasure ever", [](MorvuAnalytics& a) { a.IceAgeTreasure_Start(1, 1, "icon"); },
     {R"(iceAgeTreasure_join(count=1, countAcc=1, source="icon"))"}, {}, {}, {}},
    {"second treasure of the day", [](MorvuAnalytics& a) { a.IceAgeTreasure_Start(2, 4, "map"); },
     {R"(iceAgeTreasure_join(count=2, countAcc=4, source="map"))"}, {}, {}, {}},
    {"treasure level up", [](MorvuAnalytics& a) { a.IceAgeTreasure_LevelUp(2, 1, 4); },
     {"iceAgeTreasure_levelup(count=1, countAcc=4, level=2)"}, {}, {}, {"iceAgeTreasureLevels_2"}},
    {"treasure lost", [](MorvuAnalytics& a) { a.IceAgeTreasure_Lose(3, 1, 4); },
     {"iceAgeTreasure_lose(count=1, countAcc=4, level=3)"}, {}, {}, {"iceAgeTreasureLose"}},
    {"treasure collected", [](MorvuAnalytics& a) { a.IceAgeTreasure_Collect(5, 6); },
     {"iceAgeTreasure_collect(countAcc=6, level=5)"}, {}, {},
     {"iceAgeTreasureCollectReward", "iceAgeTreasureCollectRewardOnce"}},
    {"easter reports",
     [](MorvuAnalytics& a) {
         // These four calls share one row because none of them sends anything to any receiver. If
         // one starts to report, it needs a row of its own with the expected output.
         a.CompleteEasterEgg();
         a.TrackEnterEasterEggMap();
         a.DisplayEasterPack();
         a.DisplayEasterSale();
     },
     {}, {}, {}, {}},
};

// Combine pairs each row with false and true, so a new row in the table becomes two tests, each
// with a freshly set up fixture.
INSTANTIATE_TEST_SUITE_P(Reports, MorvuAnalyticsReportTest, ::testing::Combine(::testing::ValuesIn(kReports),
                                                                              ::testing::Bool()));

/// A report that only goes to the attribution tracker.
struct AttributionReport {
    // Used as the trace text, so that a failure inside the loop names the row it came from.
    const char* operation;
    std::function<void(MorvuAnalytics&)> call;
    // Compared as a whole list, so both the number of tokens and their order count.
    Strings tokens;
};

// The tokens do not always follow the method names: DisplayCheckInDoubleVideo sends
// "displayCheckInWithDoubleVideo", and ClickLivesShopVideo sends "clickLivesShopAddLiveVideo".
// Copy the token itself when adding a row. Numbers become suffixes, as in playDays_3.
// EnterFirstLevelTime sends one token for each mark reached, so 45 s give those for 10 and 30.
// Some calls send a second token for the first occurrence, and its place differs:
// DisplayFreeReward sends it first, IceAgeTreasureClickIcon last.
const AttributionReport kAttributionReports[] = {
    {"TrackPlayDays", [](MorvuAnalytics& a) { a.TrackPlayDays(3); }, {"playDays_3"}},
    {"EnterFirstLevelTime", [](MorvuAnalytics& a) { a.EnterFirstLevelTime(45.0f); }, {"enterFirstLevelTimes_10", "enterFirstLevelTimes_30"}},
    {"UnlockInfinitePropsLevel", [](MorvuAnalytics& a) { a.UnlockInfinitePropsLevel(2); }, {"unlockInfinitePropsLevel_2"}},
    {"CompleteValentinesTreasureMilestone", [](MorvuAnalytics& a) { a.CompleteValentinesTreasureMilestone(1); }, {"completeValentinesTreasureMilestones_1"}},
    {"FirstTimeLaunchGame", [](MorvuAnalytics& a) { a.FirstTimeLaunchGame(); }, {"firstTimeLaunchGame"}},
    {"FirstTimeEnterMenuScene", [](MorvuAnalytics& a) { a.FirstTimeEnterMenuScene(); }, {"firstTimeEnterMenuScene"}},
    {"FirstTimeClickPlayInMenuScene", [](MorvuAnalytics& a) { a.FirstTimeClickPlayInMenuScene(); }, {"firstTimeClickPlayInMenuScene"}},
    {"DisplayCheckIn", [](MorvuAnalytics& a) { a.DisplayCheckIn(); }, {"displayCheckIn"}},
    {"DisplayCheckInDoubleVideo", [](MorvuAnalytics& a) { a.DisplayCheckInDoubleVideo(); }, {"displayCheckInWithDoubleVideo"}},
    {"ClickCheckInDoubleVideo", [](MorvuAnalytics& a) { a.ClickCheckInDoubleVideo(); }, {"clickCheckInDoubleVideo"}},
    {"DisplayFreeRewardRank1Video", [](MorvuAnalytics& a) { a.DisplayFreeRewardRank1Video(); }, {"displayFreeRewardRank1WithVideo"}},
    {"DisplayFreeRewardRank2Video", [](MorvuAnalytics& a) { a.DisplayFreeRewardRank2Video(); }, {"displayFreeRewardRank2WithVideo"}},
    {"DisplayFreeRewardRank3Video", [](MorvuAnalytics& a) { a.DisplayFreeRewardRank3Video(); }, {"displayFreeRewardRank3WithVideo"}},
    {"ClickFreeRewardRank1Video", [](MorvuAnalytics& a) { a.ClickFreeRewardRank1Video(); }, {"clickFreeRewardRank1Video"}},
    {"ClickFreeRewardRank2Video", [](MorvuAnalytics& a) { a.ClickFreeRewardRank2Video(); }, {"clickFreeRewardRank2Video"}},
    {"ClickFreeRewardRank3Video", [](MorvuAnalytics& a) { a.ClickFreeRewardRank3Video(); }, {"clickFreeRewardRank3Video"}},
    {"DisplayLivesShopWithVideo", [](MorvuAnalytics& a) { a.DisplayLivesShopWithVideo(); }, {"displayLivesShopWithAddLifeVideo"}},
    {"ClickLivesShopVideo", [](MorvuAnalytics& a) { a.ClickLivesShopVideo(); }, {"clickLivesShopAddLiveVideo"}},
    {"DisplayFreeReward", [](MorvuAnalytics& a) { a.DisplayFreeReward(); }, {"displayFreeReward_once", "displayFreeReward"}},
    {"DisplayFreeRewardWithFreeCoin", [](MorvuAnalytics& a) { a.DisplayFreeRewardWithFreeCoin(); }, {"displayFreeRewardWithFreeCoin"}},
    {"DisplayFreeRewardWithVideo", [](MorvuAnalytics& a) { a.DisplayFreeRewardWithVideo(); }, {"displayFreeRewardWithVideo"}},
    {"ClickFreeRewardFreeCoin", [](MorvuAnalytics& a) { a.ClickFreeRewardFreeCoin(); }, {"clickFreeRewardFreeCoin"}},
    {"DisplaySpinFromLevelScene", [](MorvuAnalytics& a) { a.DisplaySpinFromLevelScene(); }, {"displaySpinFromLevelScene"}},
    {"DisplaySpinWithVideoInLevelScene", [](MorvuAnalytics& a) { a.DisplaySpinWithVideoInLevelScene(); }, {"displaySpinWheelWithVideoInLevelScene"}},
    {"ClickSpinVideoInLevelScene", [](MorvuAnalytics& a) { a.ClickSpinVideoInLevelScene(); }, {"clickSpinWheelVideoInLevelScene"}},
    {"ClickSpinIconInGameScene", [](MorvuAnalytics& a) { a.ClickSpinIconInGameScene(); }, {"clickSpinIconInGameScene"}},
    {"DisplaySpinFromGameScene", [](MorvuAnalytics& a) { a.DisplaySpinFromGameScene(); }, {"displaySpinFromGameScene"}},
    {"DisplaySpinWithVideoInGameScene", [](MorvuAnalytics& a) { a.DisplaySpinWithVideoInGameScene(); }, {"displaySpinWheelWithVideoInGameScene"}},
    {"ClickSpinVideoInGameScene", [](MorvuAnalytics& a) { a.ClickSpinVideoInGameScene(); }, {"clickSpinWheelVideoInGameScene"}},
    {"DisplayRevive", [](MorvuAnalytics& a) { a.DisplayRevive(); }, {"displayRevive"}},
    {"DisplayReviveWithVideo", [](MorvuAnalytics& a) { a.DisplayReviveWithVideo(); }, {"displayReviveWithVideo"}},
    {"ClickReviveVideo", [](MorvuAnalytics& a) { a.ClickReviveVideo(); }, {"clickReviveVideo"}},
    {"ClickRetryInLose", [](MorvuAnalytics& a) { a.ClickRetryInLose(); }, {"clickRetryInLose"}},
    {"ClickLoseVideo", [](MorvuAnalytics& a) { a.ClickLoseVideo(); }, {"clickLoseVideo"}},
    {"DisplayLevelStart", [](MorvuAnalytics& a) { a.DisplayLevelStart(); }, {"displayLevelStart"}},
    {"DisplayLevelStartWithVideo", [](MorvuAnalytics& a) { a.DisplayLevelStartWithVideo(); }, {"displayLevelStartWithVideo"}},
    {"ClickLevelStartVideo", [](MorvuAnalytics& a) { a.ClickLevelStartVideo(); }, {"clickLevelStartVideo"}},
    {"DisplayAdd3BubbleInGame", [](MorvuAnalytics& a) { a.DisplayAdd3BubbleInGame(); }, {"displayAdd3BubbleInGame"}},
    {"ClickAdd3BubbleInGame", [](MorvuAnalytics& a) { a.ClickAdd3BubbleInGame(); }, {"clickAdd3BubbleInGame"}},
    {"DisplayAdd5BubbleVideoOnStart", [](MorvuAnalytics& a) { a.DisplayAdd5BubbleVideoOnStart(); }, {"displayAdd5BubbleVideoOnStart"}},
    {"ClickAdd5BubbleVideoOnStart", [](MorvuAnalytics& a) { a.ClickAdd5BubbleVideoOnStart(); }, {"clickAdd5BubbleVideoOnStart"}},
    {"DisplayOpenChestWithDoubleVideo", [](MorvuAnalytics& a) { a.DisplayOpenChestWithDoubleVideo(); }, {"displayOpenChestWithDoubleVideo"}},
    {"ClickOpenChestWithDoubleVideo", [](MorvuAnalytics& a) { a.ClickOpenChestWithDoubleVideo(); }, {"clickOpenChestWithDoubleVideo"}},
    {"DisplayWinWithVideo", [](MorvuAnalytics& a) { a.DisplayWinWithVideo(); }, {"displayWinWithVideo"}},
    {"ClickWinVideo", [](MorvuAnalytics& a) { a.ClickWinVideo(); }, {"clickWinVideo"}},
    {"PiggyBankIsFull", [](MorvuAnalytics& a) { a.PiggyBankIsFull(); }, {"piggyBankIsFull"}},
    {"CanBuyPiggyBankOnce", [](MorvuAnalytics& a) { a.CanBuyPiggyBankOnce(); }, {"canBuyPiggyBankOnce"}},
    {"BuyFullPiggyBank", [](MorvuAnalytics& a) { a.BuyFullPiggyBank(); }, {"buyFullPiggyBank"}},
    {"BuyFiveBubbleOnReviveOnce", [](MorvuAnalytics& a) { a.BuyFiveBubbleOnReviveOnce(); }, {"buyFiveBubbleOnReviveOnce"}},
    {"ClickLevelMapNavigationStart", [](MorvuAnalytics& a) { a.ClickLevelMapNavigationStart(); }, {"clickLevelMapNavigationStart"}},
    {"ClickLevelMapNavigationEvent", [](MorvuAnalytics& a) { a.ClickLevelMapNavigationEvent(); }, {"clickLevelMapNavigationEvent"}},
    {"ClickLevelMapNavigationShop", [](MorvuAnalytics& a) { a.ClickLevelMapNavigationShop(); }, {"clickLevelMapNavigationShop"}},
    {"ClickLevelMapNavigationEpisode", [](MorvuAnalytics& a) { a.ClickLevelMapNavigationEpisode(); }, {"clickLevelMapNavigationEpisode"}},
    {"ClickLevelMapNavigationRank", [](MorvuAnalytics& a) { a.ClickLevelMapNavigationRank(); }, {"clickLevelMapNavigationRank"}},
    {"ExitGameWithCoinsless", [](MorvuAnalytics& a) { a.ExitGameWithCoinsless(); }, {"exitGameWithCoinsless"}},
    {"DisplayPromotionPackPositive", [](MorvuAnalytics& a) { a.DisplayPromotionPackPositive(); }, {"displayPromotionPackPositive"}},
    {"DisplayPromotionPackPositiveOnce", [](MorvuAnalytics& a) { a.DisplayPromotionPackPositiveOnce(); }, {"displayPromotionPackPositiveOnce"}},
    {"DisplayRandomBoosterWithVideo", [](MorvuAnalytics& a) { a.DisplayRandomBoosterWithVideo(); }, {"displayRandomBoosterWithVideo"}},
    {"ClickRandomBoosterWithVideo", [](MorvuAnalytics& a) { a.ClickRandomBoosterWithVideo(); }, {"clickRandomBoosterWithVideo"}},
    {"DisplaySpinPositive", [](MorvuAnalytics& a) { a.DisplaySpinPositive(); }, {"displaySpinPositive"}},
    {"DisplaySpinWithVideoPositive", [](MorvuAnalytics& a) { a.DisplaySpinWithVideoPositive(); }, {"displaySpinWithVideoPositive"}},
    {"ClickSpinVideoPositive", [](MorvuAnalytics& a) { a.ClickSpinVideoPositive(); }, {"clickSpinVideoPositive"}},
    {"PlayWithInfinitePropsUnlockState", [](MorvuAnalytics& a) { a.PlayWithInfinitePropsUnlockState(); }, {"playWithInfinitePropsIsUnlockedState"}},
    {"IceAgeTreasureClickIcon", [](MorvuAnalytics& a) { a.IceAgeTreasureClickIcon(); }, {"iceAgeTreasureClickIcon", "iceAgeTreasureClickIconOnce"}},
    {"IceAgeTreasureStartActivityWithVideo", [](MorvuAnalytics& a) { a.IceAgeTreasureStartActivityWithVideo(); }, {"iceAgeTreasureStartActivityWithVideo"}},
    {"IceAgeTreasureStartActivityWithCoin", [](MorvuAnalytics& a) { a.IceAgeTreasureStartActivityWithCoin(); }, {"iceAgeTreasureStartActivityWithCoin"}},
};

TEST_F(MorvuAnalyticsTest, AttributionReportsReachOnlyTheTracker) {
    // The service is made ready on purpose. Otherwise an analytics event sent by mistake would be
    // dropped and the empty-record check below would prove nothing.
    MorvuFirebase::Initialize();
    for (const auto& report : kAttributionReports) {
        SCOPED_TRACE(report.operation);
        // All rows share one fixture, so the records of the row before must go first. State that a
        // report keeps, such as having been sent once, carries over to later rows; a second row
        // for the same call could therefore give other tokens.
        ClearReceived();
        report.call(Analytics());
        EXPECT_EQ(Attribution(), report.tokens);
        // Without an argument, Recorded covers the analytics and the standard events together.
        EXPECT_EQ(Recorded(), Strings{});
        EXPECT_EQ(LevelReports(), Strings{});
    }
}

// The second call must add nothing to either receiver, so the analytics event is limited to the
// first entry just like the attribution token.
TEST_F(MorvuAnalyticsTest, FirstEntryToTheLevelMapIsReportedOnce) {
    MorvuFirebase::Initialize();
    ClearReceived();
    Analytics().FirstTimeEnterLevelScene();
    Analytics().FirstTimeEnterLevelScene();
    EXPECT_EQ(Recorded("analytics"), Strings{"FirstTimeEnterLevel()"});
    EXPECT_EQ(Attribution(), Strings{"firstTimeEnterLevelScene"});
}

// Keeps the LevelManager of the base fixture but skips the archive, the "Rescue" group and the
// unlock.
class MorvuAnalyticsUnloadedTest : public MorvuAnalyticsTest {
protected:
    bool LoadsRegistry() const override { return false; }
};

// With the registry loaded, the same call sends a purchase event, the PayUser property and two
// attribution tokens. Here even the tokens, which need no level, are held back. The service is
// ready, so the empty result is due to the registry alone.
TEST_F(MorvuAnalyticsUnloadedTest, PurchaseBeforeTheLevelRegistryHasLoadedSendsNothing) {
    MorvuFirebase::Initialize();
    ClearReceived();
    Analytics().BuyProduct("coins_1000");
    EXPECT_EQ(Recorded(), Strings{});
    EXPECT_EQ(Attribution(), Strings{});
}

TEST_F(MorvuAnalyticsTest, SmallHelpers) {
    EXPECT_EQ(MorvuAnalytics::LevelIndexToString(0), "level-1");
    // The index counts from 0 and the text from 1, so 41 becomes "level-42".
    EXPECT_EQ(MorvuAnalytics::LevelIndexToString(41), "level-42");
    // The names are Chinese for "clear bubbles" (1) and "collect" (2). The numbers on either side,
    // 0 and 3, get the fallback text for "unknown".
    EXPECT_EQ(Analytics().GetTargetNiceName(1), "清除泡泡");
    EXPECT_EQ(Analytics().GetTargetNiceName(2), "收集");
    EXPECT_EQ(Analytics().GetTargetNiceName(0), "不明");
    EXPECT_EQ(Analytics().GetTargetNiceName(3), "不明");
}

/// A scene manager whose scene plays a level.
class PlayingSceneStandIn : public BaseGameScene<PlayingSceneStandIn>, public IGetPlayingLevel {
public:
    SceneName m_sceneName() const override { return SceneName::BubbleGame; }
    // The co_return makes this body a coroutine, as the Routine return type requires. It ends at
    // once, so a transition to this scene has nothing to load.
    Engine::Routine LoadSceneCo(GameStartParamPtr) override { co_return; }
    // PlayVideo gets the level of the current scene through this interface; a scene that does not
    // implement it is reported with the invalid level.
    LevelName GetPlayingLevel() const override { return m_playing; }
    LevelName m_playing = LevelName::InvalidLevelName;
};

/// A scene manager whose scene has no level.
class MapSceneStandIn : public BaseGameScene<MapSceneStandIn> {
public:
    // Differs from the playing scene by its name and by the absence of IGetPlayingLevel, which is
    // the case the second video report needs.
    SceneName m_sceneName() const override { return SceneName::Level; }
    Engine::Routine LoadSceneCo(GameStartParamPtr) override { co_return; }
};

class MorvuAnalyticsVideoTest : public MorvuAnalyticsTest {
protected:
    // Puts the scene manager and both scenes on one object but shows none of them. Until a test
    // calls Show there is no current scene, which the test for the logged error relies on.
    void SetUp() override {
        MorvuAnalyticsTest::SetUp();
        Engine::GameObject* app = Engine::GameObject::Create("App");
        m_scenes = app->AddComponent<GameSceneManager>();
        m_playing = app->AddComponent<PlayingSceneStandIn>();
        m_map = app->AddComponent<MapSceneStandIn>();
    }
    void Show(BaseGameScene<>* scene) {
        m_scenes->StartScene(scene, nullptr);
        // StartScene only begins the change. Frames have to run until the transition is over
        // before a report can count on the new scene being the current one.
        Engine::Runtime::RunUntil([this] { return !m_scenes->m_isInTransition(); });
    }
    GameSceneManager* m_scenes = nullptr;
    // This is the scene; its own member of the same name is the level it plays, hence
    // m_playing->m_playing in the test below.
    PlayingSceneStandIn* m_playing = nullptr;
    MapSceneStandIn* m_map = nullptr;
};

// The form of PlayVideo with one argument takes the scene name and the level from the current
// scene. LevelName(2, 1) gives level_name=2, character=2 and the group "Rescue"; after the switch
// to the map the level is the invalid one. The second Show runs after the clearing, so the exact
// comparison also requires that changing scenes records no event.
TEST_F(MorvuAnalyticsVideoTest, RewardedVideoCarriesTheCurrentSceneAndItsLevel) {
    MorvuFirebase::Initialize();
    m_playing->m_playing = LevelName(2, 1);
    Show(m_playing);
    ClearReceived();
    Analytics().PlayVideo("Revive");
    Show(m_map);
    Analytics().PlayVideo("Shop");
    EXPECT_EQ(Recorded(),
              (Strings{R"(analytics RewardVideo(level_name=2, character=2, LevelGroup="Rescue", SceneName="BubbleGame", )"
                       R"(Source="Revive"))",
                       R"(analytics RewardVideo(level_name=-1, character=-1, LevelGroup="Invalid", SceneName="Level", )"
                       R"(Source="Shop"))"}));
}

TEST_F(MorvuAnalyticsVideoTest, RewardedVideoWithoutACurrentSceneIsLogged) {
    // With the service ready, the call gets as far as looking for the scene. No Show has run, so
    // it finds none, logs exactly one error and sends nothing.
    MorvuFirebase::Initialize();
    ClearReceived();
    LogCapture log;
    Analytics().PlayVideo("Revive");
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), Strings{"Current scene is null"});
    EXPECT_EQ(Recorded(), Strings{});
}

TEST_F(MorvuAnalyticsVideoTest, RewardedVideoBeforeTheServiceIsReadyIsDroppedSilently) {
    // A scene is shown so that a missing one cannot be the reason for the silence. The capture
    // starts after the transition and therefore holds only what PlayVideo logs, which must be
    // nothing at any level.
    Show(m_playing);
    LogCapture log;
    Analytics().PlayVideo("Revive");
    EXPECT_EQ(Recorded(), Strings{});
    EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
}  // namespace Morvu
