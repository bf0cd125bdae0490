/*
 * Checks the physics queries: circle casts, circle and box overlaps, and the ray against a turned
 * box. Most tests place a few colliders, ask the world's PhysicsScene2D handle to fill a fixed
 * buffer, and compare the count and the leading entries with values worked out by hand; one
 * compares random casts with a shape by shape search. Casts answer nearest first, overlaps in the
 * order the colliders were enabled. Several tests then move, relayer, disable or destroy colliders
 * and ask again, to show that the answers keep up with the objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <span>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/Intersection2D.h"
#include "engine/physics/ShapeQueries.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
// The largest distance worked out by hand is 14.2, where neighbouring floats lie about 1e-6 apart,
// so this leaves room for rounding but not for a wrong contact.
constexpr float kEps = 1e-4f;

void ExpectVec(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// Five shapes around one upward line, shared by the casts below. A shape is met when its distance
// from the line is less than its own reach plus the radius of the cast: B, at 0.9, is passed
// because 0.5 + 0.3 is only 0.8.
class CircleCastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Along the line x = 0, from the origin upwards, a cast of radius 0.5 meets, nearest first:
        Circle("A", {0, 5}, 0.5f);                                 // face on at distance 4
        // Put on the bubble layer instead of the default wall layer of boxes, so that D is the
        // only wall and a wall mask has a single answer.
        Box("C", {0.8f, 7}, {1, 1}, 0.0f, kBubbleLayer);           // its lower left corner at 6.1
        Circle("B", {0.9f, 9}, 0.3f);                              // 0.9 off the line: passed
        Box("D", {0, 12}, {4, 1});                                 // its lower face (a wall) at 11
        Circle("E", {-0.6f, 15}, 0.5f);                            // grazed from the side at 14.2
        scene = Physics2D::defaultPhysicsScene();
    }
    // Fetched in SetUp, after the runtime has started, because the handle refers to that runtime's
    // default world.
    PhysicsScene2D scene;
    // Only the first n entries, n being the returned count, answer the latest cast; the tests
    // assert the count before they read any.
    std::array<RaycastHit2D, 8> hits{};
};
}  // namespace

TEST_F(CircleCastTest, AnswersHitsNearestFirstWithDistanceCentroidPointAndNormal) {
    int n = scene.CircleCast({0, 0}, 0.5f, {0, 1}, 100.0f, hits);
    ASSERT_EQ(n, 4);
    struct Expected {
        const char* name;
        float distance;
        Vector2 normal;
        Vector2 point;
    };
    // The centroid is the circle's centre at contact, the point lies on the shape, and the normal
    // points from the shape back to the circle. For C the corner is (0.3, 6.5): with 0.3 across
    // and a radius of 0.5, the centre stops 0.4 below it, at 6.1, and the normal is (-0.3, -0.4) /
    // 0.5. For E the radii add up to 1 and the offset is 0.6, so the centre stops 0.8 below 15.
    const Expected expected[] = {
        {"A", 4.0f, {0, -1}, {0, 4.5f}},
        {"C", 6.1f, {-0.6f, -0.8f}, {0.3f, 6.5f}},
        {"D", 11.0f, {0, -1}, {0, 11.5f}},
        {"E", 14.2f, {0.6f, -0.8f}, {-0.3f, 14.6f}},
    };
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(hits[i].collider->gameObject()->name(), expected[i].name);
        EXPECT_NEAR(hits[i].distance, expected[i].distance, kEps);
        ExpectVec(hits[i].centroid, {0, expected[i].distance});
        ExpectVec(hits[i].normal, expected[i].normal);
        ExpectVec(hits[i].point, expected[i].point);
        // The fraction is the share of the maximum distance, here 100, so A at 4 gives 0.04.
        EXPECT_NEAR(hits[i].fraction, expected[i].distance / 100.0f, kEps);
    }
}

TEST_F(CircleCastTest, BufferSizeDistanceAndLayerMaskLimitTheAnswer) {
    // A short buffer has to keep the two nearest hits, not just any two of the four.
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 100.0f, std::span(hits).first(2)), 2);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "A");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "C");

    // C is met at 6.1, just beyond this length, which leaves A alone.
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 6.0f, hits), 1);

    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 100.0f, hits, 1 << kWallLayer), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "D");
}

TEST_F(CircleCastTest, ThinProbePassesWhatTheFullCircleWouldGraze) {
    // E lies 0.6 off the line: a probe of radius 0.08 misses it, one of 0.2 reaches it.
    EXPECT_EQ(scene.CircleCast({0, 13}, 0.08f, {0, 1}, 100.0f, hits), 0);
    // The reach is the sum of the radii: 0.08 + 0.5 = 0.58 falls short of 0.6, while 0.2 + 0.5 =
    // 0.7 does not.
    ASSERT_EQ(scene.CircleCast({0, 13}, 0.2f, {0, 1}, 100.0f, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "E");
}

TEST_F(PhysicsFixture, CircleCastTouchingAtTheOriginAnswersDistanceZero) {
    // The wall spans x from 1 to 2, so its left face is at x = 1.
    Box("Wall", {1.5f, 0}, {1, 10});
    Circle("Far", {5, 0}, 0.5f);
    std::array<RaycastHit2D, 2> hits{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();

    struct Case {
        Vector2 origin;
        Vector2 dir;
    };
    // Overlapping by 0.1, and exactly touching, whichever way the cast goes.
    for (Case c : {Case{{0.6f, 0}, {1, 0}}, Case{{0.6f, 0}, {0, 1}}, Case{{0.5f, 2}, {-1, 0}}}) {
        // At least one, because the first case goes on to meet the far circle as well, while the
        // other two meet the wall only.
        ASSERT_GE(scene.CircleCast(c.origin, 0.5f, c.dir, 10.0f, hits), 1);
        EXPECT_EQ(hits[0].collider->gameObject()->name(), "Wall");
        EXPECT_EQ(hits[0].distance, 0.0f);
        ExpectVec(hits[0].centroid, c.origin);
        ExpectVec(hits[0].normal, {-1, 0});
        ExpectVec(hits[0].point, {1, c.origin.y});
    }
    // Straight through the wall, the circle behind it follows.
    ASSERT_EQ(scene.CircleCast({0.6f, 0}, 0.5f, {1, 0}, 10.0f, hits), 2);
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Far");
    // The far circle is touched when the centres are 0.5 + 0.5 apart, at x = 4, which is 3.4 from
    // the start at 0.6.
    EXPECT_NEAR(hits[1].distance, 3.4f, kEps);
}

TEST_F(PhysicsFixture, ACastAnswersTheNearestOfEveryShapeItWouldMeet) {
    // A tall field of circles and turned boxes, dense at the bottom and sparse above; casts from below it and
    // from inside it, up and down, thin and full.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spot(-8.0f, 8.0f);
    std::uniform_real_distribution<float> size(0.2f, 0.9f);
    std::uniform_real_distribution<float> height(0.0f, 1.0f);
    std::vector<const Collider2D*> shapes;  // in the order they were made, which breaks ties
    for (int i = 0; i < 60; ++i) {
        const float up = height(random);
        // Squaring crowds the shapes towards the bottom: heights run from 2 to 82, yet an input of
        // 0.5 already gives 22, so about half of them lie in the lowest quarter.
        const Vector2 at{spot(random), 2.0f + 80.0f * up * up};
        if (i % 3 == 0)
            shapes.push_back(Box("Box" + std::to_string(i), at, {size(random) * 2.0f, size(random)}, spot(random) * 20.0f));
        else
            shapes.push_back(Circle("Circle" + std::to_string(i), at, size(random)));
    }
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<RaycastHit2D, 3> hits{};
    int compared = 0;
    for (int k = 0; k < 200; ++k) {
        // Even casts start below the field and go up. Odd ones start within its height, where they
        // may already overlap shapes, and go down or up in turn.
        const Vector2 origin = k % 2 == 0 ? Vector2{spot(random), -2.0f} : Vector2{spot(random), 80.0f * height(random)};
        // At most 0.4 radians off the vertical, so that a cast crosses many heights and also
        // drifts sideways.
        const float angle = spot(random) * 0.05f;
        const Vector2 dir = Vector2{std::sin(angle), std::cos(angle) * (k % 4 == 1 ? -1.0f : 1.0f)}.Normalized();
        const float radius = k % 5 == 0 ? 0.05f : 0.45f;
        // Every shape tested on its own, nearest first.
        std::vector<std::pair<float, size_t>> expected;
        for (size_t i = 0; i < shapes.size(); ++i) {
            CastContact contact;
            if (ShapeQueries::CircleCast(shapes[i]->worldGeometry(), origin, radius, dir, 100.0f, contact))
                expected.push_back({contact.distance, i});
        }
        // Pairs sort by distance and then by index. Shapes that overlap the start all have
        // distance 0, so the order in which they were made decides between them.
        std::sort(expected.begin(), expected.end());
        // Each buffer size is tried, since a search that stops early once the buffer is full could
        // drop a nearer shape it has not reached yet.
        for (size_t wanted = 1; wanted <= hits.size(); ++wanted) {
            const int n = scene.CircleCast(origin, radius, dir, 100.0f, std::span(hits).first(wanted));
            ASSERT_EQ(n, static_cast<int>(std::min(expected.size(), wanted))) << "cast " << k;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(hits[i].collider, shapes[expected[i].second]) << "cast " << k << ", hit " << i;
                // Exact equality is meant: the world's cast must give the very same float as the
                // test of the single shape, or ties could fall differently.
                EXPECT_EQ(hits[i].distance, expected[i].first) << "cast " << k << ", hit " << i;
            }
            compared += n;
        }
    }
    // Guards against an empty success: if the casts met next to nothing, the comparisons above
    // would pass without proving much.
    EXPECT_GT(compared, 300);
}

TEST_F(PhysicsFixture, ACastOfNoLengthAnswersWhatItTouches) {
    // The centres are 0.8 apart and the radii add up to 1, so the two overlap from the start and
    // no movement is needed.
    Circle("Touched", {0.8f, 0}, 0.5f);
    std::array<RaycastHit2D, 2> hits{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 0.0f, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Touched");
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(PhysicsFixture, CircleCastAgainstTurnedAndScaledShapes) {
    Box("Diamond", {0, 5}, {1, 1}, 45.0f);
    auto* big = Circle("Big", {3, 0}, 0.5f);
    big->transform().setLocalScale({2, 1, 1});  // the larger scale counts: radius 1
    std::array<RaycastHit2D, 2> hits{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();

    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 10.0f, hits), 1);
    // Turned by 45 degrees, the unit box points a corner downwards, half a diagonal or about 0.707
    // below its centre. The cast stops its own radius before that, at about 3.793.
    EXPECT_NEAR(hits[0].distance, 5.0f - std::sqrt(0.5f) - 0.5f, kEps);
    ExpectVec(hits[0].normal, {0, -1});

    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {1, 0}, 10.0f, hits), 1);
    // Scaled to radius 1, the circle at x = 3 begins at 2, and the cast stops 0.5 before it.
    EXPECT_NEAR(hits[0].distance, 1.5f, kEps);
}

// No frame runs in this test, so each change has to show in the very next query.
TEST_F(PhysicsFixture, QueriesFollowMovedAndRelayeredCollidersWithoutAStep) {
    auto* parent = GameObject::Create("Board");
    auto* bubble = Circle("Bubble", {0, 5}, 0.5f, kBubbleLayer, &parent->transform());
    std::array<RaycastHit2D, 2> hits{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    EXPECT_NEAR(hits[0].distance, 4.0f, kEps);

    parent->transform().setPosition({0, 3});
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    // The parent's move carries the bubble from y = 5 to 8; less the two radii, that leaves 7.
    EXPECT_NEAR(hits[0].distance, 7.0f, kEps);

    bubble->gameObject()->setLayer(kTestLayer);
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits, 1 << kBubbleLayer), 0);
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits, 1 << kTestLayer), 1);
    bubble->gameObject()->setLayer(kBubbleLayer);

    // With radius 1 the bubble at 8 begins at 7, and the cast stops at 6.5.
    bubble->setRadius(1.0f);
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    EXPECT_NEAR(hits[0].distance, 6.5f, kEps);

    bubble->gameObject()->SetActive(false);
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 0);
    bubble->gameObject()->SetActive(true);
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    EXPECT_EQ(hits[0].collider, bubble);
    EXPECT_EQ(hits[0].transform(), &bubble->transform());
}

TEST_F(PhysicsFixture, OverlapCircleAndBoxFilterByLayerAndCapTheResults) {
    auto* a = Circle("A", {0, 0}, 0.5f);
    auto* b = Circle("B", {1.2f, 0}, 0.5f, kWallLayer);
    auto* c = Box("C", {0, 1.4f}, {1, 1}, 0.0f, kBubbleLayer);
    Circle("Far", {5, 5}, 0.5f);
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<Collider2D*, 8> found{};

    // All three lie within reach: A's centre is 0.71 away and B's 0.86, both under the summed
    // radii of 1, and C's nearest corner (0.5, 0.9) is 0.4 away, under 0.5.
    ASSERT_EQ(scene.OverlapCircle({0.5f, 0.5f}, 0.5f, found), 3);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(found[2], c);
    EXPECT_EQ(scene.OverlapCircle({0.5f, 0.5f}, 0.5f, std::span(found).first(2)), 2);

    ContactFilter2D bubblesOnly;
    bubblesOnly.SetLayerMask(1 << kBubbleLayer);
    ASSERT_EQ(scene.OverlapCircle({0.5f, 0.5f}, 0.5f, bubblesOnly, found), 2);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], c);

    // A filter whose layer test is off reports every layer.
    ContactFilter2D unfiltered;
    unfiltered.SetLayerMask(1 << kFloorLayer);
    unfiltered.useLayerMask = false;
    // Starts with one stale entry, to show that the query replaces the list's contents: the size
    // ends at 3, not 4.
    std::vector<Collider2D*> list{nullptr};
    EXPECT_EQ(scene.OverlapCircle({0.5f, 0.5f}, 0.5f, unfiltered, list), 3);
    EXPECT_EQ(list.size(), 3u);

    // A box turned 45 degrees reaches B's side only with its corner.
    EXPECT_EQ(scene.OverlapBox({0.6f + std::sqrt(0.5f) * 0.2f, 0}, {0.2f, 0.2f}, 45.0f, found, 1 << kWallLayer), 1);
    // B begins at x = 0.7 and this upright box ends at 0.65, so they stay apart.
    EXPECT_EQ(scene.OverlapBox({0.6f, 0}, {0.1f, 0.1f}, 0.0f, found, 1 << kWallLayer), 0);
    // The box covers y from 0.4 to 1.0: A's top at 0.5 and C's bottom at 0.9 both lie inside it,
    // while its right side at 0.5 stops short of B.
    ASSERT_EQ(scene.OverlapBox({0, 0.7f}, {1, 0.6f}, 0.0f, found), 2);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], c);
}

TEST_F(PhysicsFixture, TriggersFollowTheQueryRules) {
    auto* sensor = Circle("Sensor", {0, 3}, 0.5f);
    sensor->setTrigger(true);
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<RaycastHit2D, 2> hits{};
    std::array<Collider2D*, 2> found{};
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 10.0f, hits), 1);
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 10.0f, hits), 0);
    // Switched back on before the filter checks, so that the default filter's refusal of triggers
    // cannot be put down to this setting.
    Physics2D::setQueriesHitTriggers(true);
    ContactFilter2D plain;
    EXPECT_EQ(scene.OverlapCircle({0, 3}, 0.1f, plain, found), 0);
    EXPECT_EQ(scene.OverlapCircle({0, 3}, 0.1f, ContactFilter2D::NoFilter(), found), 1);
}

TEST_F(PhysicsFixture, EachPhysicsSceneHasAWorldOfItsOwn) {
    // Both scenes stay loaded together. Their circles lie on the same line, so a cast that reached
    // into the wrong world would count two.
    auto [board, game] = LoadBoardAndGameScenes();
    ASSERT_TRUE(board && game);

    PhysicsScene2D boardWorld = Physics2D::GetPhysicsScene(board);
    PhysicsScene2D shared = Physics2D::GetPhysicsScene(game);
    EXPECT_NE(boardWorld, shared);
    EXPECT_EQ(shared, Physics2D::defaultPhysicsScene());

    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(boardWorld.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "BoardBubble");
    EXPECT_EQ(hits[0].collider->physicsScene(), boardWorld);
    ASSERT_EQ(shared.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "GameBubble");

    // Moved into the other scene, a collider changes worlds.
    GameObject* moved = board->FindRoot("BoardBubble");
    moved->transform().SetParent(&game->FindRoot("GameBubble")->transform());
    EXPECT_EQ(boardWorld.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 0);
    EXPECT_EQ(shared.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 2);

    SceneManager::UnloadSceneAsync("BoardPhysics");
    // The unload is asynchronous, so a frame runs before the handle is checked. Afterwards the old
    // handle is invalid, and a query through it answers nothing.
    Runtime::Frame();
    EXPECT_FALSE(boardWorld.IsValid());
    EXPECT_EQ(boardWorld.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 0);
    EXPECT_TRUE(shared.IsValid());
    // The registered loaders are not part of the fixture's teardown, so the test removes them
    // itself.
    SceneManager::ClearRegistry();
}

// From inside only the exit point counts; from outside both crossings are reported, the nearer
// first. The direction need not have unit length: from (1, 0) along (1, 1) the ray leaves exactly
// at the corner (2, 1), which counts once. Turned by 90 degrees, the half extent of 2 lies along
// y, so the exit is (0, 2).
TEST(Intersection2DTest, RayAgainstOrientedBox) {
    struct Case {
        const char* name;
        Vector2 origin, dir;
        float angle;
        int count;
        Vector2 first, second;
    };
    // A box centred at (0, 0) with half extents (2, 1).
    const Case cases[] = {
        {"inside, up", {0, 0}, {0, 1}, 0.0f, 1, {0, 1}, {}},
        {"inside, slanted", {1, 0}, {1, 1}, 0.0f, 1, {2, 1}, {}},
        {"outside, through", {-5, 0}, {1, 0}, 0.0f, 2, {-2, 0}, {2, 0}},
        {"outside, away", {-5, 0}, {-1, 0}, 0.0f, 0, {}, {}},
        {"outside, passing", {-5, 3}, {1, 0}, 0.0f, 0, {}, {}},
        {"turned 90, up", {0, 0}, {0, 1}, 90.0f, 1, {0, 2}, {}},
        {"on the edge, out", {2, 0}, {1, 0}, 0.0f, 1, {2, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 points[2];
        ASSERT_EQ(Intersection2D::RayOrientedBox(c.origin, c.dir, {0, 0}, {2, 1}, c.angle, points), c.count);
        // Points are compared only up to the count, so the empty entries in the table stand for
        // nothing expected.
        if (c.count >= 1) ExpectVec(points[0], c.first);
        if (c.count == 2) ExpectVec(points[1], c.second);
    }
}

TEST_F(PhysicsFixture, CollidersFollowMovesAnywhereAboveThemAndNewParents) {
    auto* board = GameObject::Create("Board");
    auto* row = GameObject::Create("Row", &board->transform());
    auto* bubble = Circle("Bubble", {0, 5}, 0.5f, kBubbleLayer, &row->transform());
    auto* other = GameObject::Create("Other");
    std::array<RaycastHit2D, 2> hits{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    // Gives -1 unless exactly one collider is met, so a lost or doubled bubble fails the
    // comparison too.
    auto distance = [&] { return scene.CircleCast({0, 0}, 0.5f, {0, 1}, 50.0f, hits) == 1 ? hits[0].distance : -1.0f; };
    ASSERT_NEAR(distance(), 4.0f, kEps);

    board->transform().setPosition({0, 2});  // two levels up
    EXPECT_NEAR(distance(), 6.0f, kEps);
    row->transform().setLocalScale({2, 2, 1});  // scale grows the shape and its offset from the board
    // The offset of 5 doubles to 10 on top of the board's 2, and the radius doubles to 1.
    EXPECT_NEAR(distance(), 2.0f + 10.0f - 1.0f - 0.5f, kEps);

    // Moved under another parent, it follows that parent from then on, and not the old one.
    row->transform().SetParent(&other->transform(), true);
    board->transform().setPosition({0, 20});
    EXPECT_NEAR(distance(), 10.5f, kEps);
    other->transform().setPosition({0, 1});
    EXPECT_NEAR(distance(), 11.5f, kEps);
    // The count goes along with the row to its new parent and drops again when the collider is
    // disabled, so it follows the active colliders below a transform.
    EXPECT_EQ(board->transform().physicsCount(), 0);
    EXPECT_EQ(other->transform().physicsCount(), 1);
    bubble->gameObject()->SetActive(false);
    EXPECT_EQ(other->transform().physicsCount(), 0);
}

TEST_F(PhysicsFixture, RemovingCollidersInAnyOrderKeepsTheAnswersInEnableOrder) {
    std::vector<CircleCollider2D*> circles;
    for (int i = 0; i < 8; ++i) circles.push_back(Circle("C" + std::to_string(i), {0.1f * i, 0}, 0.5f));
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<Collider2D*, 8> found{};
    // Taken from the middle, near the end and the front, so that filling a gap with the last entry
    // would show up as a wrong order. The objects go when the next frame runs.
    for (int i : {1, 6, 0, 3}) Destroy(circles[i]->gameObject());
    Runtime::Frame();
    // The circle reaches centres up to 1.5 away and the farthest is 0.4 away, so position excludes
    // none and only removal does.
    ASSERT_EQ(scene.OverlapCircle({0.3f, 0}, 1.0f, found), 4);
    const std::array<int, 4> stayed{2, 4, 5, 7};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(found[k], circles[stayed[k]]);
    // Enabled again, a collider answers after the ones that stayed.
    circles[2]->gameObject()->SetActive(false);
    circles[2]->gameObject()->SetActive(true);
    ASSERT_EQ(scene.OverlapCircle({0.3f, 0}, 1.0f, found), 4);
    // The order is now 4, 5, 7, 2: enabling counts as a new arrival, although this circle was made
    // before the others.
    EXPECT_EQ(found[3], circles[2]);
}
