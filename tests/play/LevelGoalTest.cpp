/*
 * Checks how a level's goal is chosen, counted and completed, and how a play's numbers reach the
 * reports and the live collection features. The goal tests load a board from JSON, let the game
 * derive the goal from its bubbles and then fire real shots until a round has resolved. The
 * statistic tests drive the counters by hand and compare what a recording service receives. A
 * start, the events of the play and an end or a hand-over have to follow in that order, since a
 * new start resets the counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleGameContext.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleGameTargetData.h"
#include "play/CollectionActivityManager.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/InGameCollectionStatistic.h"
#include "play/LevelStatistic.h"
#include "play/ReviveResultInfo.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;
using Kind = BubbleKind::Type;

/// Two gems, each beside a colour bubble of its colour: a shot of that colour below the pair pops both.
constexpr const char* kTwoGems = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":0,"y":1},"kindType":25,"color":1},
    {"pos":{"x":1,"y":1},"kindType":1,"color":1},
    {"pos":{"x":3,"y":1},"kindType":25,"color":2},
    {"pos":{"x":4,"y":1},"kindType":1,"color":2}]})";
// A board without gems or power bubbles, which leaves clearing the colours as its goal. One shot
// of colour 1 pops the pair.
constexpr const char* kColorsOnly = R"({"bubbleColors":[1],"ballCount":20,"bubbles":[
    {"pos":{"x":0,"y":1},"kindType":1,"color":1},
    {"pos":{"x":1,"y":1},"kindType":1,"color":1}]})";

// Supplies the table of goal entries. The goal keeps a pointer into this table, so the scene must
// outlive its use, and the tests can compare addresses to see which entry was picked.
class GoalScene : public ILevelScene {
public:
    const BubbleGameTargetData* GameTargetData() const override { return &data; }
    BubbleGameTargetData data;
};

class LevelGoalTest : public TestSupport::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        game->m_scene = &m_scene;
    }
    /// The level as the start sequence loads it: the goal chosen for the board and its count fixed.
    void LoadGoal(const std::string& json) {
        // Emptying the board and the goal state first lets one test load several boards in a row,
        // with no bubbles or completion left from the one before.
        manager->ResetBoard();
        LoadRound(json);
        game->m_gameTarget->ResetState();
        // The goal depends on what is on the board, so this has to follow the loading; the count
        // comes after it because it depends on the goal chosen.
        game->SetupGameTarget();
        game->m_gameTarget->UpdateTargetCount();
    }
    void ShootAndResolve(uint8_t color, Engine::Vector2Int cell) {
        // Taken before the shot, so that the end of this very round is recognised whatever number
        // of rounds came earlier.
        const int rounds = static_cast<TestSupport::TestBubbleGame*>(game)->m_roundCompletedCount;
        Shoot(Def(Kind::Color, color), cell);
        // Leaves as soon as the round is over, or after 240 frames at the latest. Running out of
        // frames is not an error here; the caller's checks on the goal show whether the shot had
        // its effect.
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            if (static_cast<TestSupport::TestBubbleGame*>(game)->m_roundCompletedCount > rounds) break;
        }
    }
    BubbleGame::BubbleGameTarget& target() const { return *game->m_gameTarget; }

    GoalScene m_scene;
};

TEST_F(LevelGoalTest, GemsOnTheBoardMakeACollectGoalThatRealRoundsComplete) {
    int changes = 0;
    Engine::Subscription onChange(target().m_onTargetChangedEvent, [&](bool) { ++changes; });
    LoadGoal(kTwoGems);
    // The two gems of kTwoGems give a collect goal of 2; the colour bubbles beside them do not
    // count towards it.
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::Collect);
    EXPECT_EQ(target().m_targetCount, 2);
    ASSERT_TRUE(target().m_targetBubbleDef.has_value());
    EXPECT_EQ(target().m_targetBubbleDef->kindType, Kind::GemCollect);
    EXPECT_EQ(target().GetTargetCurrentCount(), 0);

    // Lands below the first pair and pops it. The count of a collect goal goes up from 0, and one
    // of two is not yet enough.
    ShootAndResolve(1, {1, 0});
    EXPECT_EQ(target().GetTargetCurrentCount(), 1);
    EXPECT_FALSE(target().m_isTargetCompleted);
    ShootAndResolve(2, {4, 0});
    EXPECT_EQ(target().GetTargetCurrentCount(), 2);
    EXPECT_TRUE(target().m_isTargetCompleted);

    // More gems of the kind never show more than the goal.
    BubbleDef gem;
    gem.kindType = Kind::GemCollect;
    // A third gem is counted directly in the statistic, but the goal's number is capped at its
    // target, so it stays at 2 of 2.
    game->m_inGameCollectionStatistic->CollectOnBoardBubble(gem);
    EXPECT_EQ(target().GetTargetCurrentCount(), 2);
}

// The kinds are ranked, not added up: the first board holds one bubble of each sort and its goal
// counts the gem alone. Without a gem the two power bubbles become the goal and the colour bubble
// is passed over.
TEST_F(LevelGoalTest, GemsWinOverPowerBubblesAndPowerBubblesOverColours) {
    LoadGoal(R"({"bubbleColors":[1],"bubbles":[
        {"pos":{"x":0,"y":1},"kindType":32,"color":1},
        {"pos":{"x":1,"y":1},"kindType":25,"color":1},
        {"pos":{"x":2,"y":1},"kindType":1,"color":1}]})");
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::Collect);
    EXPECT_EQ(target().m_targetBubbleDef->kindType, Kind::GemCollect);
    EXPECT_EQ(target().m_targetCount, 1);

    LoadGoal(R"({"bubbleColors":[1],"bubbles":[
        {"pos":{"x":0,"y":1},"kindType":32,"color":1},
        {"pos":{"x":1,"y":1},"kindType":32,"color":1},
        {"pos":{"x":2,"y":1},"kindType":1,"color":1}]})");
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::Collect);
    EXPECT_EQ(target().m_targetBubbleDef->kindType, Kind::Power);
    EXPECT_EQ(target().m_targetCount, 2);
}

TEST_F(LevelGoalTest, ABoardOfColoursIsClearedThroughRoundsAndAnEmptyOneCompletesAtOnce) {
    LoadGoal(kColorsOnly);
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::ClearAllColorBubble);
    EXPECT_EQ(target().m_targetCount, 2) << "the colour bubbles present after loading";
    EXPECT_FALSE(target().m_targetBubbleDef.has_value());
    ShootAndResolve(1, {1, 0});
    // For a clear goal the current count is what is left on the board. It falls from 2 to 0, the
    // opposite direction to a collect goal.
    EXPECT_EQ(target().GetTargetCurrentCount(), 0);
    EXPECT_TRUE(target().m_isTargetCompleted);

    LoadGoal(R"({"bubbleColors":[1],"bubbles":[{"pos":{"x":0,"y":1},"kindType":7}]})");
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::ClearAllColorBubble);
    // No shot is fired on this board, so the check is called by hand. With no colour bubble
    // present the remaining count is 0 from the start and the goal is met.
    target().CheckTargetCompleted();
    EXPECT_TRUE(target().m_isTargetCompleted) << "no colour bubble to clear";
}

TEST_F(LevelGoalTest, AClearGoalWithNothingOfItsKindLeftFallsBackToTheColours) {
    // Loads the board alone, without LoadGoal, because the goal is set by hand below and must not
    // be chosen from the board.
    LoadRound(kColorsOnly);
    BubbleDef wood;
    wood.kindType = Kind::Wood;
    // Asks for five wood bubbles on a board that has none. The count update then switches to the
    // two colour bubbles and replaces the 5 with 2, while the goal type stays ClearBubble.
    target().SetClearBubble(wood, 5);
    target().UpdateTargetCount();
    EXPECT_EQ(target().m_targetType, BubbleGameTargetType::ClearBubble);
    EXPECT_EQ(target().m_targetBubbleDef->kindType, Kind::Color);
    EXPECT_EQ(target().m_targetCount, 2);
}

TEST_F(LevelGoalTest, TheIconEntryMatchesTheGoalTypeAndTheGemKindOrIsNone) {
    using Def = BubbleGameTargetData::TargetDef;
    // Two entries share the Collect type and differ in the gem kind, so a match on the type alone
    // would pick the first one wrongly for a default gem.
    m_scene.data.targetDefs = {Def{BubbleGameTargetType::Collect, BubbleGemType::Power, nullptr},
                               Def{BubbleGameTargetType::ClearAllColorBubble, BubbleGemType::None, nullptr},
                               Def{BubbleGameTargetType::Collect, BubbleGemType::Default, nullptr}};
    LoadGoal(kColorsOnly);
    EXPECT_EQ(target().m_targetDef, &m_scene.data.targetDefs[1]);
    BubbleDef gem;
    gem.kindType = Kind::GemCollect;
    gem.gemType = BubbleGemType::Default;
    target().SetCollectTarget(3, gem);
    EXPECT_EQ(target().m_targetDef, &m_scene.data.targetDefs[2]);
    // Removing the last element leaves the others in place. The Collect entry for the power gem is
    // still there but must not be used for a default gem.
    m_scene.data.targetDefs.pop_back();
    target().SetCollectTarget(3, gem);
    EXPECT_EQ(target().m_targetDef, nullptr) << "no entry for the kind: the goal still works";
    // No entry has the ClearBubble type at all, so the lookup again ends with null.
    target().SetClearBubble(gem, 1);
    EXPECT_EQ(target().m_targetDef, nullptr);
}

/// Services that record the level reports and the live features' hand-overs.
class RecordingServices : public ILevelServices {
public:
    void LevelStart(const LevelName&, const Morvu::LevelStatus&, int type, const std::vector<BubbleGamePreBoosterType>&,
                    bool balls, bool booster) override {
        // Puts the goal type's number and the two flags into one short text: a collect goal
        // started with extra balls reads "2 balls".
        starts.push_back(std::to_string(type) + (balls ? " balls" : "") + (booster ? " booster" : ""));
    }
    void LevelComplete(const LevelCompleteReport& report) override { completes.push_back(report); }
    void LevelRevive(const LevelName&, const Morvu::LevelStatus&, const std::vector<BubbleGamePreBoosterType>&, bool,
                     bool, int reviveCount, bool coin) override {
        revives.push_back(std::to_string(reviveCount) + (coin ? " coin" : ""));
    }
    int GetLivesCount() const override { return 4; }
    int GetCoinCount() const override { return 250; }
    bool CanDoCollection() const override { return canDo; }
    void AddCollectionForTemp(Kind kind, int count) override {
        // Writes kind and count as numbers, so two bubbles of kind 19 read "temp 19x2". The three
        // hand-over methods share one list, which also fixes their order.
        handed.push_back("temp " + std::to_string(static_cast<int>(kind)) + "x" + std::to_string(count));
    }
    bool IsTreasureActivityStarted() const override { return treasure; }
    void AddTreasureCollectionOnly(int count) override { handed.push_back("treasure " + std::to_string(count)); }
    bool CanSeasonCollectItem() const override { return season; }
    void AddSeasonCollectionInCache(int count) override { handed.push_back("season " + std::to_string(count)); }

    // All features are off by default; a test switches on the ones it is about.
    bool canDo = false, treasure = false, season = false;
    std::vector<std::string> starts, revives, handed;
    std::vector<LevelCompleteReport> completes;
};

// Uses a statistic of its own instead of the game's, so the counters can be set and reported
// without playing a level.
class LevelStatisticTest : public TestSupport::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        context.levelName = LevelName(0, 6);
        item = std::make_shared<Morvu::LevelItemData>();
        item->status = &status;
        context.levelItem = item;
    }
    // Turns seconds into frames at 60 per second, with 0.5 added to round: 12.5 seconds are 750
    // frames. The time scale goes back to 1 so that it does not leak into later steps.
    void Advance(float seconds, float timeScale) {
        Engine::Time::setTimeScale(timeScale);
        StepFrames(static_cast<int>(seconds * 60.0f + 0.5f));
        Engine::Time::setTimeScale(1.0f);
    }

    RecordingServices services;
    // Takes the address of `services`, which is why that member is declared above it.
    BubbleGame::LevelStatistic statistic{&services};
    BubbleGameContext context;
    Morvu::LevelStatus status;
    std::shared_ptr<Morvu::LevelItemData> item;
};

TEST_F(LevelStatisticTest, TheEndReportsItsNumbersInOrderWithThePlayTimeOnUnscaledTime) {
    // The game-start video is what the start report shows as "balls"; the random-booster video in
    // a later test shows as "booster".
    context.watchedRewardVideos = {Morvu::WatchVideoSource::InGame_GameStart};
    statistic.LevelStart(context, BubbleGameTargetType::Collect);
    EXPECT_EQ(services.starts, std::vector<std::string>{"2 balls"});
    BubbleDef bomb;
    bomb.kindType = Kind::BigBomb;
    // The flag decides which counter goes up: true adds to the player boosters, false to the
    // energy boosters, giving 1 and 2.
    statistic.UseBooster(bomb, true);
    statistic.UseBooster(bomb, false);
    statistic.UseBooster(bomb, false);
    statistic.m_shootColorBubbleCount = 7;
    statistic.m_reviveCount = 1;
    statistic.m_watchVideoCount = 2;
    statistic.m_extraBubbleCount = 5;
    Advance(12.5f, 0.0f);  // paused: scaled time stands still, the play time does not
    // Changed after the start, so the 1 in the report shows that the status is taken as it stands
    // at the end.
    status.winCount = 1;
    statistic.LevelEnd(context, true, 9, 3, 4200, 2, 6, status, BubbleGameTargetType::Collect);
    ASSERT_EQ(services.completes.size(), 1u);
    const auto& r = services.completes[0];
    EXPECT_TRUE(r.levelName.Equals(LevelName(0, 6)));
    // Puts the fields into one list so that a single comparison covers them all. The values differ
    // where possible, which makes swapped arguments show. The 12.5 seconds are reported as 12, cut
    // and not rounded.
    const std::vector<int> numbers{r.seconds, r.win, r.leftBubbleCount, r.usePlayerBoosterCount, r.useEnergyBoosterCount,
                                   r.reviveCount, r.retryCount, r.lives, r.score, r.shootCount, r.coin, r.rate,
                                   r.watchVideoCount, r.extraBubbleCount, r.switchSlotCount, r.levelStatus.winCount};
    EXPECT_EQ(numbers, (std::vector<int>{12, 1, 9, 1, 2, 1, 3, 4, 4200, 7, 250, 2, 2, 5, 6, 1}));
}

TEST_F(LevelStatisticTest, AnEndForAnotherOrAnInvalidLevelSendsNothingAndANewStartForgetsTheCounts) {
    statistic.LevelStart(context, BubbleGameTargetType::ClearAllColorBubble);
    statistic.m_shootColorBubbleCount = 3;
    // A copy that differs in nothing but the level name, so the name must be the reason why no
    // report is sent.
    BubbleGameContext other = context;
    other.levelName = LevelName(0, 7);
    statistic.LevelEnd(other, false, 0, 0, 0, 0, 0, status, BubbleGameTargetType::None);
    other.levelName = LevelName::InvalidLevelName;
    statistic.LevelEnd(other, false, 0, 0, 0, 0, 0, status, BubbleGameTargetType::None);
    EXPECT_TRUE(services.completes.empty());

    // Starting the same level again sets the three shots from before back to 0, and an end under
    // the matching name is reported.
    statistic.LevelStart(context, BubbleGameTargetType::ClearAllColorBubble);
    statistic.LevelEnd(context, false, 20, 0, 0, 0, 0, status, BubbleGameTargetType::None);
    ASSERT_EQ(services.completes.size(), 1u);
    EXPECT_EQ(services.completes[0].shootCount, 0) << "a play quit before any shot";
    EXPECT_EQ(services.completes[0].usePlayerBoosterCount, 0);

    context.levelName = LevelName::InvalidLevelName;
    statistic.LevelStart(context, BubbleGameTargetType::ClearAllColorBubble);
    // Still 2 from the two valid starts above; the third one adds nothing.
    EXPECT_EQ(services.starts.size(), 2u) << "an unregistered level's start is not reported";
}

// The count is passed on as it stands in the statistic, 2 both times. The source of the revive
// changes just the coin mark, which a video does not get.
TEST_F(LevelStatisticTest, ARevivePassesItsCountAndWhetherCoinsPaid) {
    context.watchedRewardVideos = {Morvu::WatchVideoSource::RandomBooster};
    statistic.LevelStart(context, BubbleGameTargetType::Collect);
    EXPECT_EQ(services.starts, std::vector<std::string>{"2 booster"});
    statistic.m_reviveCount = 2;
    ReviveResultInfo info;
    info.sourceType = ReviveSourceType::Coin;
    statistic.LevelRevive(context, info);
    info.sourceType = ReviveSourceType::Video;
    statistic.LevelRevive(context, info);
    EXPECT_EQ(services.revives, (std::vector<std::string>{"2 coin", "2"}));
}

TEST(InGameCollectionStatisticTest, TargetsAreKeptOnceAndOnlyListedKindsCount) {
    InGameCollectionStatistic statistic;
    statistic.RestartStatistic();
    EXPECT_TRUE(statistic.m_collectAnyBooster());
    BubbleDef fireBall;
    fireBall.kindType = Kind::FireBall;
    statistic.CollectShootBubble(fireBall);
    statistic.CollectShootBubble(fireBall);
    // Shot bubbles are counted by kind even when that kind is not a target. The targets matter for
    // the booster total and for HasAnyCollected, which are still 0 and false below.
    EXPECT_EQ(statistic.GetCollectedShootBubbleCount(Kind::FireBall), 2);
    EXPECT_EQ(statistic.GetCollectedBoosterCount(), 0) << "the booster target was not added";
    EXPECT_FALSE(statistic.HasAnyCollected());

    statistic.AddShootBubbleCollectTarget(Kind::FireBall);
    statistic.AddShootBubbleCollectTarget(Kind::FireBall);
    EXPECT_EQ(statistic.m_shootBubbleShouldCollectList.size(), 1u);
    // Joins a list that already holds FireBall and ends with four entries, so a kind present
    // before is not added twice.
    statistic.AddAnyBoosterCollectTarget();
    EXPECT_EQ(statistic.m_shootBubbleShouldCollectList.size(), 4u);
    // The two fire balls were collected before their kind was listed. They count now, because the
    // total is worked out from the stored counts when it is asked for.
    EXPECT_EQ(statistic.GetCollectedBoosterCount(), 2);
    EXPECT_TRUE(statistic.HasAnyCollected());

    statistic.AddAnyOnboardColorBubbleCollectTarget();
    // Clears the counts and the list of kinds together, so targets have to be added again after
    // each restart.
    statistic.RestartStatistic();
    EXPECT_EQ(statistic.GetCollectedShootBubbleCount(Kind::FireBall), 0);
    EXPECT_TRUE(statistic.m_shootBubbleShouldCollectList.empty());
    EXPECT_TRUE(statistic.m_collectAnyOnBoardColorBubble()) << "the colour flag outlives the restart";
}

TEST(CollectionActivityManagerTest, AWonLevelHandsItsBoostersAndColoursToTheLiveFeatures) {
    Engine::GameObject* object = Engine::GameObject::Create("Systems");
    auto* manager = object->AddComponent<CollectionActivityManager>();
    RecordingServices services;
    manager->m_services = &services;
    InGameCollectionStatistic statistic;
    // No targets are added in this test, so the hand-over below works from the counts alone.
    statistic.RestartStatistic();
    BubbleDef def;
    def.kindType = Kind::Lightning;
    statistic.CollectShootBubble(def);
    def.kindType = Kind::FireBall;
    statistic.CollectShootBubble(def);
    statistic.CollectShootBubble(def);

    // With the season on and collections off, the three boosters are held back and the colour
    // count of 0 goes to the season.
    services.season = true;
    manager->OnCollectFromGameResult(statistic);
    EXPECT_EQ(services.handed, std::vector<std::string>{"season 0"}) << "the season pass gets its count even at 0";

    services.handed.clear();
    services.canDo = true;
    def.kindType = Kind::Color;
    statistic.CollectOnBoardBubble(def);
    manager->OnCollectFromGameResult(statistic);
    // The boosters come in the manager's order, not in the order collected: Lightning was first in
    // the statistic but follows the two fire balls. The one colour bubble is handed to both the
    // treasure and the season.
    EXPECT_EQ(services.handed, (std::vector<std::string>{"temp 19x2", "temp 10x1", "treasure 1", "season 1"}));
    Engine::Destroy(object);
}

TEST_F(LevelGoalTest, TheCollectionTargetsFollowTheLiveFeaturesAndTheLevel) {
    RecordingServices services;
    game->m_services = &services;
    // Boosters need collections to be on, group 0 and an index of at least 17: 16 is one short,
    // and index 30 in group 1 has the wrong group. Colours follow the treasure flag alone, even
    // for an invalid level name.
    const struct {
        LevelName level;
        bool canDo, treasure, boosters, colours;
    } cases[] = {{LevelName(0, 17), true, false, true, false}, {LevelName(0, 16), true, false, false, false},
                 {LevelName(1, 30), true, false, false, false}, {LevelName(0, 30), false, true, false, true},
                 {LevelName::InvalidLevelName, true, true, false, true}};
    for (const auto& c : cases) {
        services.canDo = c.canDo;
        services.treasure = c.treasure;
        game->m_gameContext->levelName = c.level;
        // Empties both lists before each case, so their sizes show what this one call added.
        game->m_inGameCollectionStatistic->RestartStatistic();
        game->AddCollectionTarget();
        EXPECT_EQ(game->m_inGameCollectionStatistic->m_shootBubbleShouldCollectList.size(), c.boosters ? 4u : 0u)
            << c.level.index();
        EXPECT_EQ(game->m_inGameCollectionStatistic->m_onboardBubbleShouldCollectList.size(), c.colours ? 1u : 0u)
            << c.level.index();
    }
    // The services are local to this test, so the game must let go of them before it is torn down
    // by the fixture.
    game->m_services = nullptr;
}

}  // namespace
