/*
 * Runs bubble definitions through BubbleDefBuilder::Build and compares the result with
 * hand-written tables. Two tables take opposite inputs: EverythingSet shows what a kind strips,
 * caps or keeps, and Bare shows what it adds by itself. Later tests pin single rules on colour,
 * rotation, fragile colour and close states, then check that a second build changes nothing. The
 * last two cover kinds with no builder and values outside the enum, where Build must return false,
 * leave the definition as it was and log one message. Both inputs go through Built, which works on
 * a copy and reports a failed build.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "board/BubbleDefBuilder.h"
#include "engine/core/Log.h"

namespace Morvu::BubbleGameNS {
namespace {

using Tag = BubbleTagDef::Tag;
using Kind = BubbleKind::Type;
using Pattern = BubblePattern::Type;

// These are the enum values for which GetBuilder returns null. HasBuilder skips them in the random
// test, and the failure test walks the same list, so a kind that gains a builder has to leave this
// list and get a row in each table. The 33 kinds less these five give the 28 rows counted below.
constexpr Kind kKindsWithoutBuilder[] = {Kind::None, Kind::BallReward, Kind::Animal_1, Kind::Animal_3, Kind::Animal_7};

bool HasBuilder(Kind kind) {
    for (Kind without : kKindsWithoutBuilder)
        if (kind == without) return false;
    return true;
}

// Every member away from its default: all 31 tags, a colour past the last, every state set.
BubbleDef EverythingSet(Kind kind) {
    BubbleDef def;
    def.pos = {2, -3};
    // This sets bits 0 to 30, one for each tag, so what is left after a build is the kind's
    // allowed mask plus whatever the builder adds.
    def.tags = static_cast<Tag>(0x7FFFFFFFu);
    def.kindType = kind;
    def.patternType = Pattern::Seven;
    def.modifiedAddState = true;
    def.blockerCloseState = true;
    def.blackHoleCloseState = true;
    def.smokeCloseState = true;
    def.color = 12;
    def.extraPigment = 3;
    def.rotation = 5;
    def.fragileColor = 7;
    def.fragile = 9;
    def.gemType = BubbleGemType::Power;
    return def;
}

// The counterpart of EverythingSet: only the kind is given, so every tag or value in the built
// result comes from the builder.
BubbleDef Bare(Kind kind) {
    BubbleDef def;
    def.kindType = kind;
    return def;
}

// Takes the definition by value, so callers can build the same input again after changing one
// member. The check is an EXPECT because gtest's ASSERT macros need a function that returns void;
// after a failure the definition still comes back and the caller's own checks run on it.
BubbleDef Built(BubbleDef def) {
    EXPECT_TRUE(BubbleDefBuilder::Build(def)) << BubbleKind::ToString(def.kindType);
    return def;
}

TEST(BubbleDefBuilder, AllowedTagMasks) {
    // Each number is a sum of tag bits. Iron, for example, is 65568 = 65536 + 32, which is Timbo
    // and Wing. Slate allows no tag at all.
    const std::pair<Kind, uint32_t> table[] = {
        {Kind::Color, 1073945760},     {Kind::Empty, 197152},        {Kind::Wood, 200864},
        {Kind::Iron, 65568},           {Kind::Iron2, 65568},         {Kind::Iron3, 65568},
        {Kind::DirectionalLaser, 209056}, {Kind::Lightning, 233640}, {Kind::Bomb, 200737},
        {Kind::ColorClone, 217120},    {Kind::TintBomb, 462880},     {Kind::Modified, 720928},
        {Kind::BlackHole, 196706},     {Kind::Ice, 200736},          {Kind::LittleSpirit, 200992},
        {Kind::Spirit, 1249312},       {Kind::FireBall, 4227104},    {Kind::Rainbow, 32816},
        {Kind::BigBomb, 2129952},      {Kind::Switch, 25366560},     {Kind::Volcano, 33624096},
        {Kind::Smoke, 67178528},       {Kind::GemCollect, 134418592}, {Kind::Power, 134418592},
        {Kind::Slate, 0},              {Kind::Wheel, 135172},        {Kind::RandomBooster, 69664},
        {Kind::Chameleon, 200864},
    };
    EXPECT_EQ(std::size(table), 28u);
    for (const auto& [kind, mask] : table) {
        const auto* builder = BubbleDefBuilder::GetBuilder(kind);
        // This has to be an ASSERT, since the next check reads through the pointer.
        ASSERT_NE(builder, nullptr) << BubbleKind::ToString(kind);
        EXPECT_EQ(static_cast<uint32_t>(builder->allowTag()), mask) << BubbleKind::ToString(kind);
        // Asking again must give the same object, so builders are shared and not created for each
        // call.
        EXPECT_EQ(BubbleDefBuilder::GetBuilder(kind), builder);
    }
}

// One row of expected results. The rows are filled by position, so moving or inserting a field
// here shifts the meaning of every value after it in the table, often without a compile error.
struct Expected {
    Kind kind;
    uint32_t tags;
    uint8_t color;
    uint8_t rotation;
    uint8_t fragile;
    uint8_t fragileColor;
    uint8_t extraPigment;
    Pattern pattern;
    BubbleGemType gem;
    bool blocker;
    bool modifiedAdd;
    bool blackHoleClosed;
};

TEST(BubbleDefBuilder, EveryBuilderOnADefinitionWithEverythingSet) {
    using G = BubbleGemType;
    // The tags column mostly repeats the allowed mask. RandomBooster differs: its mask is 69664,
    // without its own tag, yet the result is 268505120 = 69664 + 268435456, so that tag is added
    // after the masking. The blocker column is true where the mask holds Blocker (131072), and
    // also for the three irons and the slate, which are closed without that tag.
    const Expected table[] = {
        {Kind::Color, 1073945760, 9, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Empty, 197152, 0, 0, 1, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Wood, 200864, 0, 0, 1, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Iron, 65568, 0, 0, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::DirectionalLaser, 209056, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Lightning, 233640, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Bomb, 200737, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::ColorClone, 217120, 0, 0, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::TintBomb, 462880, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Modified, 720928, 0, 5, 0, 0, 3, Pattern::One, G::None, true, true, false},
        {Kind::BlackHole, 196706, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, true},
        {Kind::Ice, 200736, 0, 5, 2, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::LittleSpirit, 200992, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Spirit, 1249312, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::FireBall, 4227104, 0, 5, 0, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::Rainbow, 32816, 0, 5, 0, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::BigBomb, 2129952, 0, 5, 0, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::Switch, 25366560, 0, 5, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Volcano, 33624096, 0, 5, 0, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::Smoke, 67178528, 0, 5, 1, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::GemCollect, 134418592, 9, 0, 0, 0, 0, Pattern::One, G::Default, true, false, false},
        {Kind::Slate, 0, 0, 2, 0, 0, 3, Pattern::Flat3, G::None, true, false, false},
        {Kind::Iron2, 65568, 0, 0, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Iron3, 65568, 0, 0, 0, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::Wheel, 135172, 0, 5, 1, 0, 3, Pattern::One, G::None, true, false, false},
        {Kind::RandomBooster, 268505120, 0, 5, 1, 0, 3, Pattern::One, G::None, false, false, false},
        {Kind::Chameleon, 200864, 0, 0, 1, 7, 3, Pattern::One, G::None, true, false, false},
        {Kind::Power, 134418592, 0, 0, 1, 0, 3, Pattern::One, G::Power, true, false, false},
    };
    EXPECT_EQ(std::size(table), 28u);
    for (const Expected& e : table) {
        const BubbleDef def = Built(EverythingSet(e.kind));
        // The trace names the kind in every failure below; without it a failed row of the loop
        // could not be told from the others.
        SCOPED_TRACE(BubbleKind::ToString(e.kind));
        EXPECT_EQ(static_cast<uint32_t>(def.tags), e.tags);
        EXPECT_EQ(def.kindType, e.kind);
        EXPECT_EQ(def.color, e.color);
        EXPECT_EQ(def.rotation, e.rotation);
        EXPECT_EQ(def.fragile, e.fragile);
        EXPECT_EQ(def.fragileColor, e.fragileColor);
        EXPECT_EQ(def.extraPigment, e.extraPigment);
        EXPECT_EQ(def.patternType, e.pattern);
        EXPECT_EQ(def.gemType, e.gem);
        EXPECT_EQ(def.blockerCloseState, e.blocker);
        EXPECT_EQ(def.modifiedAddState, e.modifiedAdd);
        EXPECT_EQ(def.blackHoleCloseState, e.blackHoleClosed);
        // The smoke state and the position are the same for every row, as no builder may touch
        // them, so they need no column.
        EXPECT_TRUE(def.smokeCloseState);
        // The extra parentheses keep the preprocessor from reading the comma inside the braces as
        // a separator between macro arguments.
        EXPECT_EQ(def.pos, (Engine::Vector2Int{2, -3}));
    }
}

// With no tags given, the tags column holds just what the builder adds: 4227072 for FireBall, for
// example, is Booster (32768) plus FireBall (4194304). Defaults appear here too: Color and
// GemCollect go from no colour to colour 1, the chameleon gets fragile colour 1, and the irons and
// the slate close themselves.
TEST(BubbleDefBuilder, EveryBuilderOnABareDefinition) {
    // Holds only the members a builder may fill in on an empty definition; the three state flags
    // that must stay off are checked the same way for every row or through the blocker column.
    struct Case {
        Kind kind;
        uint32_t tags;
        uint8_t color;
        uint8_t fragile;
        uint8_t fragileColor;
        bool blocker;
    };
    const Case table[] = {
        {Kind::Color, 0, 1, 0, 0, false},
        {Kind::Empty, 512, 0, 1, 0, false},
        {Kind::Wood, 0, 0, 1, 0, false},
        {Kind::Iron, 0, 0, 0, 0, true},
        {Kind::Iron2, 0, 0, 0, 0, true},
        {Kind::Iron3, 0, 0, 0, 0, true},
        {Kind::DirectionalLaser, 8192, 0, 0, 0, false},
        {Kind::Lightning, 8, 0, 0, 0, false},
        {Kind::Bomb, 1, 0, 0, 0, false},
        {Kind::ColorClone, 16384, 0, 0, 0, false},
        {Kind::TintBomb, 262144, 0, 0, 0, false},
        {Kind::Modified, 524288, 0, 0, 0, false},
        {Kind::BlackHole, 2, 0, 0, 0, false},
        {Kind::Ice, 0, 0, 2, 0, false},
        {Kind::LittleSpirit, 256, 0, 0, 0, false},
        {Kind::Spirit, 1048576, 0, 0, 0, false},
        {Kind::FireBall, 32768 + 4194304, 0, 0, 0, false},
        {Kind::Rainbow, 16 + 32768, 0, 0, 0, false},
        {Kind::BigBomb, 32768 + 2097152, 0, 0, 0, false},
        {Kind::Switch, 8388608 + 16777216, 0, 0, 0, false},
        {Kind::Volcano, 33554432, 0, 0, 0, false},
        {Kind::Smoke, 67108864, 0, 1, 0, false},
        {Kind::GemCollect, 134217728, 1, 0, 0, false},
        {Kind::Slate, 0, 0, 0, 0, true},
        {Kind::Wheel, 4, 0, 1, 0, false},
        {Kind::RandomBooster, 268435456, 0, 1, 0, false},
        {Kind::Chameleon, 0, 0, 1, 1, false},
        {Kind::Power, 134217728, 0, 1, 0, false},
    };
    for (const Case& c : table) {
        const BubbleDef def = Built(Bare(c.kind));
        SCOPED_TRACE(BubbleKind::ToString(c.kind));
        EXPECT_EQ(static_cast<uint32_t>(def.tags), c.tags);
        EXPECT_EQ(def.color, c.color);
        EXPECT_EQ(def.fragile, c.fragile);
        EXPECT_EQ(def.fragileColor, c.fragileColor);
        EXPECT_EQ(def.blockerCloseState, c.blocker);
        EXPECT_FALSE(def.modifiedAddState);
        EXPECT_FALSE(def.blackHoleCloseState);
    }
}

TEST(BubbleDefBuilder, ColourBubbleRules) {
    BubbleDef def = Bare(Kind::Color);
    def.color = 4;
    // Bomb is outside the colour bubble's mask and Wing is inside it, so one build shows a tag
    // removed and a tag kept.
    def.tags = Tag::Bomb | Tag::Wing;
    def.blockerCloseState = true;
    def = Built(def);
    EXPECT_EQ(def.color, 4);
    EXPECT_EQ(def.tags, Tag::Wing);
    // The closed flag was set, but no Blocker tag came with it, so the builder clears it. The
    // second half repeats this with the tag present and the flag survives.
    EXPECT_FALSE(def.blockerCloseState);

    def.tags = Tag::Blocker;
    def.blockerCloseState = true;
    EXPECT_TRUE(Built(def).blockerCloseState);
}

// A Flat3 slate has three distinct rotations, so 0 to 5 become 0, 1, 2, 0, 1, 2. The given tags
// are both dropped, Blocker included, yet the slate still ends up closed because its closed state
// does not depend on the tag.
TEST(BubbleDefBuilder, SlateTurnsItsRotationIntoAFlat3Rotation) {
    for (int rotation = 0; rotation < 6; ++rotation) {
        BubbleDef def = Bare(Kind::Slate);
        def.rotation = static_cast<uint8_t>(rotation);
        def.tags = Tag::Wing | Tag::Blocker;
        def = Built(def);
        EXPECT_EQ(def.rotation, rotation % 3);
        EXPECT_EQ(def.patternType, Pattern::Flat3);
        EXPECT_EQ(def.tags, Tag::None);
        EXPECT_TRUE(def.blockerCloseState);
    }
}

// Ice has a fixed fragile value of 2, whatever the input says, and drops its fragile colour
// although it is breakable.
TEST(BubbleDefBuilder, FragileColourRules) {
    BubbleDef ice = Bare(Kind::Ice);
    ice.fragile = 5;
    ice.fragileColor = 4;
    ice = Built(ice);
    EXPECT_EQ(ice.fragile, 2);
    EXPECT_EQ(ice.fragileColor, 0);

    // A type that stays unbreakable loses its fragile colour; the chameleon keeps a valid one.
    BubbleDef bomb = Bare(Kind::Bomb);
    bomb.fragileColor = 3;
    EXPECT_EQ(Built(bomb).fragileColor, 0);

    // The fragile colour is brought into 1 to 9 and never rejected: 0 rises to 1, while 10 and 255
    // both come down to 9.
    const std::pair<uint8_t, uint8_t> chameleonCases[] = {{0, 1}, {1, 1}, {6, 6}, {9, 9}, {10, 9}, {255, 9}};
    for (const auto& [given, expected] : chameleonCases) {
        BubbleDef chameleon = Bare(Kind::Chameleon);
        chameleon.fragileColor = given;
        // The value is converted to int because a uint8_t streams as a character.
        EXPECT_EQ(Built(chameleon).fragileColor, expected) << int(given);
    }
}

// The cap applies only to kinds that carry a colour. For those 0 becomes 1 and anything over 9
// becomes 9; a kind such as Bomb loses even a valid colour, so 5 becomes 0.
TEST(BubbleDefBuilder, ColourIsCappedAtTheLastColour) {
    const std::tuple<Kind, uint8_t, uint8_t> table[] = {
        {Kind::Color, 0, 1},       {Kind::Color, 1, 1},       {Kind::Color, 9, 9},
        {Kind::Color, 12, 9},      {Kind::Color, 255, 9},     {Kind::GemCollect, 0, 1},
        {Kind::GemCollect, 7, 7},  {Kind::GemCollect, 40, 9}, {Kind::Bomb, 5, 0},
    };
    for (const auto& [kind, given, expected] : table) {
        BubbleDef def = Bare(kind);
        def.color = given;
        EXPECT_EQ(Built(def).color, expected) << BubbleKind::ToString(kind) << " " << int(given);
    }
}

// The closed flag needs the AutoSwitchAbsorbState tag, just as the blocker flag needs Blocker.
// Absorb is not in the input of the second build, which shows that the builder adds it beside the
// tag that was given.
TEST(BubbleDefBuilder, BlackHoleStaysClosedOnlyWhenItSwitchesItself) {
    BubbleDef def = Bare(Kind::BlackHole);
    def.blackHoleCloseState = true;
    EXPECT_FALSE(Built(def).blackHoleCloseState);
    def.tags = Tag::AutoSwitchAbsorbState;
    def = Built(def);
    EXPECT_TRUE(def.blackHoleCloseState);
    EXPECT_EQ(def.tags, Tag::AutoSwitchAbsorbState | Tag::Absorb);
}

TEST(BubbleDefBuilder, ModifiedKeepsItsSupplyDirection) {
    BubbleDef def = Bare(Kind::Modified);
    def.modifiedAddState = true;
    EXPECT_TRUE(Built(def).modifiedAddState);
    // The definition still has modifiedAddState set, because the build above worked on a copy.
    // Only the kind changes between the two checks.
    def.kindType = Kind::Color;
    EXPECT_FALSE(Built(def).modifiedAddState);
}

TEST(BubbleDefBuilder, DirectionalLaserKeepsItsDirection) {
    BubbleDef def = Bare(Kind::DirectionalLaser);
    def.rotation = 4;
    EXPECT_EQ(Built(def).rotation, 4);
}

// A definition may pass through Build more than once, so building has to settle after the first
// pass. A rule that used its own output as new input, such as adding to fragile instead of setting
// it, would fail here.
TEST(BubbleDefBuilder, BuildingTwiceChangesNothing) {
    // The fixed seed gives the same inputs on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(1234);
    std::uniform_int_distribution<uint32_t> bits(0, 0x7FFFFFFFu);
    // Bytes are drawn as int and then narrowed, since the standard does not allow
    // uniform_int_distribution over an 8-bit type.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> coin(0, 1);
    // The loop includes LastIndex, which is itself a kind (Power, 32).
    for (int kind = 0; kind <= BubbleKind::LastIndex; ++kind) {
        if (!HasBuilder(static_cast<Kind>(kind))) continue;
        std::vector<BubbleDef> inputs{EverythingSet(static_cast<Kind>(kind)), Bare(static_cast<Kind>(kind))};
        for (int i = 0; i < 50; ++i) {
            BubbleDef def = Bare(static_cast<Kind>(kind));
            def.tags = static_cast<Tag>(bits(random));
            def.color = static_cast<uint8_t>(byte(random));
            def.extraPigment = static_cast<uint8_t>(byte(random));
            def.rotation = static_cast<uint8_t>(byte(random));
            def.fragileColor = static_cast<uint8_t>(byte(random));
            def.fragile = static_cast<uint8_t>(byte(random));
            def.modifiedAddState = coin(random);
            def.blockerCloseState = coin(random);
            def.blackHoleCloseState = coin(random);
            def.smokeCloseState = coin(random);
            inputs.push_back(def);
        }
        for (const BubbleDef& input : inputs) {
            const BubbleDef once = Built(input);
            EXPECT_EQ(Built(once), once) << BubbleKind::ToString(static_cast<Kind>(kind));
        }
    }
}

TEST(BubbleDefBuilder, KindsWithoutBuilderAreNotBuilt) {
    for (Kind kind : kKindsWithoutBuilder) {
        // A new capture for each kind lets the last check compare the whole list of messages. It
        // also spans the GetBuilder call, so the single expected message proves that GetBuilder
        // returns null without logging and only Build reports it.
        Engine::LogCapture log;
        EXPECT_EQ(BubbleDefBuilder::GetBuilder(kind), nullptr);
        BubbleDef def = EverythingSet(kind);
        EXPECT_FALSE(BubbleDefBuilder::Build(def));
        // A refused definition must come back untouched, so no builder step may run before the
        // lookup succeeds.
        EXPECT_EQ(def, EverythingSet(kind));
        EXPECT_EQ(log.Messages(Engine::LogLevel::Exception),
                  std::vector<std::string>{"No bubble builder for kind " + std::string(BubbleKind::ToString(kind))});
    }
}

// GetBuilder and Build treat a bad value differently: the first throws std::out_of_range, the
// second catches that case, returns false and logs the same text. 33 is the first value past the
// enum and 255 is the largest that a stored definition can hold.
TEST(BubbleDefBuilder, TypeOutOfRangeFails) {
    for (int value : {33, 100, 255}) {
        const auto kind = static_cast<Kind>(value);
        try {
            BubbleDefBuilder::GetBuilder(kind);
            ADD_FAILURE() << "no error for type " << value;
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Bubble kind " + std::to_string(value) + " is out of range (argument \"type\")");
        }
        // The capture starts after the throwing call, so it sees only what Build logs.
        Engine::LogCapture log;
        BubbleDef def = EverythingSet(kind);
        EXPECT_FALSE(BubbleDefBuilder::Build(def));
        EXPECT_EQ(def, EverythingSet(kind));
        EXPECT_EQ(log.Messages(Engine::LogLevel::Exception),
                  std::vector<std::string>{"Bubble kind " + std::to_string(value) + " is out of range (argument \"type\")"});
    }
}

}  // namespace
}  // namespace Morvu::BubbleGameNS
