// The shot's flight on a small board: the frames it takes at 40 units a second, its end at the centre of the
// target cell, the penetrable sweep, the booster's stop above the screen, lightning, the fireball's straight
// path, and the shots whose path finds no end: every flight ends and hands the shot on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BubbleTagDef.h"
#include "board/OnBoardBubble.h"
#include "board/ShootBubbleQueue.h"
#include "play/FlightFixture.h"

namespace {
using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;

constexpr const char* kBoard = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":-3,"y":0},"kindType":1,"color":1},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2},
    {"pos":{"x":5,"y":0},"kindType":1,"color":1}]})";

/// A frame's move at 40 units a second and 60 frames a second.
constexpr float kFrameMove = 40.0f / 60.0f;

/// Frames after the shot's own frame that a flight over these segments takes: each segment starts with a
/// fresh budget in the frame the last one ended.
int ExpectedFrames(std::initializer_list<float> segments) {
    int moves = 0;
    for (float length : segments) moves += static_cast<int>(std::ceil(length / kFrameMove - 1e-4f));
    return moves - static_cast<int>(segments.size());
}

class FlightTest : public TestSupport::FlightFixture {
protected:
    void SetUp() override {
        FlightFixture::SetUp();
        LoadFlightRound(kBoard);
        muzzleY = ToLocal(Muzzle()).y;
    }
    Vector3 From(float x) const { return ToWorld({x, muzzleY, 0.0f}); }
    PlayerBubbleInfo* Shot() const { return bubbleSystem->m_context.playerBubble.get(); }
    Vector3 CellCentre(Vector2Int cell) const { return board->OffsetPointToWorldPosition(cell); }

    float muzzleY = 0.0f;
};

struct FlightCase {
    std::string name;
    float startX;
    Vector2 dir;
    Vector2Int cell;
    int frames;
};

class FlightTable : public FlightTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTable, FliesThePathAndEndsAtTheCentreOfTheTargetCell) {
    const FlightCase& c = GetParam();
    BubbleView* view = FireFrom(Def(BubbleKind::Type::Color, 1), From(c.startX), c.dir);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(movement->IsRunning());
    EXPECT_TRUE(game->IsBusy());
    EXPECT_EQ(FramesUntilLanded(), c.frames);
    ASSERT_NE(Shot(), nullptr);
    EXPECT_EQ(Shot()->gridPoint, c.cell);
    const Vector3 centre = CellCentre(c.cell);
    EXPECT_NEAR(view->transform().position().x, centre.x, 0.04f);
    EXPECT_NEAR(view->transform().position().y, centre.y, 0.04f);
    EXPECT_FALSE(bubbleSystem->m_context.isPlayerBubbleMoving);
    ASSERT_TRUE(RunRound());
    EXPECT_NE(At(c.cell.x, c.cell.y), nullptr);
    EXPECT_FALSE(game->IsBusy());
}

// Up from 14.7 below row 0; the right wall is met 8.25 units along (0.6, 0.8), and the last segment runs from
// the last reflection to the centre of the target cell.
INSTANTIATE_TEST_SUITE_P(
    Shots, FlightTable,
    ::testing::Values(FlightCase{"StraightUpToTheTop", 0.0f, {0, 1}, {0, 0}, ExpectedFrames({14.7f})},
                      FlightCase{"OffTheRightWall", 0.0f, {0.6f, 0.8f}, {-1, 0},
                                 ExpectedFrames({8.25f, std::hypot(5.95f, 8.1f)})},
                      FlightCase{"OffTheLeftWall", 0.0f, {-0.6f, 0.8f}, {1, 0},
                                 ExpectedFrames({8.25f, std::hypot(5.95f, 8.1f)})},
                      FlightCase{"PastAGrazedBubble", 3.7f, {0, 1}, {4, 0}, ExpectedFrames({std::hypot(0.3f, 14.7f)})}),
    [](const auto& info) { return info.param.name; });

TEST_F(FlightTest, AShotOntoABubbleRestsInTheFreeCellItTouchesFrom) {
    BubbleView* view = FireFrom(Def(BubbleKind::Type::Color, 1), From(3.0f), {0, 1});
    FramesUntilLanded();
    const Vector2Int cell = board->BoardPositionToOffsetPoint({3.0f, -1.0f, 0.0f});
    EXPECT_EQ(Shot()->gridPoint, cell);
    EXPECT_EQ(Shot()->hitOnBoardBubble, At(3, 0));
    EXPECT_NEAR(view->transform().position().y, CellCentre(cell).y, 0.04f);
}

TEST_F(FlightTest, ALightningShotEndsInTheCellOfTheBubbleItHitsAndDoesNotAttach) {
    BubbleView* view = FireFrom(Built(BubbleKind::Type::Lightning), From(3.0f), {0, 1});
    FramesUntilLanded();
    EXPECT_EQ(Shot()->gridPoint, (Vector2Int{3, 0}));
    EXPECT_TRUE(Shot()->cannotAttachToBoard);
    EXPECT_NEAR(view->transform().position().y, CellCentre({3, 0}).y, 1e-3f);
    EXPECT_TRUE(RunRound());
}

TEST_F(FlightTest, TheFlightSweepsThePenetrableBubblesItPasses) {
    ForgetTraces();
    manager->ResetBoard();
    LoadFlightRound(R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
        {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
        {"pos":{"x":0,"y":0},"kindType":6},
        {"pos":{"x":1,"y":0},"kindType":1,"color":2}]})");
    ASSERT_NE(At(0, 0), nullptr);
    FireFrom(Def(BubbleKind::Type::Color, 2), From(0.0f), {0, 1});
    FramesUntilLanded();
    EXPECT_EQ(Shot()->gridPoint, (Vector2Int{0, 0}));
    ASSERT_NE(Trace(0, 0), nullptr);
    EXPECT_GE(Trace(0, 0)->poppedFrame, 0);
    ASSERT_TRUE(RunRound());
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->def.kindType, BubbleKind::Type::Color);
}

TEST_F(FlightTest, ABoosterBoundForTheTopAboveTheScreenStopsAtTheScreensTopEdge) {
    // A column down the left edge makes the board 25 rows tall, so its top lies above the screen.
    std::string bubbles;
    for (int y = 0; y > -25; --y)
        bubbles += std::string(bubbles.empty() ? "" : ",") + R"({"pos":{"x":-5,"y":)" + std::to_string(y) +
                   R"(},"kindType":1,"color":1})";
    ForgetTraces();
    manager->ResetBoard();
    LoadFlightRound(R"({"bubbleColors":[1],"ballCount":20,"bubbles":[)" + bubbles + "]}");
    ASSERT_GT(ToWorld({0.0f, TopWallY(), 0.0f}).y, stage->m_worldBounds.max().y);
    const Vector3 muzzle = Muzzle();
    BubbleView* view = FireFrom(Built(BubbleKind::Type::BigBomb), muzzle, {0, 1});
    FramesUntilLanded();
    const Vector3 at = view->transform().position();
    EXPECT_GT(at.y, stage->m_worldBounds.max().y);
    EXPECT_LT(at.y, stage->m_worldBounds.max().y + kFrameMove);
    EXPECT_EQ(Shot()->gridPoint, board->WorldPositionToOffsetPoint(at));
    EXPECT_EQ(Shot()->hitOnBoardBubble, nullptr);
}

TEST_F(FlightTest, TheFireballFliesStraightReportsWhatItOverlapsAndEndsARadiusShortOfTheTop) {
    BubbleView* view = FireFrom(Built(BubbleKind::Type::FireBall), From(3.0f), {0, 1});
    ASSERT_TRUE(movement->IsRunning());
    const int frames = StepUntil([&] { return !bubbleSystem->m_context.isPlayerBubbleMoving; });
    const float top = std::min(stage->m_boardWorldBounds.max().y + 0.5f, board->GetBoardTopWorldPosition().y);
    // 50 units a second from the muzzle to a radius below the top.
    const float distance = top - 0.5f - Muzzle().y;
    EXPECT_EQ(frames, static_cast<int>(std::ceil(distance / (50.0f / 60.0f))) - 1);
    EXPECT_NEAR(view->transform().position().y, top - 0.5f, 1e-3f);
    EXPECT_NEAR(view->transform().position().x, 3.0f, 1e-4f);
    const auto& met = bubbleSystem->m_context.ignoreBubbleList;
    EXPECT_NE(std::find(met.begin(), met.end(), Vector2Int{3, 0}), met.end());
    // Its view goes back to the pool a frame after it reported its end.
    EXPECT_TRUE(movement->IsRunning());
    Step();
    EXPECT_FALSE(movement->IsRunning());
    EXPECT_TRUE(RunRound());
}

TEST_F(FlightTest, TheFireballAimedSidewaysEndsARadiusShortOfTheBoardsSide) {
    const Vector3 start = From(0.0f);
    const Vector3 end = movement->GetFireBallTargetPosition(ToLocal(start), {1.0f, 0.0f});
    EXPECT_NEAR(end.x, stage->m_boardWorldBounds.max().x - 0.5f, 1e-4f);
    EXPECT_NEAR(end.y, ToLocal(start).y, 1e-4f);
}

// Shots whose path finds no end.

TEST_F(FlightTest, AZeroDirectionGoesBackToTheTurretAndTheRoundStillEnds) {
    const int shotsBefore = queue->GetPlayerBubbleCount();
    FireFrom(Def(BubbleKind::Type::Color, 2), From(0.0f), {0, 0});
    EXPECT_FALSE(movement->IsRunning());
    EXPECT_FALSE(bubbleSystem->m_context.isPlayerBubbleMoving);
    EXPECT_EQ(queue->GetPlayerBubbleCount(), shotsBefore + 1);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{"Infinite Loop"});
    ASSERT_TRUE(RunRound());
    EXPECT_FALSE(game->IsBusy());
    EXPECT_EQ(board->m_bubbles.Count(), 3);
}

TEST_F(FlightTest, AShallowPathOfTwentySegmentsEndsAtTheFreeCellOfItsLastPoint) {
    StretchSideWalls(400.0f);
    BubbleView* view = FireFrom(Def(BubbleKind::Type::Color, 2), From(0.0f), {1.0f, 0.05f});
    ASSERT_TRUE(movement->IsRunning());
    const BubblePathResult& path = movement->m_pathResult;
    ASSERT_EQ(path.path.size(), 20u);
    const Vector2Int last = board->WorldPositionToOffsetPoint(Vector3(path.path.back()));
    EXPECT_GT(FramesUntilLanded(2000), 0);
    EXPECT_EQ(Shot()->gridPoint, last);
    EXPECT_NEAR(view->transform().position().x, CellCentre(last).x, 1e-3f);
    EXPECT_FALSE(bubbleSystem->m_context.isPlayerBubbleMoving);
    ASSERT_TRUE(RunRound());
    EXPECT_FALSE(game->IsBusy());
}

TEST_F(FlightTest, AGrazingShotAlongTheWallStillEnds) {
    // Nearly straight up, a hair off the wall's face: it slides up the wall to the top.
    BubbleView* view = FireFrom(Def(BubbleKind::Type::Color, 2), From(4.9f), {0.001f, 1.0f});
    EXPECT_GT(FramesUntilLanded(), 0);
    EXPECT_FALSE(bubbleSystem->m_context.isPlayerBubbleMoving);
    EXPECT_NE(view, nullptr);
    ASSERT_TRUE(RunRound());
    EXPECT_FALSE(game->IsBusy());
}

}  // namespace
