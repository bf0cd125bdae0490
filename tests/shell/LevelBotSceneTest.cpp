// The level bot in the game scene the program builds: it aims where its shot pops, swaps when the next shot
// does better, wins levels, and a play replayed from its input log ends on the same board, score and result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/DirectionalLaserController.h"
#include "board/PhysicsLayerSettings.h"
#include "engine/core/Log.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleMovement.h"
#include "play/BubbleTurret.h"
#include "play/LevelBot.h"
#include "play/PlaySession.h"
#include "play/PlayerAimInput.h"
#include "play/ShotFan.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneStart.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Kind = PlayInputEvent::Kind;

// Three reds at the left end of the top row, blues at the right: a red shot pops only on the left.
constexpr const char* kRedsOnTheLeft = R"({"bubbleColors":[1,2],"ballCount":6,"shootQueue":[1,1,1],"bubbles":[
    {"pos":{"x":-5,"y":0},"kindType":1,"color":1},
    {"pos":{"x":-4,"y":0},"kindType":1,"color":1},
    {"pos":{"x":4,"y":0},"kindType":1,"color":2},
    {"pos":{"x":5,"y":0},"kindType":1,"color":2}]})";
// Only reds on the board; the loaded shot is blue, the next one red.
constexpr const char* kBlueLoadedRedNext = R"({"bubbleColors":[1,2],"ballCount":6,"shootQueue":[2,1,1],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":1}]})";

/// The shipped levels as the board tests read them.
struct ShippedLevels : TestSupport::BoardFixture {
    using BoardFixture::ShippedLevel;
};

constexpr int kSeed = 7;
constexpr int kMaxStartFrames = 2400;

class LevelBotSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    /// A fresh runtime with the game scene loaded.
    void Build() {
        game = TestSupport::LoadGameScene();
        ASSERT_NE(game, nullptr);
        BubbleGame::s_fixedLevelSeed = kSeed;
    }
    void TearDown() override {
        BubbleGame::s_fixedLevelSeed.reset();
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    /// The program as it starts again, for a second play from nothing.
    void Rebuild() {
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
        Build();
    }
    /// Starts a level and runs until it takes input.
    bool Start(std::shared_ptr<BubbleLevelDef> level) {
        if (level == nullptr) return false;
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelDef = std::move(level);
        game->StartGame(param);
        return Engine::Runtime::RunUntil(
            [this] { return game->m_gameContext->gameIsStarted && LevelBot::IsWaitingForPlayer(*game); }, kMaxStartFrames);
    }
    bool Start(const char* json) { return Start(BubbleLevelDef::FromJsonText(json, "test level")); }
    /// Plays to the end; the session's log holds the inputs.
    PlayOutcome Play(PlaySession& session) {
        Engine::Runtime::RunUntil([&session] { return session.Step(); }, PlaySession::kMaxFrames + 1);
        return session.outcome();
    }
    static LevelBot::Options Bot() { return LevelBot::Options{4, kSeed, true, true}; }

    Engine::LogCapture log;
    BubbleGame* game = nullptr;
};

TEST_F(LevelBotSceneTest, TheBotAimsAtTheCellWhereItsShotPops) {
    ASSERT_TRUE(Start(kRedsOnTheLeft));
    LevelBot bot(Bot());
    std::optional<LevelBot::Choice> choice = bot.ChooseShot(*game, *game->m_turret->GetReadyShootBubbleDef());
    ASSERT_TRUE(choice.has_value());
    EXPECT_LT(choice->dir.x, 0.0f);
    EXPECT_LE(choice->cell.x, -3);
    PlaySession session(*game, kSeed, Bot());
    const PlayOutcome outcome = Play(session);
    EXPECT_EQ(outcome.result, "won");
    EXPECT_TRUE(log.Contains("Level won"));
    ASSERT_GE(session.log().events.size(), 2u);
    EXPECT_EQ(session.log().events[0].kind, Kind::Aim);
    EXPECT_EQ(session.log().events[1].kind, Kind::Release);
    EXPECT_EQ(session.log().events[1].frame - session.log().events[0].frame, 4);
}

TEST_F(LevelBotSceneTest, TheBotSwapsWhenTheNextShotDoesClearlyBetter) {
    ASSERT_TRUE(Start(kBlueLoadedRedNext));
    ASSERT_EQ(game->m_turret->GetReadyShootBubbleDef()->color, 2);
    PlaySession session(*game, kSeed, Bot());
    const PlayOutcome outcome = Play(session);
    ASSERT_FALSE(session.log().events.empty());
    EXPECT_EQ(session.log().events[0].kind, Kind::Swap);
    EXPECT_EQ(outcome.result, "won");
    EXPECT_EQ(outcome.shotsUsed, 1);
}

TEST_F(LevelBotSceneTest, WithoutSwapsTheBotShootsTheLoadedColour) {
    ASSERT_TRUE(Start(kBlueLoadedRedNext));
    LevelBot::Options options = Bot();
    options.useSwaps = false;
    PlaySession session(*game, kSeed, options);
    Play(session);
    ASSERT_FALSE(session.log().events.empty());
    EXPECT_EQ(session.log().events[0].kind, Kind::Aim);
}

// Colour-1 shots only. Two rows of colours 2 and 3: no shot pops, a bomb's blast takes a dozen. Three colour-1
// bubbles in a row: a shot pops them, and a bomb does hardly better.
constexpr const char* kStockLevel = R"({"bubbleColors":[1],"ballCount":%d,"shootQueue":[%s],"bubbles":[%s]})";
constexpr const char* kNothingPops = R"(
    {"pos":{"x":-3,"y":0},"kindType":1,"color":2},{"pos":{"x":-2,"y":0},"kindType":1,"color":3},
    {"pos":{"x":-1,"y":0},"kindType":1,"color":2},{"pos":{"x":0,"y":0},"kindType":1,"color":3},
    {"pos":{"x":1,"y":0},"kindType":1,"color":2},{"pos":{"x":2,"y":0},"kindType":1,"color":3},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2},
    {"pos":{"x":-3,"y":-1},"kindType":1,"color":3},{"pos":{"x":-2,"y":-1},"kindType":1,"color":2},
    {"pos":{"x":-1,"y":-1},"kindType":1,"color":3},{"pos":{"x":0,"y":-1},"kindType":1,"color":2},
    {"pos":{"x":1,"y":-1},"kindType":1,"color":3},{"pos":{"x":2,"y":-1},"kindType":1,"color":2})";
constexpr const char* kThreeOfTheShotColour = R"(
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},{"pos":{"x":0,"y":0},"kindType":1,"color":1},
    {"pos":{"x":1,"y":0},"kindType":1,"color":1})";

struct StockCase {
    const char* name;
    const char* board;
    int bombs;
    int shots;
    bool useStock;
    /// The bot's first input is the bomb's button, and the bomb fired is paid from the stock.
    bool spends;
};

class BotStockTest : public LevelBotSceneTest, public ::testing::WithParamInterface<StockCase> {
protected:
    using Name = Morvu::GameItemName::Name;
    /// The player's boosters, none of each; they outlive the scene whose buttons listen to them.
    Morvu::Inventory& Owned() {
        for (Name name : {Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning}) {
            owned.push_back(std::make_unique<Morvu::GameItem>(name, ""));
            items.push_back(owned.back().get());
        }
        inventory = std::make_unique<Morvu::Inventory>(items);
        return *inventory;
    }
    std::vector<std::unique_ptr<Morvu::GameItem>> owned;
    std::vector<Morvu::GameItem*> items;
    std::unique_ptr<Morvu::Inventory> inventory;
};

TEST_P(BotStockTest, TheBotSpendsAStockedBoosterOnlyWhenShotsRunLowAndItDoesClearlyBetter) {
    const StockCase& c = GetParam();
    std::string queue = "1";
    for (int i = 1; i < c.shots; ++i) queue += ",1";
    char json[2048];
    std::snprintf(json, sizeof json, kStockLevel, c.shots, queue.c_str(), c.board);
    ASSERT_TRUE(Start(json));
    ASSERT_EQ(game->m_turret->GetBubbleCount(), c.shots);
    BoosterManager* bar = game->m_boosterManager;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsBarVisible());
    // The player's bombs; none of the other boosters.
    Morvu::Inventory& inventory = Owned();
    inventory.SetGameItemValue(Name::Bomb, c.bombs);
    const Morvu::GameItem& bombs = *inventory.GetItem(Name::Bomb);
    int bombButton = -1;
    for (size_t i = 0; i < bar->m_boosters.size(); ++i) {
        InventoryBooster* button = bar->m_boosters[i];
        button->m_boosterItem = inventory.GetItem(button->m_itemName);
        if (button->m_itemName == Name::Bomb) bombButton = static_cast<int>(i);
    }
    ASSERT_GE(bombButton, 0);
    bar->UpdateBoosterView();

    LevelBot::Options options = Bot();
    options.useStock = c.useStock;
    PlaySession session(*game, kSeed, options);
    Engine::Runtime::RunUntil([&session] { return session.Step() || !session.log().events.empty(); }, 600);
    ASSERT_FALSE(session.log().events.empty());
    const PlayInputEvent first = session.log().events.front();
    if (!c.spends) {
        EXPECT_EQ(first.kind, Kind::Aim);
        EXPECT_EQ(bombs.value, c.bombs);
        return;
    }
    EXPECT_EQ(first.kind, Kind::Booster);
    EXPECT_EQ(first.booster, bombButton);
    // The bomb goes into the turret and is shot; once it has gone off the stock pays for it.
    Engine::Runtime::RunUntil(
        [&] { return session.Step() || (session.log().events.size() >= 3 && LevelBot::IsWaitingForPlayer(*game)); },
        PlaySession::kMaxFrames);
    ASSERT_GE(session.log().events.size(), 3u);
    EXPECT_EQ(session.log().events[1].kind, Kind::Aim);
    EXPECT_EQ(bombs.value, c.bombs - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotStockTest,
    ::testing::Values(StockCase{"ShotsRunLow", kNothingPops, 1, 3, true, true},
                      StockCase{"NoBombsOwned", kNothingPops, 0, 3, true, false},
                      StockCase{"ShotsEnough", kNothingPops, 1, 20, true, false},
                      StockCase{"StockNotToUse", kNothingPops, 1, 3, false, false},
                      StockCase{"TheShotDoesAsWell", kThreeOfTheShotColour, 1, 3, true, false}),
    [](const ::testing::TestParamInfo<StockCase>& info) { return std::string(info.param.name); });

// Shipped levels of the main group (by index): plain colours, bombs and woods, gems, a hard one.
class LevelReplayTest : public LevelBotSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelReplayTest, APlayReplayedFromItsLogEndsOnTheSameBoardScoreAndResult) {
    std::shared_ptr<BubbleLevelDef> level = ShippedLevels::ShippedLevel(0, GetParam());
    ASSERT_NE(level, nullptr) << "the shipped level archive is missing";
    ASSERT_TRUE(Start(level));
    PlaySession played(*game, kSeed, Bot());
    const PlayOutcome first = Play(played);
    ASSERT_TRUE(played.ended());
    EXPECT_NE(first.result, "unfinished");
    EXPECT_GT(first.shotsUsed, 0);
    const PlayInputLog recorded = played.log();

    std::string error;
    std::optional<PlayInputLog> reread = PlayInputLog::FromJsonText(recorded.ToJsonText(), error);
    ASSERT_TRUE(reread.has_value()) << error;
    Rebuild();
    ASSERT_TRUE(Start(level));
    PlaySession replayed(*game, kSeed, Bot(), &*reread);
    const PlayOutcome second = Play(replayed);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.board, first.board);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplayTest, ::testing::Values(0, 15, 21, 38));

// Shipped levels of the main group (by index) with specials, creatures, collectables and a scrolling board.
class ShotFanTest : public LevelBotSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShotFanTest, AKeptFanRestsEveryDirectionWhereAFreshOneDoes) {
    std::shared_ptr<BubbleLevelDef> level = ShippedLevels::ShippedLevel(0, GetParam());
    ASSERT_NE(level, nullptr) << "the shipped level archive is missing";
    ASSERT_TRUE(Start(level));
    PlaySession session(*game, kSeed, Bot());
    ShotFan kept(LevelBot(Bot()).fan().directions());
    int looks = 0;
    int keptFollowed = 0;
    int freshFollowed = 0;
    bool same = true;
    // Every frame the board rests and waits for a shot, the kept fan looks again and a new one follows
    // every direction from nothing.
    Engine::Runtime::RunUntil(
        [&] {
            if (same && LevelBot::IsWaitingForPlayer(*game)) {
                const Engine::Vector3 start = game->m_turret->GetSlotPosition(0);
                ShotFan fresh(kept.directions());
                same = kept.Update(*game, start, BubbleMovement::kMaxBounceCount) &&
                       fresh.Update(*game, start, BubbleMovement::kMaxBounceCount);
                EXPECT_TRUE(same) << "no board to trace over";
                for (size_t i = 0; i < fresh.rays().size() && same; ++i) {
                    const ShotFan::Ray& a = kept.rays()[i];
                    const ShotFan::Ray& b = fresh.rays()[i];
                    same = a.reaches == b.reaches && (!b.reaches || a.cell == b.cell);
                    EXPECT_TRUE(same) << "look " << looks << ", direction " << i << ": kept (" << a.cell.x << ","
                                      << a.cell.y << ") reaches=" << a.reaches << ", fresh (" << b.cell.x << ","
                                      << b.cell.y << ") reaches=" << b.reaches;
                }
                ++looks;
                keptFollowed += kept.followed();
                freshFollowed += fresh.followed();
            }
            return session.Step();
        },
        PlaySession::kMaxFrames + 1);
    EXPECT_TRUE(session.ended());
    EXPECT_GT(looks, 3);
    EXPECT_EQ(freshFollowed, looks * static_cast<int>(kept.directions().size()));
    // Most looks find most of the board as it was.
    EXPECT_LT(keptFollowed, freshFollowed / 2);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShotFanTest, ::testing::Values(15, 38, 45, 48, 49));

TEST_F(LevelBotSceneTest, APlayOfALevelWithLasersEndsAlikeWhateverTheLasersDrewBefore) {
    // Level 27 turns its lasers every round; with seed 2 where they point decides the play.
    std::shared_ptr<BubbleLevelDef> level = ShippedLevels::ShippedLevel(0, 26);
    ASSERT_NE(level, nullptr);
    constexpr int kLaserSeed = 2;
    ASSERT_TRUE(Start(level));
    PlaySession first(*game, kLaserSeed, Bot());
    const PlayOutcome once = Play(first);
    EXPECT_NE(once.result, "unfinished");
    // Plays before this one left the lasers' picker elsewhere.
    for (int i = 0; i < 5; ++i) BubbleSystem::DirectionalLaserController::NextRotation();
    Rebuild();
    ASSERT_TRUE(Start(level));
    PlaySession second(*game, kLaserSeed, Bot());
    const PlayOutcome again = Play(second);
    EXPECT_EQ(again, once);
    EXPECT_EQ(again.board, once.board);
    EXPECT_EQ(second.log().ToJsonText(), first.log().ToJsonText());
}

TEST_F(LevelBotSceneTest, AReplayMissingAnAimEndsElsewhere) {
    std::shared_ptr<BubbleLevelDef> level = ShippedLevels::ShippedLevel(0, 8);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Start(level));
    PlaySession played(*game, kSeed, Bot());
    const PlayOutcome first = Play(played);
    PlayInputLog changed = played.log();
    // Drop the first aim and its lift: every later shot leaves from another board.
    ASSERT_GE(changed.events.size(), 2u);
    auto aim = std::find_if(changed.events.begin(), changed.events.end(), [](const PlayInputEvent& e) { return e.kind == Kind::Aim; });
    ASSERT_NE(aim, changed.events.end());
    changed.events.erase(aim, aim + 2);
    Rebuild();
    ASSERT_TRUE(Start(level));
    PlaySession replayed(*game, kSeed, Bot(), &changed);
    const PlayOutcome second = Play(replayed);
    EXPECT_NE(second, first);
}

}  // namespace
