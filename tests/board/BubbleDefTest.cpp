/*
 * Pins the numbers and behaviour that stored bubble definitions depend on. The first tests fix the
 * bit of every tag, the value of every kind and the colour limits, since JSON holds tags and kinds
 * as plain numbers. The next ones cover the tag helpers, cloning and the mapping from kind to
 * booster. The rest write FullDef to JSON and read it back, under either name for the kind, and
 * check that a bad member is logged and skipped while a missing one is left alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/BubbleDef.h"
#include "board/BubbleDefExtension.h"
#include "board/BubbleGameInGameBooster.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {
namespace {

using Tag = BubbleTagDef::Tag;
using Kind = BubbleKind::Type;

TEST(BubbleTagDef, FlagsHaveTheirBitValues) {
    // The values are the powers of two from bit 0 to bit 30. Tags are saved as one summed number,
    // so giving a flag another bit would change the meaning of every definition already written; a
    // new tag needs a free bit.
    const std::pair<Tag, uint32_t> table[] = {
        {Tag::Bomb, 1},
        {Tag::Absorb, 2},
        {Tag::MoveAround, 4},
        {Tag::Lightning, 8},
        {Tag::MatchAllColor, 16},
        {Tag::Wing, 32},
        {Tag::AutoSwitchAbsorbState, 64},
        {Tag::Clouded, 128},
        {Tag::LittleSpirit, 256},
        {Tag::Penetrable, 512},
        {Tag::AttachedFireElf, 1024},
        {Tag::Chameleon, 2048},
        {Tag::SpiderWeb, 4096},
        {Tag::DirectionalLaser, 8192},
        {Tag::ColorClone, 16384},
        {Tag::Booster, 32768},
        {Tag::Timbo, 65536},
        {Tag::Blocker, 131072},
        {Tag::TintBomb, 262144},
        {Tag::Modified, 524288},
        {Tag::FireElf, 1048576},
        {Tag::BigBomb, 2097152},
        {Tag::FireBall, 4194304},
        {Tag::Switch, 8388608},
        {Tag::SwitchOff, 16777216},
        {Tag::Volcano, 33554432},
        {Tag::Smoke, 67108864},
        {Tag::AttachedGem, 134217728},
        {Tag::RandomBooster, 268435456},
        {Tag::AttachedCollectable, 536870912},
        {Tag::Cuttlefish, 1073741824},
    };
    for (const auto& [tag, bits] : table) EXPECT_EQ(static_cast<uint32_t>(tag), bits);
    EXPECT_EQ(std::size(table), 31u);
}

TEST(BubbleTagDef, GroupsHoldTheirTags) {
    // The sums spell out the members: AttachedFireElf, AttachedGem and AttachedCollectable.
    // Written as numbers, they catch a tag that slips into or out of the group.
    EXPECT_EQ(static_cast<uint32_t>(BubbleTagDef::kAttachmentTag), 1024u + 134217728u + 536870912u);
    EXPECT_EQ(BubbleTagDef::kCollectableItemAttachmentTag, Tag::AttachedCollectable);
    // In order: Bomb, Lightning, LittleSpirit, DirectionalLaser, TintBomb, Modified and FireElf.
    EXPECT_EQ(static_cast<uint32_t>(BubbleTagDef::kEffectTag), 1u + 8u + 256u + 8192u + 262144u + 524288u + 1048576u);
}

TEST(BubbleKind, TypesHaveTheirValuesAndNames) {
    // The order of the enum is part of the stored format, because a definition keeps its kind as
    // this number. Iron2 and Iron3 are 27 and 28, far from Iron at 8, and must stay there.
    const std::tuple<Kind, int, const char*> table[] = {
        {Kind::None, 0, "None"},          {Kind::Color, 1, "Color"},
        {Kind::BallReward, 2, "BallReward"}, {Kind::Animal_1, 3, "Animal_1"},
        {Kind::Animal_3, 4, "Animal_3"},  {Kind::Animal_7, 5, "Animal_7"},
        {Kind::Empty, 6, "Empty"},        {Kind::Wood, 7, "Wood"},
        {Kind::Iron, 8, "Iron"},          {Kind::DirectionalLaser, 9, "DirectionalLaser"},
        {Kind::Lightning, 10, "Lightning"}, {Kind::Bomb, 11, "Bomb"},
        {Kind::ColorClone, 12, "ColorClone"}, {Kind::TintBomb, 13, "TintBomb"},
        {Kind::Modified, 14, "Modified"}, {Kind::BlackHole, 15, "BlackHole"},
        {Kind::Ice, 16, "Ice"},           {Kind::LittleSpirit, 17, "LittleSpirit"},
        {Kind::Spirit, 18, "Spirit"},     {Kind::FireBall, 19, "FireBall"},
        {Kind::Rainbow, 20, "Rainbow"},   {Kind::BigBomb, 21, "BigBomb"},
        {Kind::Switch, 22, "Switch"},     {Kind::Volcano, 23, "Volcano"},
        {Kind::Smoke, 24, "Smoke"},       {Kind::GemCollect, 25, "GemCollect"},
        {Kind::Slate, 26, "Slate"},       {Kind::Iron2, 27, "Iron2"},
        {Kind::Iron3, 28, "Iron3"},       {Kind::Wheel, 29, "Wheel"},
        {Kind::RandomBooster, 30, "RandomBooster"}, {Kind::Chameleon, 31, "Chameleon"},
        {Kind::Power, 32, "Power"},
    };
    for (const auto& [kind, value, name] : table) {
        EXPECT_EQ(static_cast<int>(kind), value);
        EXPECT_EQ(BubbleKind::ToString(kind), name);
    }
    EXPECT_EQ(std::size(table), 33u);
    EXPECT_EQ(BubbleKind::LastIndex, 32);
    // A value without a name is printed as its number, so messages about bad kinds stay readable.
    EXPECT_EQ(BubbleKind::ToString(static_cast<Kind>(200)), "200");
}

TEST(BubbleDef, ColourConstants) {
    EXPECT_EQ(BubbleDef::kColorNumber, 9);
    EXPECT_EQ(BubbleDef::kValidColorIndex.front(), 1);
    EXPECT_EQ(BubbleDef::kValidColorIndex.back(), 9);
    // The random colour has the same index as the last valid colour, so code that compares with
    // one of them also matches the other.
    EXPECT_EQ(BubbleDef::kRandomColorIndex, 9);
    EXPECT_EQ(BubbleDef::kNoColorIndex, 0);
    EXPECT_EQ(BubbleDef::kColorIndexStart, 1);
    EXPECT_EQ(BubbleDef::kColorIndexLast, 9);
}

TEST(BubbleDefExtension, TagQueries) {
    BubbleDef def;
    def.tags = Tag::Wing | Tag::Timbo;
    // The two queries differ in how much must match: HasAnyTag needs one tag in common, HasSameTag
    // needs all the tags asked for. Wing and Bomb together therefore pass the first and fail the
    // second.
    EXPECT_TRUE(BubbleDefExtension::HasAnyTag(def, Tag::Wing | Tag::Bomb));
    EXPECT_FALSE(BubbleDefExtension::HasAnyTag(def, Tag::Bomb | Tag::Smoke));
    // An empty mask goes opposite ways: it shares no tag with anything, so HasAnyTag is false, but
    // nothing asked for is missing, so HasSameTag is true, even on an empty set.
    EXPECT_FALSE(BubbleDefExtension::HasAnyTag(def, Tag::None));
    EXPECT_TRUE(BubbleDefExtension::HasSameTag(def, Tag::Wing | Tag::Timbo));
    EXPECT_FALSE(BubbleDefExtension::HasSameTag(def, Tag::Wing | Tag::Bomb));
    EXPECT_TRUE(BubbleDefExtension::HasSameTag(def, Tag::None));
    EXPECT_TRUE(BubbleDefExtension::HasSameTag(Tag::None, Tag::None));

    // Wing is already there and must stay, so adding may not toggle bits. Likewise the removal
    // below names Smoke, which is absent and must not appear.
    BubbleDefExtension::AddTag(def, Tag::Bomb | Tag::Wing);
    EXPECT_EQ(def.tags, Tag::Wing | Tag::Timbo | Tag::Bomb);
    BubbleDefExtension::RemoveTag(def, Tag::Wing | Tag::Smoke);
    EXPECT_EQ(def.tags, Tag::Timbo | Tag::Bomb);

    EXPECT_FALSE(def.IsPenetrable());
    BubbleDefExtension::AddTag(def, Tag::Penetrable);
    EXPECT_TRUE(def.IsPenetrable());
}

TEST(BubbleDefExtension, ColourKindAndBlocked) {
    BubbleDef clone;
    clone.kindType = Kind::ColorClone;
    clone.tags = Tag::ColorClone;
    // The clone counts as a colour bubble with no colour assigned, while the bomb below counts
    // only once it has a colour.
    EXPECT_TRUE(BubbleDefExtension::IsColorKindBubble(clone));

    BubbleDef bomb;
    bomb.kindType = Kind::Bomb;
    bomb.tags = Tag::Bomb;
    EXPECT_FALSE(BubbleDefExtension::IsColorKindBubble(bomb));
    bomb.color = 3;
    EXPECT_TRUE(BubbleDefExtension::IsColorKindBubble(bomb));

    EXPECT_FALSE(BubbleDefExtension::IsBlocked(bomb));
    // The flag alone makes a bubble blocked; the bomb has no Blocker tag.
    bomb.blockerCloseState = true;
    EXPECT_TRUE(BubbleDefExtension::IsBlocked(bomb));
}

TEST(BubbleDef, CloneIsIndependent) {
    BubbleDef source;
    source.tags = Tag::Wing;
    source.color = 4;
    BubbleDef copy = source.Clone();
    EXPECT_EQ(copy, source);
    BubbleDefExtension::AddTag(copy, Tag::Timbo);
    EXPECT_EQ(source.tags, Tag::Wing);
}

// The names do not line up: the Bomb booster comes from the BigBomb kind, while the plain Bomb
// kind gives None. Kinds that are not boosters fall through to None as well.
TEST(BubbleGameInGameBooster, TypeFromBubbleDef) {
    using Booster = BubbleGameInGameBooster::Type;
    const std::pair<Kind, Booster> table[] = {
        {Kind::BigBomb, Booster::Bomb},     {Kind::Rainbow, Booster::Rainbow},
        {Kind::Lightning, Booster::Lighting}, {Kind::FireBall, Booster::Fireball},
        {Kind::Bomb, Booster::None},        {Kind::Color, Booster::None},
        {Kind::None, Booster::None},
    };
    for (const auto& [kind, booster] : table) {
        BubbleDef def;
        def.kindType = kind;
        EXPECT_EQ(BubbleGameInGameBooster::GetTypeFromBubbleDef(def), booster) << BubbleKind::ToString(kind);
    }
    EXPECT_EQ(static_cast<int>(Booster::Fireball), 4);
}

// A definition with every stored member away from its default.
BubbleDef FullDef() {
    BubbleDef def;
    def.pos = {-3, -12};
    def.tags = Tag::Wing | Tag::Cuttlefish;
    def.kindType = Kind::Modified;
    def.modifiedAddState = true;
    def.blockerCloseState = true;
    def.blackHoleCloseState = true;
    def.smokeCloseState = true;
    def.color = 9;
    def.extraPigment = 2;
    def.rotation = 5;
    // 255 is far above the last colour. Reading and writing keep it as it is; bringing it into
    // range is left to the builders.
    def.fragileColor = 255;
    return def;
}

TEST(BubbleDefJson, WritesStoredMembersInOrder) {
    // ordered_json keeps members in the order they were inserted, which the exact text below
    // relies on; plain json would sort them by name. The tag number is Wing plus Cuttlefish, 32 +
    // 1073741824 = 1073741856.
    const nlohmann::ordered_json json = FullDef();
    EXPECT_EQ(json.dump(),
              R"({"pos":{"x":-3,"y":-12},"tags":1073741856,"kindType":14,"modifiedAddState":true,)"
              R"("blockerCloseState":true,"blackHoleCloseState":true,"smokeCloseState":true,"color":9,)"
              R"("extraPigment":2,"rotation":5,"fragileColor":255})");
}

TEST(BubbleDefJson, EditorFilesWriteBubbleKind) {
    const nlohmann::ordered_json json = FullDef().ToJson(BubbleDef::kBubbleKindKey);
    EXPECT_FALSE(json.contains("kindType"));
    EXPECT_EQ(json.at("bubbleKind"), 14);
    EXPECT_EQ(json.begin().key(), "pos");
    // The kind keeps its place as the third member under the other name, after pos and tags.
    EXPECT_EQ(std::next(json.begin(), 2).key(), "bubbleKind");
}

// These three depend on the kind and are set by the builders, so a definition that has just been
// read needs a build before they can be relied on.
TEST(BubbleDefJson, DerivedMembersAreNotStored) {
    BubbleDef def = FullDef();
    def.patternType = BubblePattern::Type::Flat3;
    def.fragile = 2;
    def.gemType = BubbleGemType::Power;
    const nlohmann::ordered_json json = def;
    EXPECT_FALSE(json.contains("patternType"));
    EXPECT_FALSE(json.contains("fragile"));
    EXPECT_FALSE(json.contains("gemType"));
}

TEST(BubbleDefJson, RoundTripsThroughEitherKindKey) {
    for (std::string_view key : {BubbleDef::kKindTypeKey, BubbleDef::kBubbleKindKey}) {
        Engine::LogCapture log;
        const std::string text = FullDef().ToJson(key).dump();
        BubbleDef read;
        // The same text is read twice, by ReadJson from ordered_json and by get from plain json,
        // which sorts its members. Both must match, so reading may not depend on member order or
        // on the json type.
        EXPECT_TRUE(read.ReadJson(nlohmann::ordered_json::parse(text))) << key;
        EXPECT_EQ(read, FullDef()) << key;
        EXPECT_EQ(nlohmann::json::parse(text).get<BubbleDef>(), FullDef()) << key;
        // A good read must log nothing, under either key.
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(BubbleDefJson, KindTypeWinsOverBubbleKind) {
    BubbleDef def;
    // bubbleKind comes first in the text and still loses, so the choice is made by name and not by
    // position.
    EXPECT_TRUE(def.ReadJson(nlohmann::json::parse(R"({"bubbleKind":7,"kindType":11})")));
    EXPECT_EQ(def.kindType, Kind::Bomb);
}

TEST(BubbleDefJson, MissingMembersKeepTheirValues) {
    BubbleDef def = FullDef();
    // Reading works as an overlay, even inside pos: only y is given, so x stays at -3.
    EXPECT_TRUE(def.ReadJson(nlohmann::json::parse(R"({"pos":{"y":4},"color":3})")));
    BubbleDef expected = FullDef();
    expected.pos.y = 4;
    expected.color = 3;
    EXPECT_EQ(def, expected);

    EXPECT_EQ(nlohmann::json::parse("{}").get<BubbleDef>(), BubbleDef{});
}

// Each case holds one bad member and must do three things: return false, leave the definition
// equal to FullDef and log exactly one error that quotes the value. Nothing is converted to fit:
// 300 does not wrap to 44, 1.5 is not rounded, 1 does not pass for true and the name "Color" is
// not looked up. Several values sit just outside the limit, such as 256, 4294967296 (2^32) and
// 2147483648.
TEST(BubbleDefJson, BadMembersAreLoggedAndKeepTheirValues) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"color":300})", R"(Bubble definition member "color" is not a number from 0 to 255: 300)"},
        {R"({"rotation":-1})", R"(Bubble definition member "rotation" is not a number from 0 to 255: -1)"},
        {R"({"fragileColor":1.5})", R"(Bubble definition member "fragileColor" is not a number from 0 to 255: 1.5)"},
        {R"({"kindType":"Color"})", R"(Bubble definition member "kindType" is not a number from 0 to 255: "Color")"},
        {R"({"bubbleKind":256})", R"(Bubble definition member "bubbleKind" is not a number from 0 to 255: 256)"},
        {R"({"tags":-5})", R"(Bubble definition member "tags" is not a tag mask: -5)"},
        {R"({"tags":4294967296})", R"(Bubble definition member "tags" is not a tag mask: 4294967296)"},
        {R"({"smokeCloseState":1})", R"(Bubble definition member "smokeCloseState" is not true or false: 1)"},
        {R"({"pos":[1,2]})", R"(Bubble definition member "pos" is not an object with "x" and "y": [1,2])"},
        {R"({"pos":{"x":2147483648}})", R"(Bubble definition member "x" is not a 32-bit integer: 2147483648)"},
        {R"([1])", R"(Bubble definition is not an object: [1])"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // The definition starts full and not empty, so a bad member that was reset to its default
        // would be noticed.
        BubbleDef def = FullDef();
        EXPECT_FALSE(def.ReadJson(nlohmann::ordered_json::parse(c.json))) << c.json;
        EXPECT_EQ(def, FullDef()) << c.json;
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{c.error}) << c.json;
    }
}

// Reading checks only that a number fits its storage, not that it makes sense. Kind 255 has no
// enumerator, colour 255 is past the last one and the tag mask includes bit 31, which no tag uses,
// yet all are accepted.
TEST(BubbleDefJson, ExtremeValuesAreRead) {
    BubbleDef def;
    EXPECT_TRUE(def.ReadJson(nlohmann::json::parse(
        R"({"pos":{"x":-2147483648,"y":2147483647},"tags":4294967295,"kindType":255,"color":255})")));
    EXPECT_EQ(def.pos, (Engine::Vector2Int{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}));
    EXPECT_EQ(static_cast<uint32_t>(def.tags), 4294967295u);
    EXPECT_EQ(static_cast<int>(def.kindType), 255);
    EXPECT_EQ(def.color, 255);
}

TEST(BubbleDefJson, ArraysOfDefinitions) {
    // The second element is a default definition, so the array also covers writing and reading one
    // with nothing set.
    std::vector<BubbleDef> defs{FullDef(), BubbleDef{}};
    const nlohmann::ordered_json json = defs;
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json.get<std::vector<BubbleDef>>(), defs);
}

}  // namespace
}  // namespace Morvu::BubbleGameNS
