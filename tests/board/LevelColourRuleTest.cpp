// One level file, one board: the build at once and the stepwise build read a bubble's colours by the same
// rule, so a colour past the last one is the placeholder in both and is picked from the shot colours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/BoardManager.h"
#include "board/OnBoardBubble.h"
#include "support/ShotFixture.h"

namespace {
using namespace Morvu::BubbleGameNS;

Engine::Routine RunBuild(BoardManager& manager, const BubbleLevelDef& level, ShootBubbleQueue& queue, bool& done) {
    co_await manager.LoadLevelAsync(level, queue);
    done = true;
}

// Colour 10 and pigment 12 beside an ordinary bubble; the shot colours are 2 and 3.
constexpr const char* kLevel = R"({"bubbleColors": [2, 3], "bubbles": [
    {"pos": {"x": 0, "y": 0}, "kindType": 1, "color": 10, "extraPigment": 12},
    {"pos": {"x": 1, "y": 0}, "kindType": 1, "color": 2}]})";

class LevelColourRuleTest : public TestSupport::ShotFixture {
protected:
    void ExpectPickedColours() {
        const OnBoardBubble* bubble = At(0, 0);
        ASSERT_NE(bubble, nullptr);
        const std::set<int> shotColours = {2, 3};
        EXPECT_TRUE(shotColours.count(bubble->def.color)) << "colour " << int(bubble->def.color);
        EXPECT_TRUE(shotColours.count(bubble->def.extraPigment)) << "pigment " << int(bubble->def.extraPigment);
        EXPECT_NE(bubble->def.color, bubble->def.extraPigment);
        EXPECT_EQ(At(1, 0)->def.color, 2);
    }
};

TEST_F(LevelColourRuleTest, TheBuildAtOncePicksAColourPastTheLast) {
    LoadLevelJson(kLevel);
    ExpectPickedColours();
}

TEST_F(LevelColourRuleTest, TheStepwiseBuildPicksItToo) {
    auto level = ParseLevel(kLevel);
    ASSERT_NE(level, nullptr);
    SetupShotColors(*level, kDefaultSeed);
    bool done = false;
    bubbleSystem->StartRoutine(RunBuild(*manager, *level, *queue, done));
    for (int frames = 0; !done && frames < 600; ++frames) Step();
    ASSERT_TRUE(done);
    ExpectPickedColours();
    // The level keeps what it wrote.
    EXPECT_EQ(level->bubbles[0].color, 10);
}

}  // namespace
