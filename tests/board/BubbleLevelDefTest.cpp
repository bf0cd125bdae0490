/*
 * Checks the data that starts a round: level definitions read from and written to JSON, the
 * archive record around a definition, and the start parameters handed between screens. Reading
 * lays the members found in the JSON over the values the object already has, so defaults and
 * earlier values matter to the result. Bad input is answered with false or null, together with a
 * log entry or an error text that names the trouble. The start parameters are copied through a
 * base-class Clone, and the tests fix what such a copy shares with its source.
 */
#include <gtest/gtest.h>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelDefAsset.h"
#include "board/LevelMapStartContext.h"
#include "core/LevelDefBaseAsset.h"
#include "engine/core/Log.h"

namespace {
using namespace Morvu;
using namespace Morvu::BubbleGameNS;
using Json = nlohmann::ordered_json;

// These values are also what a reader gets for members absent from a level's JSON, so changing a
// default changes how sparse levels load.
TEST(BubbleLevelDef, ANewLevelHasEmptyDefaults) {
    BubbleLevelDef level;
    EXPECT_FALSE(level.isHard);
    EXPECT_TRUE(level.bubbles.empty());
    EXPECT_TRUE(level.bugs.empty());
    EXPECT_EQ(level.ballCount, 0);
    EXPECT_TRUE(level.scores.empty());
    EXPECT_TRUE(level.bubbleColors.empty());
    EXPECT_EQ(level.gemCount, 0);
}

// The comparison is made on the dumped text, so it fixes member names, their order and the number
// written for a kind, such as 25 for GemCollect. Members left alone, such as tags and rotation,
// are written with their defaults and not skipped.
TEST(BubbleLevelDef, WritesItsMembersInOrder) {
    BubbleLevelDef level;
    level.isHard = true;
    BubbleDef bubble;
    bubble.pos = {-2, 3};
    bubble.kindType = BubbleKind::Type::GemCollect;
    bubble.color = 4;
    level.bubbles.push_back(bubble);
    level.bugs.push_back({1, 2, 0});
    level.ballCount = 25;
    level.scores = {100, 200, 300};
    level.shootQueue = {3, 9};
    level.bubbleColors = {3, 4};
    level.gemCount = 1;
    EXPECT_EQ(level.ToJson().dump(),
              R"({"isHard":true,"bubbles":[{"pos":{"x":-2,"y":3},"tags":0,"kindType":25,"modifiedAddState":false,)"
              R"("blockerCloseState":false,"blackHoleCloseState":false,"smokeCloseState":false,"color":4,)"
              R"("extraPigment":0,"rotation":0,"fragileColor":0}],"bugs":[{"x":1,"y":2,"z":0}],"ballCount":25,)"
              R"("scores":[100,200,300],"shootQueue":[3,9],"bubbleColors":[3,4],"gemCount":1})");
    // The way back is compared through JSON, which covers the members written without needing an
    // equality operator on the level.
    BubbleLevelDef back;
    ASSERT_TRUE(back.ReadJson(level.ToJson()));
    EXPECT_EQ(back.ToJson(), level.ToJson());
}

TEST(BubbleLevelDef, MissingMembersKeepTheirDefaultsAndEitherKindKeyIsRead) {
    BubbleLevelDef level;
    // The first bubble gives its kind as kindType and the second as bubbleKind; both reach the
    // same field, 11 as Bomb and 7 as Wood. Writing uses kindType.
    ASSERT_TRUE(level.ReadJson(Json::parse(R"({"bubbles":[{"pos":{"x":1,"y":0},"kindType":11},
                                                           {"pos":{"x":2,"y":0},"bubbleKind":7,"color":0}],
                                               "ballCount":12})")));
    // This stops the test if a bubble was dropped, because the next lines index the list.
    ASSERT_EQ(level.bubbles.size(), 2u);
    EXPECT_EQ(level.bubbles[0].kindType, BubbleKind::Type::Bomb);
    EXPECT_EQ(level.bubbles[1].kindType, BubbleKind::Type::Wood);
    EXPECT_EQ(level.ballCount, 12);
    EXPECT_FALSE(level.isHard);
    EXPECT_TRUE(level.scores.empty());
    EXPECT_EQ(level.gemCount, 0);
}

TEST(BubbleLevelDef, MembersOfTheWrongKindAreLoggedAndKeepTheirValues) {
    // The errors below are expected, so they are kept from being echoed among the test output. The
    // setting is global and is switched back at the end.
    Engine::Log::SetEcho(false);
    BubbleLevelDef level;
    // A value other than the default 0 shows that a bad member leaves the old value alone and does
    // not reset it.
    level.ballCount = 7;
    Engine::LogCapture log;
    // Each of the three members is wrong in its own way, and all three are reported, so reading
    // goes on after the first error and false sums it up. In the colours 1 would fit, but 300 is
    // above 255, and the array is refused whole instead of being taken in part.
    EXPECT_FALSE(level.ReadJson(Json::parse(R"({"ballCount":"many","bubbleColors":[1,300],"bugs":[{"x":1,"y":"a"}]})")));
    EXPECT_EQ(level.ballCount, 7);
    EXPECT_TRUE(level.bubbleColors.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Level definition member \"ballCount\" is not a 32-bit integer: \"many\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Level definition member \"bubbleColors\" is not an array of numbers from 0 to 255: [1,300]"));
    EXPECT_TRUE(log.ContainsFragment("\"y\" is not a 32-bit integer"));
    Engine::Log::SetEcho(true);
}

// There are two stages of failure: cut-off text fails as JSON, while [1,2] parses but is no
// object. Both give null, and the name passed in serves to tell the reader of the log which level
// it was.
TEST(BubbleLevelDef, TextThatIsNoLevelGivesNullWithTheSourceNamed) {
    Engine::Log::SetEcho(false);
    Engine::LogCapture log;
    EXPECT_EQ(BubbleLevelDef::FromJsonText("{\"bubbles\": [", "CurrentEditLevel.json"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Level CurrentEditLevel.json is not valid JSON"));
    EXPECT_EQ(BubbleLevelDef::FromJsonText("[1,2]", "x.json"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Level x.json is not a JSON object"));
    // A single member is enough for a level, as the others fall back to their defaults.
    auto level = BubbleLevelDef::FromJsonText(R"({"ballCount":30})", "ok.json");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ballCount, 30);
    Engine::Log::SetEcho(true);
}

TEST(BubbleLevelDef, BugKinds) {
    // The two bugs differ in their last number alone, 0 against 2, so the answer hangs on it. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_TRUE((BubbleLevelDef::Bug{0, 0, 0}.IsSpider()));
    EXPECT_FALSE((BubbleLevelDef::Bug{0, 0, 2}.IsSpider()));
}

TEST(BubbleLevelDefAsset, ArchiveRecordsRoundTripThroughTheRegisteredType) {
    BubbleLevelDefAsset asset;
    asset.levelType = GameLevelType::Difficulty;
    // A new asset already owns an empty definition, so it can be filled in without creating one.
    asset.levelDef->ballCount = 33;
    asset.levelDef->isHard = true;
    std::string error;
    // The call goes through the base class, which has to find the concrete type from the record.
    // The cast below then proves that the definition came back as a bubble level and not just as
    // its base.
    auto back = LevelDefBaseAsset::FromRecord(asset.ToRecord(), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->levelType, GameLevelType::Difficulty);
    auto def = std::dynamic_pointer_cast<BubbleLevelDef>(back->GetLevelDef());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->ballCount, 33);
    EXPECT_TRUE(def->isHard);

    // The type name is known here but nothing follows it, so the result is null and the reason is
    // left in the error string instead of an asset with an empty level.
    EXPECT_EQ(LevelDefBaseAsset::FromRecord({{"type", "BubbleLevelDefAsset"}}, error), nullptr);
    EXPECT_EQ(error, "the record holds no level definition");
}

TEST(BubbleGameStartParam, DefaultsAndShallowCopy) {
    BubbleGameStartParam param;
    EXPECT_FALSE(param.levelName.IsValid());
    EXPECT_EQ(param.gameModeType, BubbleGameModeType::None);
    EXPECT_EQ(param.gameTargetType, BubbleGameTargetType::None);
    EXPECT_FALSE(param.targetBubbleDef.has_value());
    EXPECT_EQ(param.levelDef, nullptr);
    EXPECT_EQ(param.coinToPlay, 0);
    EXPECT_FALSE(param.infinityAmmo);

    param.levelName = LevelName(0, 4);
    param.levelDef = std::make_shared<BubbleLevelDef>();
    param.preBoosters = {BubbleGamePreBoosterType::SuperShoot};
    // Clone returns the base type, so the copy is cast to reach the members of this class. The raw
    // pointer stays valid as long as the shared one lives.
    std::shared_ptr<GameStartParam> copy = param.Clone();
    auto* typed = dynamic_cast<BubbleGameStartParam*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->levelName, LevelName(0, 4));
    // Both parameters point to one definition, so a change to the level through either is seen by
    // both. The booster list is held by value: clearing it in the copy leaves the source with its
    // one entry.
    EXPECT_EQ(typed->levelDef, param.levelDef);  // shared, not copied
    typed->preBoosters.clear();
    EXPECT_EQ(param.preBoosters.size(), 1u);
}

TEST(BubbleGameStartParam, BoardWidthOfAStartParameter) {
    BubbleGameStartParam param;
    // Eleven is the answer whenever no usable width is given: an untouched parameter, a negative
    // width, a start parameter of another class or a null pointer. A caller can therefore pass on
    // whatever it was started with, without checking it first.
    EXPECT_EQ(BubbleGameStartParam::NumberCellInRowOf(&param), 11);
    param.numberCellInRow = -3;
    EXPECT_EQ(BubbleGameStartParam::NumberCellInRowOf(&param), 11);
    param.numberCellInRow = 13;
    EXPECT_EQ(BubbleGameStartParam::NumberCellInRowOf(&param), 13);
    LevelMapStartContext other;
    EXPECT_EQ(BubbleGameStartParam::NumberCellInRowOf(&other), 11);
    EXPECT_EQ(BubbleGameStartParam::NumberCellInRowOf(nullptr), 11);
}

TEST(LevelMapStartContext, DefaultsAndCopy) {
    LevelMapStartContext context;
    EXPECT_FALSE(context.playingLevel.IsValid());
    EXPECT_EQ(context.levelResultStatus, LevelResultStatus::None);
    EXPECT_EQ(context.rate, 0);
    context.playingLevel = LevelName(0, 9);
    context.levelResultStatus = LevelResultStatus::Win;
    context.playNext = true;
    // The copy is made after the members are changed, so the comparisons tell a true copy from a
    // newly built context, whose level is invalid and whose status is None.
    auto copy = std::dynamic_pointer_cast<LevelMapStartContext>(context.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->playingLevel, LevelName(0, 9));
    EXPECT_EQ(copy->levelResultStatus, LevelResultStatus::Win);
    EXPECT_TRUE(copy->playNext);
}

}  // namespace
