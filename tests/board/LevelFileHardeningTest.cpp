// Level files and the packer's manifest against hostile input: colours as the file writes them, members of
// the wrong type, deep nesting and huge values. Each case is the smallest file that showed the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleLevelDef.h"
#include "board/BubbleLevelPacker.h"
#include "board/BubbleLevelValidator.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "support/TempFolder.h"

namespace {
using namespace Morvu::BubbleGameNS;
using Json = nlohmann::ordered_json;
using TestSupport::TempFolder;

/// One row of two colours and one more bubble, as the case gives it.
Json LevelWith(const std::string& bubble) {
    // The two bubbles and the other members pass validation by themselves, so a refusal comes from
    // the bubble under test. It is appended last, which is why the expected reasons speak of
    // bubble 2.
    Json level = Json::parse(R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1},
                                             {"pos": {"x": 1, "y": 0}, "kindType": 1, "color": 2}],
                                 "ballCount": 5, "scores": [10, 20, 30], "bubbleColors": [1, 2]})");
    level["bubbles"].push_back(Json::parse(bubble));
    return level;
}

// The echo is off only while the validator runs, as refusals are expected here. An empty result
// means the level is accepted.
std::vector<std::string> Check(const Json& level) {
    Engine::Log::SetEcho(false);
    auto reasons = BubbleLevelValidator::Validate(level, {});
    Engine::Log::SetEcho(true);
    return reasons;
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. The reason is compared as a whole, so any change to the validator's wording has to
// be repeated here.
struct ColourCase {
    const char* name;
    std::string bubble;
    std::string reason;
};

class ColourAsWrittenTest : public ::testing::TestWithParam<ColourCase> {};

// The builder merges colour 0 into 1 and anything above 9 into 9; the validator looked after it, so these
// passed, and a refusal could name a colour the file does not hold.
TEST_P(ColourAsWrittenTest, IsRefusedNamingTheColourTheFileHolds) {
    const auto reasons = Check(LevelWith(GetParam().bubble));
    // The reason may stand anywhere in the list, because one bad bubble can lead to further
    // refusals.
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), GetParam().reason), reasons.end())
        << ::testing::PrintToString(reasons);
    // Colour 1 is what a written 0 turns into once merged, so a reason that complains of it would
    // show that the check ran on merged values.
    for (const std::string& reason : reasons) EXPECT_EQ(reason.find("colour 1 on the board"), std::string::npos) << reason;
}

// A missing colour reads as 0 and is refused in the same words. The last two cases show that the
// extra pigment and the fragile colour are checked separately and named as such.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourAsWrittenTest,
    ::testing::Values(
        ColourCase{"Zero", R"({"pos": {"x": 2, "y": 0}, "kindType": 1, "color": 0})", "bubble 2 at (2, 0): colour 0 is not a colour (1 to 9)"},
        ColourCase{"Missing", R"({"pos": {"x": 2, "y": 0}, "kindType": 1})", "bubble 2 at (2, 0): colour 0 is not a colour (1 to 9)"},
        ColourCase{"Ten", R"({"pos": {"x": 2, "y": 0}, "kindType": 1, "color": 10})", "bubble 2 at (2, 0): colour 10 is not a colour (1 to 9)"},
        ColourCase{"GemColour", R"({"pos": {"x": 2, "y": 0}, "kindType": 25, "color": 200})",
                   "bubble 2 at (2, 0): colour 200 is not a colour (1 to 9)"},
        ColourCase{"ExtraPigment", R"({"pos": {"x": 2, "y": 0}, "kindType": 1, "color": 1, "extraPigment": 12})",
                   "bubble 2 at (2, 0): extra pigment 12 is not a colour (1 to 9)"},
        ColourCase{"ChameleonFragileColour", R"({"pos": {"x": 2, "y": 0}, "kindType": 31, "fragileColor": 0})",
                   "bubble 2 at (2, 0): fragile colour 0 is not a colour (1 to 9)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileHardening, ColoursAKindDoesNotUseAreNotChecked) {
    // A wood bubble has no colour; whatever the file writes there is dropped by the builder.
    EXPECT_TRUE(Check(LevelWith(R"({"pos": {"x": 2, "y": 0}, "kindType": 7, "color": 0})")).empty());
    // Nine is the highest colour allowed, so the bound itself must pass.
    EXPECT_TRUE(Check(LevelWith(R"({"pos": {"x": 2, "y": 0}, "kindType": 1, "color": 9})")).empty());
}

// Gives each test a source folder with one valid level for each of two groups and a separate
// output folder. Since the levels are sound, the problems reported come from the manifest the test
// writes. The tests on single files use the same source folder.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Paths::EnsureDirectory(m_source.File("main"));
        TempFolder::WriteText(m_source.File("main/level_001.json"),
                              R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1}],
                                  "ballCount": 5, "scores": [10, 20, 30], "bubbleColors": [1]})");
        Engine::Paths::EnsureDirectory(m_source.File("rescue"));
        // This level has no balls, but a time limit and endless ammunition instead, as the rescue
        // group's levels are made.
        TempFolder::WriteText(m_source.File("rescue/level_001.json"),
                              R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 1}], "ballCount": 0,
                                  "scores": [10, 20, 30], "bubbleColors": [1], "timeInSeconds": 60, "infinityAmmo": true})");
    }
    void TearDown() override { Engine::Log::SetEcho(true); }
    /// The two groups and the given trigger list.
    static std::string WithTriggers(const std::string& triggers) {
        // The triggers go in as raw JSON text, so a test can pass a malformed or huge list
        // unchanged.
        return R"({"groups": [{"name": "Main", "folder": "main"}, {"name": "Rescue", "folder": "rescue", "rescueMode": true}],
                   "rescueTriggers": )" + triggers + "}";
    }
    // For manifests that must be refused: it also expects the packer to fail and to leave no
    // bundle behind. A test for a manifest that packs can't use it.
    std::vector<BubbleLevelPacker::Problem> Pack(const std::string& manifest) {
        TempFolder::WriteText(m_source.File("archive.json"), manifest);
        std::vector<BubbleLevelPacker::Problem> problems;
        EXPECT_FALSE(BubbleLevelPacker::Pack(m_source.path(), m_out.File("levels.bundle"), "2024-05-01", problems));
        EXPECT_FALSE(TempFolder::Exists(m_out.File("levels.bundle")));
        return problems;
    }
    TempFolder m_source;
    TempFolder m_out;
};

TEST_F(LevelToolTest, AManifestMemberOfTheWrongTypeIsNamedWithItsFile) {
    // The reason quotes the offending value as compact JSON, so texts keep their quotation marks.
    // The last trigger has both members, but 3000000000 is above 2147483647, the most a 32-bit int
    // holds, and is refused like a missing one.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"groups": [{"name": 5, "folder": "main"}]})", "group 0: \"name\" is not a text: 5"},
        {R"({"groups": [{"name": "Main", "folder": ["main"]}]})", "group 0: \"folder\" is not a text: [\"main\"]"},
        {R"({"groups": [{"name": "Main", "folder": "main", "rescueMode": "yes"}]})",
         "group 0: \"rescueMode\" is not true or false: \"yes\""},
        {R"({"groups": ["Main"]})", "group 0 is not an object: \"Main\""},
        {WithTriggers(R"([{"afterLevel": 3000000000, "levelIndex": 0}])"),
         "a rescue trigger needs \"afterLevel\" and \"levelIndex\": {\"afterLevel\":3000000000,\"levelIndex\":0}"},
    };
    for (const auto& [manifest, reason] : cases) {
        SCOPED_TRACE(manifest);
        const auto problems = Pack(manifest);
        // An assertion, because problems[0] is read next. Only the first problem is compared;
        // others may follow from the same mistake.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, m_source.File("archive.json"));
        EXPECT_EQ(problems[0].reason, reason);
    }
}

TEST_F(LevelToolTest, AHugeTriggerIsQuotedAsAShortExcerpt) {
    // The levelIndex comes first and the quote keeps the order of the file, so the long array is
    // what gets cut.
    std::string huge = R"([{"levelIndex": 0, "afterLevel": [)";
    for (int i = 0; i < 100000; ++i) huge += (i ? ",1" : "1");
    huge += "]}]";
    const auto problems = Pack(WithTriggers(huge));
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // reason begins with the text.
    EXPECT_EQ(problems[0].reason.rfind("a rescue trigger needs \"afterLevel\" and \"levelIndex\": {\"levelIndex\":0,\"afterLevel\":[1,1,", 0), 0u)
        << problems[0].reason;
    // The fixed wording before the excerpt takes 54 characters, which leaves six to spare.
    EXPECT_LE(problems[0].reason.size(), 60 + Engine::JsonRead::kExcerptLength);
}

TEST_F(LevelToolTest, DeepLevelFilesAndManifestsAreUnreadableNotACrash) {
    // A parser that calls itself for each bracket would run out of stack on this. The depth limit
    // has to stop it during parsing, and does so with the same words for a level file and for a
    // manifest.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    TempFolder::WriteText(m_source.File("deep.json"), deep);
    EXPECT_EQ(BubbleLevelPacker::ValidateFile(m_source.File("deep.json")),
              std::vector<std::string>{"not valid JSON: nested deeper than 64 levels"});
    const auto problems = Pack(R"({"groups": )" + deep + "}");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, "not valid JSON: nested deeper than 64 levels");
}

TEST_F(LevelToolTest, ADeepBubbleEntryIsQuotedShort) {
    // Sixty levels parse, and the refusal quotes only the start of the entry.
    std::string bubble = std::string(60, '[') + std::string(60, ']');
    // The bubble list and the level object add two levels to the sixty, which makes 62 and stays
    // below the limit of 64. So the file parses, and it is the validator that refuses the entry.
    TempFolder::WriteText(m_source.File("bubble.json"), R"({"bubbles": [)" + bubble + R"(], "ballCount": 5,
                                                          "scores": [10, 20, 30], "bubbleColors": [1]})");
    const auto reasons = BubbleLevelPacker::ValidateFile(m_source.File("bubble.json"));
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(reasons[0], "Bubble definition is not an object: [[[[[...]]]]]");
}

TEST_F(LevelToolTest, NumbersBeyondSixtyFourBitsAreNotReadAsSmallOnes) {
    // 18446744073709551615 used to pass as -1 through a signed 64-bit read.
    BubbleLevelDef level;
    Engine::LogCapture log;
    // The number is 2^64 - 1, which the JSON library still holds exactly as an unsigned integer;
    // so parsing succeeds and ReadJson has to refuse it. The ball count keeps its 0 and the bad
    // score isn't appended.
    EXPECT_FALSE(level.ReadJson(Json::parse(R"({"ballCount": 18446744073709551615, "scores": [18446744073709551615]})")));
    EXPECT_EQ(level.ballCount, 0);
    EXPECT_TRUE(level.scores.empty());
}

}  // namespace
