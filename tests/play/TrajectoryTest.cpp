// Shot paths on a small board: the reflection points off both side walls, the end at a bubble or at the top
// wall, the thin probe that lets a shot pass a bubble it would only graze, the wall that comes before a
// bubble, the reflection limit and the pass limit with its "Infinite Loop".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/OnBoardBubble.h"
#include "play/FlightFixture.h"

namespace {
using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;

// Row 0 is the top row; the top wall's face lies a radius above it, so a shot touches it with its centre at
// height 0. The side walls' faces stand at x = +-5.45, so a shot touches them with its centre at x = +-4.95.
constexpr const char* kBoard = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[
    {"pos":{"x":-3,"y":0},"kindType":1,"color":1},
    {"pos":{"x":3,"y":0},"kindType":1,"color":2},
    {"pos":{"x":5,"y":0},"kindType":1,"color":1}]})";
constexpr float kContactX = 4.95f;

class TrajectoryTest : public TestSupport::FlightFixture {
protected:
    void SetUp() override {
        FlightFixture::SetUp();
        LoadFlightRound(kBoard);
        startY = ToLocal(Muzzle()).y;
    }
    /// The path from a board-local start, with its points brought back to board-local.
    std::vector<Vector2> Path(Vector2 start, Vector2 dir, int maxBounce = BubbleMovement::kMaxBounceCount) {
        BubblePathUtil::GetMovePath(*game, ToWorld(Vector3(start)), Vector3(dir), maxBounce, result);
        std::vector<Vector2> local;
        for (Vector2 p : result.path) local.push_back(ToLocal(Vector3(p)).xy());
        return local;
    }
    Vector2Int CellAt(Vector2 local) const { return board->BoardPositionToOffsetPoint(Vector3(local)); }

    BubblePathResult result;
    float startY = 0.0f;
};

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "point " << i;
    }
}

/// One shot: board-local start x (at the muzzle's height), direction, reflection limit; the reflection
/// points and the end contact (the shot's centre as it comes to rest), the bubble it rests against and how
/// the path ended.
struct PathCase {
    std::string name;
    float startX;
    Vector2 dir;
    int maxBounce;
    /// Reflection contacts and the final contact centre, as offsets from the start height for y.
    std::vector<Vector2> contacts;
    Vector2Int restingBubble;  // (99, 99): none
    bool topWall;
    bool sideWall;
};

class PathTable : public TrajectoryTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, ReflectsAndEndsWhereTheGeometrySays) {
    const PathCase& c = GetParam();
    const std::vector<Vector2> path = Path({c.startX, startY}, c.dir, c.maxBounce);
    std::vector<Vector2> expected{{c.startX, startY}};
    for (size_t i = 0; i < c.contacts.size(); ++i) {
        const Vector2 contact{c.contacts[i].x, startY + c.contacts[i].y};
        const bool last = i + 1 == c.contacts.size();
        // The path's last point lies a radius beyond the final contact, along the last direction.
        expected.push_back(last ? contact + result.dir * 0.5f : contact);
    }
    ExpectPoints(path, expected);
    const Vector2 endContact{c.contacts.back().x, startY + c.contacts.back().y};
    EXPECT_EQ(result.hitOffsetPosition, CellAt(endContact));
    EXPECT_EQ(result.isTopWall, c.topWall);
    EXPECT_EQ(result.isSideWall, c.sideWall);
    if (c.restingBubble.x == 99)
        EXPECT_EQ(result.bubble, nullptr);
    else
        EXPECT_EQ(result.bubble, At(c.restingBubble.x, c.restingBubble.y));
    EXPECT_EQ(result.bounceCount, static_cast<int>(c.contacts.size()) - (c.sideWall ? 0 : 1));
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

// From height -14.7: (0.6, 0.8) meets the right wall after 8.25 units, 6.6 up; the mirrored (-0.6, 0.8)
// meets the top 8.1 further up at x = 4.95 - 6.075.
INSTANTIATE_TEST_SUITE_P(
    Shots, PathTable,
    ::testing::Values(
        PathCase{"StraightUpIntoAnEmptyColumn", 0.0f, {0, 1}, 1000, {{0.0f, 14.7f}}, {99, 99}, true, false},
        PathCase{"OffTheRightWallToTheTop", 0.0f, {0.6f, 0.8f}, 1000, {{kContactX, 6.6f}, {-1.125f, 14.7f}}, {99, 99},
                 true, false},
        PathCase{"OffTheLeftWallToTheTop", 0.0f, {-0.6f, 0.8f}, 1000, {{-kContactX, 6.6f}, {1.125f, 14.7f}}, {99, 99},
                 true, false},
        PathCase{"OffBothWalls", 0.0f, {0.8f, 0.6f}, 1000,
                 {{kContactX, 3.7125f}, {-kContactX, 3.7125f + 7.425f}, {-kContactX + 4.75f, 14.7f}}, {99, 99}, true,
                 false},
        PathCase{"NoReflectionAllowed", 0.0f, {0.6f, 0.8f}, 0, {{kContactX, 6.6f}}, {99, 99}, false, true},
        PathCase{"TheSecondContactEndsALimitOfOne", 0.0f, {0.8f, 0.6f}, 1,
                 {{kContactX, 3.7125f}, {-kContactX, 3.7125f + 7.425f}}, {99, 99}, false, true},
        PathCase{"StraightOntoABubble", 3.0f, {0, 1}, 1000, {{3.0f, 13.7f}}, {3, 0}, false, false},
        PathCase{"TheThinProbeTouchesItsEdge", 3.55f, {0, 1}, 1000, {{3.55f, 14.7f - 0.835165f}}, {3, 0}, false, false},
        PathCase{"AGrazedBubbleIsPassed", 3.7f, {0, 1}, 1000, {{3.7f, 14.7f}}, {99, 99}, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrajectoryTest, AWallBeforeTheAimedBubbleReflectsTheShot) {
    // The thin probe's line passes half a unit from the edge bubble (5, 0), beyond the wall's face; the full
    // circle touches the wall long before it could touch that bubble.
    const Vector2 dir = Vector2{0.3f, 0.954f}.Normalized();
    const Vector2 normal{dir.y, -dir.x};
    const Vector2 nearest = board->OffsetPointToBoardPosition({5, 0}).xy() + normal * 0.5f;
    const Vector2 start = nearest - dir * ((nearest.y - startY) / dir.y);
    const std::vector<Vector2> path = Path(start, dir);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path[1].x, kContactX, 1e-3f);
    EXPECT_NEAR(path[1].y, start.y + (kContactX - start.x) / dir.x * dir.y, 1e-3f);
    EXPECT_GE(result.bounceCount, 1);
}

TEST_F(TrajectoryTest, TheResultRecordIsResetForEachComputation) {
    Path({3.0f, startY}, {0, 1});
    ASSERT_NE(result.bubble, nullptr);
    Path({0.0f, startY}, {0, 1});
    EXPECT_EQ(result.bubble, nullptr);
    EXPECT_TRUE(result.isTopWall);
    EXPECT_EQ(result.path.size(), 2u);
}

TEST_F(TrajectoryTest, AZeroDirectionEndsUnfinishedWithInfiniteLoop) {
    Path({0.0f, startY}, {0, 1});
    const Vector2Int before = result.hitOffsetPosition;
    const std::vector<Vector2> path = Path({0.0f, startY}, {0.000001f, 0.0f});
    ExpectPoints(path, {{0.0f, startY}});
    EXPECT_FALSE(result.IsFinished());
    EXPECT_EQ(result.hitOffsetPosition, before);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{"Infinite Loop"});
}

TEST_F(TrajectoryTest, APathOfMoreThanEighteenReflectionsStopsWithInfiniteLoop) {
    StretchSideWalls(400.0f);
    // (1, 0.05): each reflection climbs 0.495, so 19 passes never reach the top.
    const std::vector<Vector2> path = Path({0.0f, startY}, {1.0f, 0.05f});
    EXPECT_EQ(result.bounceCount, 19);
    EXPECT_EQ(path.size(), 20u);
    EXPECT_FALSE(result.IsFinished());
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{"Infinite Loop"});
}

}  // namespace
