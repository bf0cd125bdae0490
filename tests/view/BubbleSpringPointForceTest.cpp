// The wobble pushes around a point: which springs they reach and with what force.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/BubbleSpring.h"
#include "board/OnBoardBubble.h"
#include "support/BoardFixture.h"
#include "view/BubbleSpringPointForce.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Vector2;
using Engine::Vector3;
using Json = nlohmann::ordered_json;

/// A row of colour bubbles on row 0, from x -3 to x 3, cells one unit apart.
std::string Row() {
    // Cells run from -3 to 3, so a loop value x later maps to index x + 3 in a table of expected
    // forces. The colour 1 used here is one of the two listed in bubbleColors.
    Json bubbles = Json::array();
    for (int x = -3; x <= 3; ++x) bubbles.push_back({{"pos", {{"x", x}, {"y", 0}}}, {"kindType", 1}, {"color", 1}});
    return Json{{"bubbles", bubbles}, {"bubbleColors", {1, 2}}}.dump();
}

class BubbleSpringPointForceTest : public TestSupport::BoardFixture {
protected:
    // The component gets its game before the level loads and before a frame runs. One frame then
    // passes with the board at rest, so the springs a test reads start asleep and without force.
    void SetUp() override {
        BoardFixture::SetUp();
        force = Engine::GameObject::Create("SpringForce")->AddComponent<BubbleSpringPointForce>();
        force->m_bubbleGame = game;
        LoadLevelJson(Row());
        PlaceBoardAtRest();
        StepFrames(1);
    }

    /// The world position of a point `offset` board units from the centre of cell (x, 0).
    Vector3 WorldAt(int x, Vector2 offset = {}) const {
        // The offset is added in board space before the transform, so 0.5 means half a cell
        // whatever place or scale the board has in the world.
        const Vector3 local = At(x, 0)->boardPosition + Vector3{offset.x, offset.y, 0.0f};
        return board->m_boardTransform->TransformPoint(local);
    }
    Vector2 Force(int x) const { return At(x, 0)->bubbleSpring->m_force; }
    bool Awake(int x) const { return !At(x, 0)->bubbleSpring->m_isSleep; }

    BubbleSpringPointForce* force = nullptr;
};

// The point lies on cell -2, so cell -1 is at distance 1 and gets 250 × (1 − 1/5) = 200. Cell 3 is
// at distance 5, right on the radius, and gets 0. The direction has length 2 but the forces are
// not doubled: just its heading counts.
TEST_F(BubbleSpringPointForceTest, ADirectionalPushFallsOffWithDistanceAndSparesWhatLiesBehind) {
    force->AddDirectionalForce(WorldAt(-2), {2.0f, 0.0f});
    EXPECT_FALSE(Awake(-1)) << "the push waits a frame";
    StepFrames(1);
    // 250 × (1 − d / 5) straight ahead; the bubble under the point and the one behind it get nothing.
    const float expected[] = {0.0f, 0.0f, 200.0f, 150.0f, 100.0f, 50.0f, 0.0f};
    for (int x = -3; x <= 3; ++x) {
        EXPECT_NEAR(Force(x).x, expected[x + 3], 1e-3f) << "cell " << x;
        EXPECT_NEAR(Force(x).y, 0.0f, 1e-4f) << "cell " << x;
        EXPECT_EQ(Awake(x), expected[x + 3] > 0.0f) << "cell " << x;
    }
}

// A circle push has the given strength as its base and a radius of 6. The bubble under the point
// has no outward direction, so it stays asleep.
TEST_F(BubbleSpringPointForceTest, ACirclePushGoesOutwardAndTreatsNearDistancesAsOne) {
    force->AddCircleForce(WorldAt(0), 200.0f);
    StepFrames(1);
    EXPECT_FALSE(Awake(0));
    EXPECT_NEAR(Force(-1).x, -200.0f * (1.0f - 1.0f / 6.0f), 1e-3f);
    EXPECT_NEAR(Force(-2).x, -200.0f * (1.0f - 2.0f / 6.0f), 1e-3f);
    EXPECT_NEAR(Force(-3).x, -200.0f * (1.0f - 3.0f / 6.0f), 1e-3f);
    EXPECT_NEAR(Force(3).x, 200.0f * (1.0f - 3.0f / 6.0f), 1e-3f);
    // Half a cell from both 2 and 3: each gets the fall-off of distance 1; the pushes add up on 1.
    force->AddCircleForce(WorldAt(2, {0.5f, 0.0f}), 240.0f);
    // The first push is still held in m_force, so the two add up with their signs. Cell 3 gets 100
    // + 200 = 300, cell 2 gets 133.3 − 200 = −66.7, and cell 1 gets 166.7 − 180 = −13.3, which
    // turns it back towards the first point.
    StepFrames(1);
    EXPECT_NEAR(Force(3).x, 200.0f * 0.5f + 240.0f * (1.0f - 1.0f / 6.0f), 1e-3f);
    EXPECT_NEAR(Force(2).x, 200.0f * (1.0f - 2.0f / 6.0f) - 240.0f * (1.0f - 1.0f / 6.0f), 1e-3f);
    EXPECT_NEAR(Force(1).x, 200.0f * (1.0f - 1.0f / 6.0f) - 240.0f * (1.0f - 1.5f / 6.0f), 1e-3f);
}

TEST_F(BubbleSpringPointForceTest, AnAbsorbPullDrawsInwardAndSkipsWhatSitsOnThePoint) {
    // Cell -3 is 0.05 from the point and is still skipped, so the skip has a small tolerance
    // rather than a test for exactly zero. Cell 1 is 3.95 away and gets 200 / 3.95, about 50.6, to
    // the left.
    force->AddAbsortForce(WorldAt(-3, {0.05f, 0.0f}));
    StepFrames(1);
    EXPECT_FALSE(Awake(-3));
    EXPECT_NEAR(Force(-2).x, -200.0f, 1e-3f) << "distance 0.95 counts as 1";
    EXPECT_NEAR(Force(1).x, -200.0f / 3.95f, 1e-3f);
}

TEST_F(BubbleSpringPointForceTest, AnAbsorbPullAtDistanceFourIsFiftyTowardThePoint) {
    force->AddAbsortForce(WorldAt(-3));
    StepFrames(1);
    EXPECT_NEAR(Force(1).x, -50.0f, 1e-3f);
    EXPECT_NEAR(Force(1).y, 0.0f, 1e-4f);
}

// The first step has no pull back, since position and velocity are both zero: 2 / 1.002 = 1.996.
// In the second the pull is −4.790 and the damping −21.865, which take 0.533 off the velocity
// before the division.
TEST(BubbleSpringStep, AForceThenThePullBackMatchTheStepWorkedOutByHand) {
    BubbleSpring spring;
    spring.AddForce({100.0f, 0.0f});
    // v = (0 + 100 × 0.02) / 1.002; x = v × 0.02.
    spring.Tick(0.02f);
    EXPECT_NEAR(spring.m_velocity.x, 1.9960080f, 1e-5f);
    EXPECT_NEAR(spring.m_position.x, 0.0399202f, 1e-6f);
    EXPECT_EQ(spring.m_force, (Vector2{0, 0}));
    // v = (v + (−x × 120 − v × 10.954452) × 0.02) / 1.002, the force used up.
    spring.Tick(0.02f);
    EXPECT_NEAR(spring.m_velocity.x, 1.4599762f, 1e-5f);
    EXPECT_NEAR(spring.m_position.x, 0.0691197f, 1e-6f);
}

TEST(BubbleSpringStep, TheSleepCountRestartsWheneverTheSpringMovesAgain) {
    BubbleSpring spring;
    // A force of zero still wakes the spring. Twenty steps of 0.02 then count 0.4 seconds of
    // stillness, short of the half second that sends it to sleep.
    spring.AddForce({0.0f, 0.0f});
    for (int i = 0; i < 20; ++i) spring.Tick(0.02f);
    EXPECT_NEAR(spring.m_sleepTime, 0.4f, 1e-5f);
    spring.AddForce({5.0f, 0.0f});
    spring.Tick(0.02f);
    EXPECT_EQ(spring.m_sleepTime, 0.0f);
    EXPECT_GT(spring.m_position.x, 0.0f);
    int steps = 0;
    // The bound of 1000 steps ends the loop if the spring does not settle, and the check below
    // then fails instead of hanging.
    while (!spring.m_isSleep && steps < 1000) {
        spring.Tick(0.02f);
        ++steps;
    }
    EXPECT_TRUE(spring.m_isSleep);
    // A sleeping spring does not step.
    const Vector2 rest = spring.m_position;
    // Setting the velocity directly does not wake the spring as AddForce does, so the position
    // must stay the same.
    spring.m_velocity = {3.0f, 0.0f};
    spring.Tick(0.02f);
    EXPECT_EQ(spring.m_position, rest);
}

TEST(BubbleSpringPointForceMagnitude, FallOffsAndTheirEdges) {
    struct Case {
        float distance;
        float push;
        float pull;
    };
    // Push: base 250, radius 5. Pull: base 200.
    const Case cases[] = {{0.5f, 200.0f, 200.0f}, {1.0f, 200.0f, 200.0f}, {2.5f, 125.0f, 80.0f},
                          {4.0f, 50.0f, 50.0f},   {5.0f, 0.0f, 40.0f},    {7.0f, 0.0f, 200.0f / 7.0f}};
    // Distances under 1 count as 1, so 0.5 and 1 share a row of values. At 7 the push formula
    // would give 250 × (1 − 7/5) = −100 and is held at 0. The pull has no radius and goes on as
    // 200 / 7.
    for (const Case& c : cases) {
        EXPECT_NEAR(BubbleSpringPointForce::PushMagnitude(250.0f, c.distance, 5.0f), c.push, 1e-4f) << c.distance;
        EXPECT_NEAR(BubbleSpringPointForce::PullMagnitude(200.0f, c.distance), c.pull, 1e-4f) << c.distance;
    }
}

TEST_F(BubbleSpringPointForceTest, AForceOfLengthOneOrLessIsDroppedAndWakesNothing) {
    // 250 × (1 − 4.99 / 5) = 0.5: too weak to count.
    force->AddDirectionalForce(WorldAt(-2, {0.01f, 0.0f}), {1.0f, 0.0f});
    StepFrames(1);
    EXPECT_FALSE(Awake(3));
    EXPECT_EQ(Force(3), (Vector2{0, 0}));
    // Cell 2 is 3.99 from the point and gets about 50.5, which shows that the push did run and
    // that cell 3 was left out for its weakness.
    EXPECT_TRUE(Awake(2));
}

TEST_F(BubbleSpringPointForceTest, PushesStillWaitingStopWithTheComponentsObject) {
    force->AddCircleForce(WorldAt(0), 200.0f);
    // The push has not reached the springs yet, because it waits a frame. Two frames pass
    // afterwards, so a push that was merely late would show up too.
    force->gameObject()->SetActive(false);
    StepFrames(2);
    for (int x = -3; x <= 3; ++x) EXPECT_FALSE(Awake(x)) << x;
}

}  // namespace
