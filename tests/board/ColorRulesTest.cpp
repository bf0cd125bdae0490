// The colour rules of a round: long matches, two-layer bubbles, the rainbow, the tint bomb, colour clones,
// fragile bubbles, webs and clouds. Frames count from the frame in which the shot was fired.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleDefExtension.h"
#include "board/BubbleSpirit.h"
#include "board/BubbleSystem.h"
#include "board/OnBoardBubble.h"
#include "play/BoosterManager.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Tag = BubbleTagDef::Tag;
using Type = BubbleKind::Type;

// Plays whole shots on small boards and checks what is left, when each bubble popped, the score
// and the combo. A test loads a board, fires a bubble to a given cell and runs the round to its
// end before it reads the results; a second shot continues on the board the first one left.
// BoardText lists the bubbles as x,y:kind:colour from the top row down, and popped bubbles are
// still reachable through their trace. A bubble at (x, -1) touches (x, 0) and (x + 1, 0), which
// decides who is a neighbour of the shot.
class ColorRulesTest : public TestSupport::ShotFixture {
protected:
    /// The frames, counted from the shot, at which the bubbles of a row popped, left to right.
    std::vector<int> PopFrames(int row, int fromX, int toX) const {
        std::vector<int> frames;
        for (int x = fromX; x <= toX; ++x) frames.push_back(SinceShot(Trace(x, row)->poppedFrame));
        return frames;
    }
    // An empty cell answers false just like a bubble without the tag, so a true answer also proves
    // that the bubble is still there.
    bool HasTag(int x, int y, Tag tag) const {
        const OnBoardBubble* bubble = At(x, y);
        return bubble != nullptr && BubbleDefExtension::HasAnyTag(bubble->def, tag);
    }
};

TEST_F(ColorRulesTest, ALongMatchSpeedsUpUntilItPopsOneRingAFrame) {
    std::string bubbles;
    // Cells -5 to 4 are filled and 5 stays free for the shot, so the match can only spread
    // leftwards, one bubble to a ring.
    for (int x = -5; x <= 4; ++x)
        bubbles += std::string(bubbles.empty() ? "" : ",") + R"({"pos":{"x":)" + std::to_string(x) +
                   R"(,"y":0},"kindType":1,"color":4})";
    LoadRound(R"({"bubbles":[)" + bubbles + "]}");
    Shoot(Def(Type::Color, 4), {5, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "");
    // The rings are queued 0.06 s apart, then a third of a frame less each time (4, 4, 3, 3, 3, 2, 2, 2 frames),
    // then one a frame: on frames 8, 12, 15, 18, 21, 23, 25, 27, 28, 29. The round pops them on the next frame,
    // except on frame 18, where a hang check took the round into the end of the frame.
    EXPECT_EQ(SinceShot(Trace(5, 0)->poppedFrame), 4);
    EXPECT_EQ(PopFrames(0, -5, 4), (std::vector<int>{30, 29, 28, 26, 24, 22, 18, 16, 13, 9}));
    // Ten bubbles of the row and the shot itself at 10 points each; the speed-up does not change
    // what a pop is worth.
    EXPECT_EQ(Score(), 110);
}

TEST_F(ColorRulesTest, ATwoLayerBubbleInAMatchLosesTheLayerThatMatchedAndStays) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1,"extraPigment":2},
        {"pos":{"x":0,"y":0},"kindType":1,"color":2,"extraPigment":1},
        {"pos":{"x":3,"y":0},"kindType":1,"color":3}]})");
    // The shot, (0, 0) by its pigment and (-1, 0) by its outer colour make a group of three in
    // colour 1. Without counting both layers there would be no match at all.
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // (0, 0) matched through its pigment and keeps its colour; (-1, 0) loses its outer colour to the pigment.
    EXPECT_EQ(BoardText(), "-1,0:Color:2 0,0:Color:2 3,0:Color:3");
    EXPECT_EQ(At(-1, 0)->def.extraPigment, 0);
    EXPECT_EQ(At(0, 0)->def.extraPigment, 0);
    // Only the shot popped. Losing a layer scores nothing, and both bubbles end as plain colour 2.
    EXPECT_EQ(Score(), 10);
}

TEST_F(ColorRulesTest, TheRainbowPopsItselfFirstThenEveryColourGroupAroundItRingByRing) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-2,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":2,"extraPigment":1},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":2,"y":0},"kindType":1,"color":3},
        {"pos":{"x":-3,"y":0},"kindType":1,"color":2,"extraPigment":1},
        {"pos":{"x":5,"y":0},"kindType":1,"color":4}]})");
    Shoot(Def(Type::Rainbow), {0, -1});
    ASSERT_TRUE(RunRound());
    // The rainbow at (0, -1) touches (0, 0) and (1, 0). (0, 0) is entered once, through colour 1. (-3, 0), three
    // steps away through colour 1, loses its colour-1 layer; (2, 0) is not connected to the rainbow in colour 3.
    EXPECT_EQ(BoardText(), "-3,0:Color:2 2,0:Color:3 5,0:Color:4");
    // The rings follow the distance from the rainbow: itself on frame 2, the two bubbles it
    // touches on 8, then one step further along colour 1 on 13 and 18.
    EXPECT_EQ(SinceShot(Trace(0, -1)->poppedFrame), 2);
    EXPECT_EQ(SinceShot(Trace(0, 0)->poppedFrame), 8);
    EXPECT_EQ(SinceShot(Trace(1, 0)->poppedFrame), 8);
    EXPECT_EQ(SinceShot(Trace(-1, 0)->poppedFrame), 13);
    EXPECT_EQ(SinceShot(Trace(-2, 0)->poppedFrame), 18);
    // The five are the rainbow, (0, 0), (1, 0), (-1, 0) and (-2, 0); the layer taken from (-3, 0)
    // is not paid.
    EXPECT_EQ(Score(), 5 * 10);
    // The booster shot counts once when its flight ends and the rainbow once when it completes.
    EXPECT_EQ(bubbleSystem->m_context.positiveBoardModifierCount, 2);
    // Two modifiers in one round still raise the combo by a single step.
    EXPECT_EQ(Combo(), 1);
    EXPECT_TRUE(boosters->m_comboRewardCalls.empty());
}

TEST_F(ColorRulesTest, TheTintBombRecoloursTheFreeColouredBubblesWithinTwoCellsIntoOneVisibleColour) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":13},
        {"pos":{"x":-2,"y":0},"kindType":1,"color":1,"extraPigment":3},
        {"pos":{"x":-1,"y":0},"kindType":1,"color":2},
        {"pos":{"x":2,"y":0},"kindType":1,"color":2,"tags":131072,"blockerCloseState":true},
        {"pos":{"x":1,"y":0},"kindType":1,"color":1,"tags":128},
        {"pos":{"x":3,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":-2},"kindType":1,"color":4}]})");
    // The shot only has to touch the bomb. It is a free coloured bubble within range itself, so it
    // is recoloured with the others and stays on the board.
    Shoot(Def(Type::Color, 4), {0, -1});
    ASSERT_TRUE(RunRound());
    ASSERT_EQ(At(0, 0), nullptr);
    // The test does not fix which colour is chosen: it reads one recoloured bubble and holds the
    // other four to the same value.
    const uint8_t tint = At(-1, 0)->def.color;
    EXPECT_TRUE(tint >= 1 && tint <= 4);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-2, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, -2}}) {
        ASSERT_NE(At(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(At(x, y)->def.color, tint) << x << "," << y;
        EXPECT_EQ(At(x, y)->def.extraPigment, 0) << x << "," << y;
    }
    // Tag 128 is the cloud: the bubble under it was recoloured and uncovered in the same round.
    EXPECT_FALSE(HasTag(1, 0, Tag::Clouded));
    EXPECT_EQ(At(2, 0)->def.color, 2) << "a closed blocker keeps its colour";
    EXPECT_EQ(At(3, 0)->def.color, 1) << "three cells away";
    EXPECT_EQ(Score(), 10) << "the tint bomb pops nothing but itself";
    EXPECT_EQ(Combo(), 1);
}

TEST_F(ColorRulesTest, AColourCloneTakesTheColourOfAMatchedNeighbour) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":3},
        {"pos":{"x":0,"y":0},"kindType":1,"color":3},
        {"pos":{"x":-2,"y":0},"kindType":12},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    Shoot(Def(Type::Color, 3), {1, 0});
    ASSERT_TRUE(RunRound());
    // The three colour-3 bubbles pop, while the clone turns into an ordinary colour-3 bubble next
    // to them. It must not join the match that coloured it, or the cell would be empty and the
    // score 40.
    EXPECT_EQ(BoardText(), "-2,0:Color:3 4,0:Color:1");
    EXPECT_TRUE(At(-2, 0)->IsNailed());
    EXPECT_EQ(Score(), 30) << "the clone scores nothing";
}

TEST_F(ColorRulesTest, AColourCloneStruckByAnAttackDisappears) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-2,"y":0},"kindType":12},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    Shoot(Def(Type::Color, 2), {3, 0});
    // The strike is delivered by a direct call after the shot is fired and before the round is run
    // to its end. The result tells whether something was hit: true for the clone, false for the
    // empty cell (-4, 0).
    EXPECT_TRUE(bubbleSystem->OnSpiritReachTarget({-2, 0}, BubbleSpirit::SpiritType::Rocket));
    EXPECT_FALSE(bubbleSystem->OnSpiritReachTarget({-4, 0}, BubbleSpirit::SpiritType::Rocket));
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "3,0:Color:2 4,0:Color:1");
    EXPECT_EQ(Score(), 0);
}

TEST_F(ColorRulesTest, AFragileBubbleCountsDownAndConsumesTheColouredShotThatTouchesIt) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":16},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    // The level gives no count, so 2 is what this kind starts with; the two shots below take it to
    // 1 and then to 0.
    ASSERT_EQ(At(0, 0)->def.fragile, 2);
    Shoot(Def(Type::Color, 2), {0, -1});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "0,0:Ice:0 4,0:Color:1") << "the shot is consumed, the ice does not break";
    EXPECT_EQ(At(0, 0)->def.fragile, 1);
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(Score(), 0);

    Shoot(Def(Type::Color, 2), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "4,0:Color:1");
    // These are the first points of the test: the final touch pays for one bubble although the
    // shot disappears as well.
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(Combo(), 1) << "breaking by the shot's touch is a positive event";
}

TEST_F(ColorRulesTest, AFragileBubbleOfAnotherFragileColourIgnoresTheShot) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":31,"fragileColor":2},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    Shoot(Def(Type::Color, 3), {0, -1});
    ASSERT_TRUE(RunRound());
    // The fragile colour is 2 and the shot is 3, so the shot is not used up as it is by ice but
    // stays where it landed. Chameleon is a bubble kind of its own here, unlike a Color bubble
    // with tag 2048.
    EXPECT_EQ(BoardText(), "0,0:Chameleon:0 4,0:Color:1 0,-1:Color:3");
    EXPECT_EQ(At(0, 0)->def.fragile, 1);
}

TEST_F(ColorRulesTest, ABrokenRandomBoosterLeavesABoosterBubbleInItsPlace) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":0,"y":0},"kindType":30},
        {"pos":{"x":4,"y":0},"kindType":1,"color":1}]})");
    Shoot(Def(Type::Color, 2), {1, 0});
    ASSERT_TRUE(RunRound());
    const OnBoardBubble* booster = At(0, 0);
    ASSERT_NE(booster, nullptr);
    // Which booster appears is not fixed, so one of these five kinds is accepted.
    const std::vector<Type> boosterTypes = {Type::Bomb, Type::Lightning, Type::DirectionalLaser, Type::LittleSpirit,
                                            Type::Spirit};
    EXPECT_NE(std::find(boosterTypes.begin(), boosterTypes.end(), booster->def.kindType), boosterTypes.end());
    // The new bubble has to be a full member of the board, held in place and with a view, and not
    // just a changed def.
    EXPECT_TRUE(booster->IsNailed());
    EXPECT_NE(booster->bubbleView, nullptr);
    EXPECT_EQ(Score(), 10);
}

TEST_F(ColorRulesTest, AWebHoldsAgainstTheShotsTouchAndComesOffUnderAMatch) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1,"tags":4096},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-3,"y":0},"kindType":1,"color":2,"tags":4096},
        {"pos":{"x":4,"y":0},"kindType":1,"color":3}]})");
    // With (-3, 0) this makes only two of colour 2, too few for a match, so the shot tests the
    // touch alone.
    Shoot(Def(Type::Color, 2), {-4, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(HasTag(-3, 0, Tag::SpiderWeb)) << "the shot's touch leaves the web";

    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(BoardText(), "-4,0:Color:2 -3,0:Color:2 -1,0:Color:1 4,0:Color:3");
    EXPECT_FALSE(HasTag(-1, 0, Tag::SpiderWeb)) << "the match takes the web off instead of popping the bubble";
    // The webbed bubble counts towards the three needed for the match, but only the shot and (0,
    // 0) pop: 2 * 10.
    EXPECT_EQ(Score(), 20);
}

TEST_F(ColorRulesTest, APopClearsTheCloudOfANeighbourThatIsNotUnderAWeb) {
    LoadRound(R"({"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":1,"color":1},
        {"pos":{"x":-2,"y":0},"kindType":1,"color":2,"tags":128},
        {"pos":{"x":-2,"y":-1},"kindType":1,"color":2,"tags":4224},
        {"pos":{"x":4,"y":0},"kindType":1,"color":3}]})");
    Shoot(Def(Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // Both clouded bubbles touch the popped (-1, 0). The one at (-2, -1) has tags 4224 = 4096 +
    // 128, a web over its cloud, and the web keeps both in place.
    EXPECT_FALSE(HasTag(-2, 0, Tag::Clouded));
    EXPECT_TRUE(HasTag(-2, -1, Tag::Clouded));
    EXPECT_TRUE(HasTag(-2, -1, Tag::SpiderWeb));
}

}  // namespace
