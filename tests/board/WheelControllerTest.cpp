// Wheels turn the ring of bubbles around them by one cell clockwise in half a second.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardManager.h"
#include "board/WheelController.h"
#include "ControllerFixture.h"
#include "engine/kernel/GameObject.h"
#include "board/BubbleView.h"
#include "view/WheelBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2Int;

class WheelControllerTest : public TestSupport::ControllerFixture {
protected:
    BubbleSystem::WheelController* wheels() const { return Controller<BubbleSystem::WheelController>(); }
    // The order of the list matters: a cell that an earlier wheel will fill is closed to the
    // wheels after it.
    void Turn(std::initializer_list<OnBoardBubble*> wheelBubbles) { wheels()->ChangeBubbleState(Pooled(wheelBubbles)); }
    /// "x,y:color" of every bubble on the board other than wheels, in board order.
    std::string Ring() const {
        // A bubble that turns is taken off the board and added again at its end, so the text shows
        // the order of landing as well as the cells. Bubbles that never moved come first.
        std::string text;
        for (const OnBoardBubble* bubble : board->m_bubbles) {
            if (bubble->def.kindType == BubbleKind::Type::Wheel) continue;
            if (!text.empty()) text += " ";
            text += std::to_string(bubble->pos().x) + "," + std::to_string(bubble->pos().y) + ":" +
                    std::to_string(bubble->def.color);
        }
        return text;
    }
    /// The bubble views shown under the board that stand for no bubble on the board.
    int StrayViews() const {
        // Children without a BubbleView and inactive ones are passed over. Bubbles in mid-turn are
        // off the board although their views are shown, so the count has a meaning only once the
        // wheels are at rest.
        int stray = 0;
        for (const auto& child : board->m_bubbleContainerTransform->children()) {
            auto* view = child->GetComponent<BubbleView>();
            if (view == nullptr || !child->activeSelf()) continue;
            if (view->m_onBoardBubble == nullptr || !view->m_onBoardBubble->isOnBoard()) ++stray;
        }
        return stray;
    }
    /// Another rule puts a colour-2 bubble into the cell.
    bool Intrude(Vector2Int cell) {
        // This works in the middle of a turn because the cells of the ring are empty then. The
        // result is false if the board refuses the cell.
        BubbleDef intruder;
        intruder.kindType = BubbleKind::Type::Color;
        intruder.color = 2;
        intruder.pos = cell;
        return manager->CreateOnBoardBubbleWithView(intruder) != nullptr;
    }
    // Pass a wheel that still has its view, as the result of the cast is used at once. Clockwise
    // angles are negative.
    static float BodyRotation(OnBoardBubble* wheel) {
        return dynamic_cast<WheelBubbleView*>(wheel->bubbleView)->m_bodyTransform->localRotationZ();
    }
};

// The ring around the wheel at (0, 2), east first and clockwise: (1,2) (0,1) (-1,1) (-1,2) (-1,3) (0,3).
constexpr const char* kFullRing = R"({"bubbles":[
    {"pos":{"x":0,"y":2},"kindType":29},
    {"pos":{"x":1,"y":2},"kindType":1,"color":1},
    {"pos":{"x":0,"y":1},"kindType":1,"color":2},
    {"pos":{"x":-1,"y":1},"kindType":1,"color":3},
    {"pos":{"x":-1,"y":2},"kindType":1,"color":4},
    {"pos":{"x":-1,"y":3},"kindType":1,"color":5},
    {"pos":{"x":0,"y":3},"kindType":1,"color":6}],"bubbleColors":[1,2,3,4,5,6]})";

TEST_F(WheelControllerTest, TheRingMovesOnByOneCellClockwiseInHalfASecond) {
    LoadLevelJson(kFullRing);
    OnBoardBubble* wheel = At(0, 2);
    OnBoardBubble* east = At(1, 2);
    // Start and goal are read before the turn, because the bubble's own position has become the
    // goal once it lands.
    const Engine::Vector3 from = east->boardPosition;
    const Engine::Vector3 to = board->OffsetPointToBoardPosition({0, 1});
    Turn({wheel});
    // The ring leaves the board the moment the turn starts, and its bubbles go on as moving views.
    // The hang count stays at one until they are set down again.
    EXPECT_TRUE(wheels()->IsRunning());
    EXPECT_EQ(bubbleSystem->m_blockTickHang, 1);
    EXPECT_FALSE(east->isOnBoard());
    EXPECT_EQ(Ring(), "");

    // Half a second is 30 frames, so 15 are half the turn: 30 of the 60 degrees between two of the
    // six neighbours. The views move in a straight line, which puts the east bubble at the
    // midpoint of its two cells.
    StepFrames(15);
    EXPECT_FLOAT_EQ(BodyRotation(wheel), -30.0f);
    const Engine::Vector3 halfway = east->bubbleView->transform().localPosition();
    EXPECT_NEAR(halfway.x, (from.x + to.x) / 2, 1e-4f);
    EXPECT_NEAR(halfway.y, (from.y + to.y) / 2, 1e-4f);

    // After 29 frames the turn still runs; the 30th ends it and puts the bubbles back on the
    // board.
    StepFrames(14);
    EXPECT_TRUE(wheels()->IsRunning());
    StepFrames(1);
    EXPECT_FALSE(wheels()->IsRunning());
    EXPECT_EQ(bubbleSystem->m_blockTickHang, 0);
    // The text starts with colour 1, the old east bubble, now at (0, 1), and follows the ring
    // clockwise to colour 6, which moved from (0, 3) to (1, 2).
    EXPECT_EQ(Ring(), "0,1:1 -1,1:2 -1,2:3 -1,3:4 0,3:5 1,2:6");
    // The body does not keep its 60 degrees: the angle is back at zero when the turn ends.
    EXPECT_FLOAT_EQ(BodyRotation(wheel), 0.0f);
    EXPECT_EQ(east->bubbleView->transform().localPosition(), to);
    EXPECT_EQ(east->boardPosition, to);
    // The roof row takes the bubbles that arrive on it and lets go of those that left it.
    EXPECT_TRUE(At(0, 3)->IsNailed());
    EXPECT_TRUE(At(-1, 3)->IsNailed());
    EXPECT_FALSE(At(1, 2)->IsNailed());
    EXPECT_EQ(StrayViews(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

// The bubble at (3, 2) is out of the wheel's reach and stays. With nothing to move, the wheel
// still runs for the full 30 frames, here 10 and then 20.
TEST_F(WheelControllerTest, AWheelWithoutNeighboursTurnsOnlyItsBody) {
    LoadLevelJson(R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":29},{"pos":{"x":3,"y":2},"kindType":1,"color":1}]})");
    Turn({At(0, 2)});
    StepFrames(10);
    EXPECT_LT(BodyRotation(At(0, 2)), 0.0f);
    StepFrames(20);
    EXPECT_FALSE(wheels()->IsRunning());
    EXPECT_FLOAT_EQ(BodyRotation(At(0, 2)), 0.0f);
    EXPECT_EQ(Ring(), "3,2:1");
}

struct StuckCase {
    const char* name;
    const char* level;
    // The expected Ring() text, which has to equal the loaded layout because a stuck wheel moves
    // nothing.
    std::string ring;
    // Cases that leave this out use the wheel at (0, 2).
    Vector2Int wheel{0, 2};
};

// GoogleTest finds this overload through the type's namespace and prints the case name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const StuckCase& stuck, std::ostream* os) { *os << stuck.name; }

// Adding the parameter interface to the wheel fixture gives TEST_P the same helpers as the plain
// tests.
class WheelStuckTest : public WheelControllerTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(WheelStuckTest, AWheelThatCannotTurnLeavesItsRingInPlace) {
    LoadLevelJson(GetParam().level);
    OnBoardBubble* wheel = At(GetParam().wheel.x, GetParam().wheel.y);
    // Stops a case whose wheel cell does not match its level, which would otherwise test nothing.
    ASSERT_EQ(wheel->def.kindType, BubbleKind::Type::Wheel);
    Turn({wheel});
    // The refusal is decided within the call: nothing starts to run and the hang count is not
    // raised.
    EXPECT_FALSE(wheels()->IsRunning());
    EXPECT_EQ(bubbleSystem->m_blockTickHang, 0);
    // 40 frames are longer than a whole turn, so a move that started late would show up too.
    StepFrames(40);
    EXPECT_EQ(Ring(), GetParam().ring);
    EXPECT_FLOAT_EQ(BodyRotation(wheel), 0.0f);
    EXPECT_EQ(StrayViews(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

// One blocked neighbour holds the whole ring, including bubbles whose next cell is free. Ring()
// leaves out wheels, so the case with two of them lists two bubbles. The multi-cell bubble stands
// at (2, 2), which is not itself a neighbour of the wheel. The function at the end turns the case
// names into test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Blocked, WheelStuckTest,
    ::testing::Values(
        StuckCase{"NextToATimbo", R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":29},
            {"pos":{"x":1,"y":2},"kindType":1,"color":1},{"pos":{"x":0,"y":1},"kindType":1,"color":2,"tags":65536},
            {"pos":{"x":0,"y":3},"kindType":1,"color":3}]})",
                  "1,2:1 0,1:2 0,3:3"},
        StuckCase{"NextToAMultiCellBubble", R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":29},
            {"pos":{"x":2,"y":2},"kindType":26},{"pos":{"x":0,"y":1},"kindType":1,"color":2},
            {"pos":{"x":0,"y":3},"kindType":1,"color":3}]})",
                  "2,2:0 0,1:2 0,3:3"},
        StuckCase{"NextToAnotherWheel", R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":29},
            {"pos":{"x":1,"y":2},"kindType":29},{"pos":{"x":0,"y":1},"kindType":1,"color":2},
            {"pos":{"x":0,"y":3},"kindType":1,"color":3}]})",
                  "0,1:2 0,3:3"},
        // The west neighbour of a wheel on the roof row would turn above the roof.
        StuckCase{"OnTheRoofRow", R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":29},
            {"pos":{"x":-1,"y":2},"kindType":1,"color":4},{"pos":{"x":0,"y":1},"kindType":1,"color":2}]})",
                  "-1,2:4 0,1:2"},
        // Turned on past the north-west, a bubble would leave the short row at the right edge.
        StuckCase{"AtTheRightEdge", R"({"bubbles":[{"pos":{"x":0,"y":2},"kindType":1,"color":1},
            {"pos":{"x":5,"y":2},"kindType":29},{"pos":{"x":4,"y":3},"kindType":1,"color":5},
            {"pos":{"x":4,"y":1},"kindType":1,"color":3},{"pos":{"x":0,"y":4},"kindType":1,"color":6}]})",
                  "0,2:1 4,3:5 4,1:3 0,4:6", {5, 2}}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

TEST_F(WheelControllerTest, ACellAnEarlierWheelFillsStopsALaterWheel) {
    // Both wheels would turn a bubble into (1, 2): the first one's from (0, 3), the second one's from (1, 1).
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":29},
        {"pos":{"x":2,"y":2},"kindType":29},
        {"pos":{"x":0,"y":3},"kindType":1,"color":1},
        {"pos":{"x":1,"y":1},"kindType":1,"color":2}]})");
    // Both wheels go in with one call, when (1, 2) is still empty on the board; the claim of the
    // first wheel is enough to stop the second.
    Turn({At(0, 2), At(2, 2)});
    StepFrames(31);
    EXPECT_FALSE(wheels()->IsRunning());
    // The colour-2 bubble comes first because it never left its cell. The empty log tells that the
    // second wheel was stopped beforehand, not refused on landing.
    EXPECT_EQ(Ring(), "1,1:2 1,2:1");
    EXPECT_EQ(StrayViews(), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WheelControllerTest, ARefusedCellSendsTheBubbleBackOrOffTheBoardWithItsView) {
    // North-west (-1,3) turns to north-east (0,3), north-east (0,3) to east (1,2); something takes (1,2) meanwhile.
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":29},
        {"pos":{"x":-1,"y":3},"kindType":1,"color":5},
        {"pos":{"x":0,"y":3},"kindType":1,"color":6},
        {"pos":{"x":3,"y":1},"kindType":1,"color":1}]})");
    // Kept because the bubble can no longer be found by its cell after the turn, while its mark
    // and view are still checked.
    OnBoardBubble* northEast = At(0, 3);
    Turn({At(0, 2)});
    StepFrames(10);
    // Ten frames in, the ring is in the air and (1, 2) is free, so the intruder gets it and the
    // bubble due there will be refused.
    ASSERT_TRUE(Intrude({1, 2}));
    StepFrames(21);
    EXPECT_FALSE(wheels()->IsRunning());
    // Its own cell went to the bubble from the north-west, so it leaves the board.
    EXPECT_EQ(Ring(), "3,1:1 1,2:2 0,3:5");
    EXPECT_TRUE(northEast->isMarkedTobeRemoved);
    EXPECT_EQ(northEast->bubbleView, nullptr);
    EXPECT_EQ(StrayViews(), 0);
    // The messages give the order of the attempts: the target cell, then the bubble's own cell,
    // and removal when both are taken. The bubble from (-1, 3) lands before it, being earlier in
    // the ring, and has filled (0, 3).
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"CreateBlock (1, 2) is Not empty", "CreateBlock (0, 3) is Not empty",
                                                        "Wheel: no cell for the bubble from (0, 3), removed"}));
}

TEST_F(WheelControllerTest, ARefusedCellWithItsOwnCellFreeSendsTheBubbleBack) {
    LoadLevelJson(R"({"bubbles":[
        {"pos":{"x":0,"y":2},"kindType":29},
        {"pos":{"x":1,"y":2},"kindType":1,"color":1},
        {"pos":{"x":3,"y":2},"kindType":1,"color":6}]})");
    OnBoardBubble* east = At(1, 2);
    const Engine::Vector3 home = east->boardPosition;
    // This wheel is on the roof row and may still turn, because its one neighbour moves down from
    // (1, 2) to (0, 1).
    Turn({At(0, 2)});
    StepFrames(10);
    ASSERT_TRUE(Intrude({0, 1}));
    StepFrames(21);
    // The bubble returns to (1, 2) after the intruder has entered the board, so it comes last. It
    // is the same object with its view back at the start, and the one message is for the refused
    // cell; going back adds none.
    EXPECT_EQ(Ring(), "3,2:6 0,1:2 1,2:1");
    EXPECT_EQ(At(1, 2), east);
    EXPECT_EQ(east->bubbleView->transform().localPosition(), home);
    EXPECT_EQ(StrayViews(), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"CreateBlock (0, 1) is Not empty"});
}

}  // namespace
