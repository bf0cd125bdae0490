/*
 * Feeds level definitions to the validator and compares the reasons it returns, word for word.
 * Each test starts from one good level and changes a single thing, by a merge patch, an added
 * bubble or an erased member, so the expected reason can be traced to that change. A parameterised
 * table holds the faulty levels, and separate tests cover the nearby cases that must pass. The
 * messages are part of what is tested: rewording one in the validator means changing it here.
 */
#include <gtest/gtest.h>

#include "board/BubbleLevelValidator.h"
#include "engine/core/Log.h"

namespace {
using Morvu::BubbleGameNS::BubbleLevelValidator;
using Json = nlohmann::ordered_json;

/// A small valid level: two rows of two colours hanging from the roof, enough shots and rising scores.
Json GoodLevel() {
    // The bubbles have indices 0 to 3, so one added by WithBubble() is reported as bubble 4.
    // Messages about a taken cell rely on bubble 1 being at (0, 1) and bubble 3 at (1, 0).
    return Json::parse(R"({
      "isHard": false,
      "bubbles": [
        {"pos": {"x": -1, "y": 1}, "kindType": 1, "color": 1}, {"pos": {"x": 0, "y": 1}, "kindType": 1, "color": 1},
        {"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 2}, {"pos": {"x": 1, "y": 0}, "kindType": 1, "color": 2}
      ],
      "bugs": [],
      "ballCount": 10,
      "scores": [100, 200, 300],
      "shootQueue": [],
      "bubbleColors": [1, 2],
      "gemCount": 0
    })");
}

// The board is 11 cells wide in each check. Log echo is off only while the validator runs.
std::vector<std::string> Check(const Json& level, bool infiniteShots = false) {
    Engine::Log::SetEcho(false);
    auto reasons = BubbleLevelValidator::Validate(level, {11, infiniteShots});
    Engine::Log::SetEcho(true);
    return reasons;
}

// Replaces whole members: a patched "bubbles" or "scores" array takes the place of the old one.
// The cases for a missing member erase it instead.
Json With(const char* patch) {
    Json level = GoodLevel();
    level.merge_patch(Json::parse(patch));
    return level;
}

// Appends, so the existing bubbles keep their indices. A colour given here must be 1 or 2 to stay
// among the level's shot colours.
Json WithBubble(const char* bubble) {
    Json level = GoodLevel();
    level["bubbles"].push_back(Json::parse(bubble));
    return level;
}

TEST(BubbleLevelValidator, AGoodLevelHasNoFaults) { EXPECT_TRUE(Check(GoodLevel()).empty()); }

// The name becomes the suffix of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct Case {
    const char* name;
    Json level;
    std::string reason;
};

class BadLevelTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadLevelTest, NamesTheFault) {
    // One change can break several rules, so the expected reason need only be among those
    // returned; on failure the whole list is printed.
    auto reasons = Check(GetParam().level);
    ASSERT_FALSE(reasons.empty());
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), GetParam().reason), reasons.end())
        << "got: " << ::testing::PrintToString(reasons);
}

// Even rows end at x = 5 and odd rows at x = 4, so (5, 1) is outside while (5, 0) is a valid cell.
// Kind 26 also takes the cells beside its own: at (5, 2) it reaches (6, 2), off the board, and at
// (2, 0) it reaches (1, 0), held by bubble 3. Colour 9 is accepted in the shot list but does not
// suffice alone. Missing scores and shots read as none and 0, so they give the same reasons as
// empty ones.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLevelTest,
    ::testing::Values(
        Case{"UnknownKind", WithBubble(R"({"pos": {"x": 2, "y": 0}, "kindType": 40})"), "bubble 4 at (2, 0): unknown kind 40"},
        Case{"KindWithoutBuilder", WithBubble(R"({"pos": {"x": 2, "y": 0}, "kindType": 3})"),
             "bubble 4 at (2, 0): kind Animal_1 cannot be placed on the board"},
        Case{"NoneKind", WithBubble(R"({"pos": {"x": 2, "y": 0}})"), "bubble 4 at (2, 0): kind None cannot be placed on the board"},
        Case{"ShortRowEdge", WithBubble(R"({"pos": {"x": 5, "y": 1}, "kindType": 1, "color": 1})"),
             "bubble 4 at (5, 1): cell (5, 1) lies outside the 11-wide board"},
        Case{"LongRowEdge", WithBubble(R"({"pos": {"x": -6, "y": 0}, "kindType": 1, "color": 1})"),
             "bubble 4 at (-6, 0): cell (-6, 0) lies outside the 11-wide board"},
        Case{"SlateOverTheEdge", WithBubble(R"({"pos": {"x": 5, "y": 2}, "kindType": 26})"),
             "bubble 4 at (5, 2): cell (6, 2) lies outside the 11-wide board"},
        Case{"TwoInOneCell", WithBubble(R"({"pos": {"x": 0, "y": 1}, "kindType": 11})"),
             "bubble 4 at (0, 1): cell (0, 1) is already taken by bubble 1"},
        Case{"SlateOverABubble", WithBubble(R"({"pos": {"x": 2, "y": 0}, "kindType": 26})"),
             "bubble 4 at (2, 0): cell (1, 0) is already taken by bubble 3"},
        Case{"NoColours", With(R"({"bubbleColors": []})"), "the shot colour list \"bubbleColors\" is empty"},
        Case{"OnlyRandomColour", With(R"({"bubbleColors": [9]})"), "the shot colour list \"bubbleColors\" holds no colour from 1 to 8"},
        Case{"NotAColour", With(R"({"bubbleColors": [1, 2, 0]})"), "shot colour 0 is not a colour (1 to 9)"},
        Case{"BoardColourNeverShot", With(R"({"bubbleColors": [1]})"), "colour 2 on the board is not among the shot colours"},
        Case{"NoScores", With(R"({"scores": []})"), "the level needs 3 star scores, it has 0"},
        Case{"MissingScores", [] { Json l = GoodLevel(); l.erase("scores"); return l; }(), "the level needs 3 star scores, it has 0"},
        Case{"TwoScores", With(R"({"scores": [100, 200]})"), "the level needs 3 star scores, it has 2"},
        Case{"UnorderedScores", With(R"({"scores": [100, 300, 200]})"), "the star scores do not rise: 100, 300, 200"},
        Case{"EqualScores", With(R"({"scores": [100, 100, 200]})"), "the star scores do not rise: 100, 100, 200"},
        Case{"ZeroScore", With(R"({"scores": [0, 100, 200]})"), "star score 0 is not above 0"},
        Case{"NoShots", With(R"({"ballCount": 0})"), "the shot count 0 is below 1"},
        Case{"MissingShots", [] { Json l = GoodLevel(); l.erase("ballCount"); return l; }(), "the shot count 0 is below 1"},
        Case{"NegativeShots", With(R"({"ballCount": -4})"), "the shot count -4 is below 1"},
        Case{"WrongGemCount", With(R"({"gemCount": 2})"), "\"gemCount\" is 2 but the level has 0 gem bubbles"},
        Case{"NoBubbles", With(R"({"bubbles": []})"), "the level has no bubbles"},
        Case{"NothingToClear", With(R"({"bubbles": [{"pos": {"x": 0, "y": 0}, "kindType": 8}]})"),
             "the level has no colour, gem or power bubble to clear"},
        Case{"BugOffTheBoard", With(R"({"bugs": [{"x": 7, "y": 0, "z": 0}]})"), "bug 0 at (7, 0): lies outside the 11-wide board"},
        Case{"BugOnNothing", With(R"({"bugs": [{"x": 3, "y": 3, "z": 1}]})"), "bug 0 at (3, 3): sits on no bubble"},
        Case{"WrongMemberKind", With(R"({"ballCount": "ten"})"),
             "Level definition member \"ballCount\" is not a 32-bit integer: \"ten\""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Endless shots lower the smallest allowed count from 1 to 0 and do not switch the check off: -1
// is still a fault.
TEST(BubbleLevelValidator, ZeroShotsAreAllowedOnlyWithEndlessShots) {
    Json level = With(R"({"ballCount": 0})");
    EXPECT_TRUE(Check(level, true).empty());
    EXPECT_FALSE(Check(With(R"({"ballCount": -1})"), true).empty());
}

TEST(BubbleLevelValidator, GemLevelsCountTheirGems) {
    Json level = WithBubble(R"({"pos": {"x": 1, "y": 1}, "kindType": 25, "color": 2})");
    // The count must equal the number of gem bubbles, so adding the gem without this line would be
    // a fault too. Its colour 2 is already a shot colour.
    level["gemCount"] = 1;
    EXPECT_TRUE(Check(level).empty());
}

TEST(BubbleLevelValidator, ABubbleOnTheRightEdgeOfALongRowIsInside) {
    EXPECT_TRUE(Check(WithBubble(R"({"pos": {"x": 5, "y": 0}, "kindType": 1, "color": 2})")).empty());
    // Row -1 is odd, so x = 4 is its last cell. The parity has to hold below row 0 too.
    EXPECT_TRUE(Check(WithBubble(R"({"pos": {"x": 4, "y": -1}, "kindType": 1, "color": 2})")).empty());
}

}  // namespace
