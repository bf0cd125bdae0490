// Colliders switched off keep their Box2D bodies for when they are switched on again, until the next steps give
// them back: meanwhile no query, contact or event sees them, and switched on they are wherever and whatever
// they are then.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
constexpr float kEps = 1e-4f;

PhysicsWorld& SharedWorld() { return *PhysicsWorld::ForScene(nullptr); }

/// Switches off a step's worth of circles far away, which the next step gives back: the colliders switched off
/// after them keep their bodies through it.
void SwitchOffAStepsWorth() {
    // Fills up one step's quota of bodies to give back. Bodies go back oldest first and
    // kReleasedPerStep at a time, so a collider switched off after this call is still parked once
    // the next step has run. The circles stand 2 apart around (1000, 1000), well away from the
    // casts and overlaps of the tests.
    std::vector<GameObject*> fillers;
    for (int i = 0; i < PhysicsWorld::kReleasedPerStep; ++i) {
        GameObject* filler = GameObject::Create("Filler");
        filler->transform().setPosition({1000.0f + 2.0f * i, 1000.0f});
        filler->AddComponent<CircleCollider2D>()->setRadius(0.5f);
        fillers.push_back(filler);
    }
    // The fillers must have bodies before they are switched off, or there would be nothing to park
    // and the quota would stay open.
    Physics2D::SyncTransforms();
    for (GameObject* filler : fillers) filler->SetActive(false);
}
}  // namespace

TEST_F(PhysicsFixture, ASwitchedOffColliderKeepsItsBodyAndAnswersNoQuery) {
    auto* circle = Circle("Circle", {0, 5}, 0.5f);
    auto* box = Box("Box", {0, 8}, {4, 1}, 0.0f, kBubbleLayer);
    auto* sensor = Circle("Sensor", {0, 11}, 0.5f);
    sensor->setTrigger(true);
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<RaycastHit2D, 4> hits{};
    std::array<Collider2D*, 4> found{};
    // The upward cast meets the circle at y 5, the box at y 8 and the trigger at y 11. The array
    // has a fourth place, so one hit too many would show in the count.
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 3);
    const int bodies = SharedWorld().bodyCount();

    for (Collider2D* c : std::initializer_list<Collider2D*>{circle, box, sensor}) c->gameObject()->SetActive(false);
    // Read before any step runs: the three bodies still exist, they are only counted as parked.
    EXPECT_EQ(SharedWorld().bodyCount(), bodies);
    EXPECT_EQ(SharedWorld().parkedCount(), 3);
    // Parked, then given back by the step.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 0);
        EXPECT_EQ(scene.CircleCast({0, 0}, 0.0f, {0, 1}, 20.0f, hits), 0);
        EXPECT_EQ(scene.OverlapCircle({0, 5}, 0.1f, found), 0);
        EXPECT_EQ(scene.OverlapCircle({0, 11}, 0.1f, ContactFilter2D::NoFilter(), found), 0);
        EXPECT_EQ(scene.OverlapBox({0, 8}, {6, 6}, 0.0f, found), 0);
        EXPECT_EQ(scene.OverlapBox({0, 8}, {1, 1}, 30.0f, ContactFilter2D::NoFilter(), found), 0);
        // Its own answers are those of a collider outside every world.
        EXPECT_EQ(circle->worldGeometry().kind, ColliderGeometry::Kind::None);
        EXPECT_EQ(box->bounds().width, 0.0f);
        EXPECT_EQ(circle->attachedRigidbody(), nullptr);
        // Without a body the collider still names the physics scene it belongs to, although it has
        // no rigidbody, geometry or bounds there.
        EXPECT_EQ(circle->physicsScene(), scene);
        Runtime::Frame();
    }
    EXPECT_EQ(SharedWorld().bodyCount(), bodies - 3);
    EXPECT_EQ(SharedWorld().parkedCount(), 0);
}

TEST_F(PhysicsFixture, ASwitchedOnColliderIsWhereAndWhatItIsNow) {
    // One change made to a parked circle and what must then be found. The circle starts at (0, 5)
    // with radius 0.5 and the cast has radius 0.5, so the expected distance is 5 - 0.5 - radius: 4
    // when unchanged, 3.5 when grown to 1, and 3 when scaled by 3 to 1.5.
    struct Case {
        const char* name;
        std::function<void(CircleCollider2D&)> change;  // while switched off
        Vector2 origin;                                 // of an upward cast that meets it 4.5 above, less its radius
        float radius;
        int layer;
    };
    const Case cases[] = {
        {"unchanged", [](CircleCollider2D&) {}, {0, 0}, 0.5f, kBubbleLayer},
        {"moved", [](CircleCollider2D& c) { c.transform().setPosition({3, 5}); }, {3, 0}, 0.5f, kBubbleLayer},
        {"moved under a moved parent",
         [](CircleCollider2D& c) {
             auto* parent = GameObject::Create("Parent");
             parent->transform().setPosition({-2, 1});
             // Passing false keeps the local position instead of the world one. With the parent at
             // (-2, 1) and the local position then set to (0, 4), the circle ends at (-2, 5),
             // straight above the origin of this case.
             c.transform().SetParent(&parent->transform(), false);
             c.transform().setLocalPosition({0, 4});
         },
         {-2, 0}, 0.5f, kBubbleLayer},
        {"grown", [](CircleCollider2D& c) { c.setRadius(1.0f); }, {0, 0}, 1.0f, kBubbleLayer},
        {"scaled", [](CircleCollider2D& c) { c.transform().setLocalScale({3, 3, 1}); }, {0, 0}, 1.5f, kBubbleLayer},
        {"on another layer", [](CircleCollider2D& c) { c.gameObject()->setLayer(kTestLayer); }, {0, 0}, 0.5f, kTestLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* circle = Circle("Circle", {0, 5}, 0.5f);
        Runtime::Frame();
        const int bodies = SharedWorld().bodyCount();
        circle->gameObject()->SetActive(false);
        // The change falls between switching off and on, with no step in between, so the body is
        // still the parked one and holds the old position, size and layer until the collider is
        // switched on.
        c.change(*circle);
        circle->gameObject()->SetActive(true);
        EXPECT_EQ(SharedWorld().parkedCount(), 0);

        PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
        std::array<RaycastHit2D, 2> hits{};
        // The mask lets through only the expected layer, so a body that kept its old layer would
        // not be hit.
        ASSERT_EQ(scene.CircleCast(c.origin, 0.5f, {0, 1}, 20.0f, hits, 1 << c.layer), 1);
        EXPECT_EQ(hits[0].collider, circle);
        EXPECT_NEAR(hits[0].distance, 4.5f - c.radius, kEps);
        EXPECT_EQ(circle->physicsScene(), scene);
        // There and only there.
        const Vector2 at = c.origin + Vector2{0, 5};
        std::array<Collider2D*, 2> found{};
        EXPECT_EQ(scene.OverlapCircle(at, c.radius - 0.1f, found, 1 << c.layer), 1);
        // This probe of radius 0.1 is centred 0.2 outside the circle's edge, leaving a gap of 0.1.
        // Together with the probe before it, which lies inside the circle, it catches a shape left
        // too small or too large.
        EXPECT_EQ(scene.OverlapCircle(at + Vector2{c.radius + 0.2f, 0}, 0.1f, found), 0);
        // For the moved cases the old place must be empty too, otherwise the body could answer at
        // both.
        if (c.origin.x != 0.0f) {
            EXPECT_EQ(scene.OverlapCircle({0, 5}, 0.4f, found), 0);
        }
        if (c.layer != kBubbleLayer) {
            EXPECT_EQ(scene.CircleCast(c.origin, 0.5f, {0, 1}, 20.0f, hits, 1 << kBubbleLayer), 0);
        }
        EXPECT_EQ(circle->bounds().width, 2.0f * c.radius);
        Runtime::Frame();
        // After a full step the count is what it was before switching off: no second body was made
        // beside the kept one.
        EXPECT_EQ(SharedWorld().bodyCount(), bodies);
        // The next case counts bodies and expects a single hit, so this circle has to go first.
        DestroyImmediate(circle->gameObject());
    }
}

TEST_F(PhysicsFixture, ACollidersSwitchedOnWhereItWasIsHitAfterTheWorldsBoxShrankWithoutIt) {
    // Enough colliders go that the box around the world's shapes is worked out again: without them.
    std::vector<CircleCollider2D*> circles;
    // The circles stand at y 5, 7, 9 and so on. A cast of length 5 touches the first after 4 and
    // would need 6 for the second, so exactly one hit is expected.
    for (int i = 0; i < 40; ++i) circles.push_back(Circle("C" + std::to_string(i), {0, 5.0f + 2.0f * i}, 0.5f));
    Circle("Far", {50, 0}, 0.5f);
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    std::array<RaycastHit2D, 2> hits{};
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 5.0f, hits), 1);
    for (CircleCollider2D* c : circles) c->gameObject()->SetActive(false);
    // With the column off, only the circle at (50, 0) is left to span the world's box, and this
    // cast runs far beside it. No step runs in this test, so the column's bodies are all still
    // parked.
    EXPECT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 5.0f, hits), 0);

    circles[0]->gameObject()->SetActive(true);
    // The hit shows that the box takes in the returning shape again. A box still fitted to the far
    // circle would let the query skip this one.
    ASSERT_EQ(scene.CircleCast({0, 0}, 0.5f, {0, 1}, 5.0f, hits), 1);
    EXPECT_EQ(hits[0].collider, circles[0]);
    EXPECT_NEAR(hits[0].distance, 4.0f, kEps);
}

TEST_F(PhysicsFixture, ASwitchedOffColliderMeetsNothingAndSwitchedOnMeetsWhatOverlapsItInTheNextStep) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        const std::string enter = trigger ? "trigger enter " : "enter ";
        auto* floor = Box("Floor", {0, 0}, {10, 1}, 0.0f, kFloorLayer);
        floor->setTrigger(trigger);
        auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
        auto* ball = Circle("Ball", {0, 3}, 0.25f);
        auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
        auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
        // Without gravity the ball moves only if something pushes it, so its height tells whether
        // a contact acted on it.
        body->setGravityScale(0.0f);
        Runtime::Frame();
        // The quota goes to the fillers, so the floor switched off next keeps its body through the
        // frame below. The test is about a parked body in a running world, not one already given
        // back.
        SwitchOffAStepsWorth();
        floor->gameObject()->SetActive(false);

        // Put where the floor was, the ball meets nothing there.
        ball->transform().setPosition({0, 0.1f});
        Runtime::Frame();
        EXPECT_TRUE(ballLog->events.empty());
        EXPECT_NEAR(ball->transform().position().y, 0.1f, kEps);

        // Switched on where it was, the floor meets the ball in the next step, as a new one would.
        floor->gameObject()->SetActive(true);
        Runtime::Frame();
        EXPECT_EQ(ballLog->events, std::vector<std::string>{enter + "Floor"});
        EXPECT_EQ(floorLog->events, std::vector<std::string>{enter + "Ball"});

        // Switched off while they touch, the contact ends unheard; switched on, it begins again.
        SwitchOffAStepsWorth();
        floor->gameObject()->SetActive(false);
        Runtime::Frame();
        // Still the one enter event from before: switching the floor off adds no exit event to the
        // ball's log.
        EXPECT_EQ(ballLog->events.size(), 1u);
        floor->gameObject()->SetActive(true);
        Runtime::Frame();
        EXPECT_EQ(ballLog->events, (std::vector<std::string>{enter + "Floor", enter + "Floor"}));
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsFixture, ASwitchedOnColliderMeetsWhatItsLayerNowMeets) {
    // The circles made here are on kBubbleLayer, so from now on a floor on kTestLayer must let the
    // ball through, while one on kFloorLayer would stop it.
    Physics2D::IgnoreLayerCollision(kBubbleLayer, kTestLayer);
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        auto* floor = Box("Floor", {0, 0}, {10, 1}, 0.0f, kFloorLayer);
        floor->setTrigger(trigger);
        auto* ball = Circle("Ball", {0, 3}, 0.25f);
        auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
        ball->gameObject()->AddComponent<Rigidbody2D>()->setGravityScale(0.0f);
        Runtime::Frame();

        // Put on a layer the ball's passes through while it is off, and the world stepped on meanwhile.
        SwitchOffAStepsWorth();
        floor->gameObject()->SetActive(false);
        // The layer changes while the floor's body is parked, and a step runs before it is
        // switched on. If the kept body still used its old layer for contacts, the ball would be
        // pushed or log an event.
        floor->gameObject()->setLayer(kTestLayer);
        ball->transform().setPosition({0, 0.1f});
        Runtime::Frame();
        floor->gameObject()->SetActive(true);
        Runtime::RunFrames(2);
        EXPECT_TRUE(ballLog->events.empty());
        EXPECT_NEAR(ball->transform().position().y, 0.1f, kEps);
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsFixture, SwitchedOffCollidersGiveTheirBodiesBackFromTheNextStepOldestFirstAFewAStep) {
    constexpr int kStep = PhysicsWorld::kReleasedPerStep;
    // The 36 beyond a step's quota leave some circles parked after the first step. Of these, 33
    // remain for the second, so kReleasedPerStep must be at least 33 for the later check that none
    // is parked.
    constexpr int kCount = kStep + 36;
    std::vector<CircleCollider2D*> circles;
    for (int i = 0; i < kCount; ++i) circles.push_back(Circle("C" + std::to_string(i), {0.0f, 2.0f * i}, 0.5f));
    Runtime::Frame();
    PhysicsWorld& world = SharedWorld();
    const int bodies = world.bodyCount();
    // Switching off in index order makes the lowest index the oldest, which the numbers below rely
    // on.
    for (CircleCollider2D* c : circles) c->gameObject()->SetActive(false);

    // Switched on again within the frame, one keeps its body; one destroyed gives its body back at once.
    circles[0]->gameObject()->SetActive(true);
    EXPECT_EQ(world.bodyCount(), bodies);
    DestroyImmediate(circles[1]->gameObject());
    EXPECT_EQ(world.bodyCount(), bodies - 1);
    EXPECT_EQ(world.parkedCount(), kCount - 2);

    // The step gives back the oldest: circles 2 to kStep + 1.
    Runtime::Frame();
    EXPECT_EQ(world.bodyCount(), bodies - 1 - kStep);
    EXPECT_EQ(world.parkedCount(), kCount - 2 - kStep);
    circles[kStep + 2]->gameObject()->SetActive(true);  // still parked: it keeps its body
    // Gives a missing body the chance to be made before counting. The count stays the same here,
    // so circle kStep + 2 uses its old body; after the next switch it rises by one, so circle
    // kStep + 1 had lost its own.
    Physics2D::SyncTransforms();
    EXPECT_EQ(world.bodyCount(), bodies - 1 - kStep);
    circles[kStep + 1]->gameObject()->SetActive(true);  // given back: it gets a new one
    Physics2D::SyncTransforms();
    EXPECT_EQ(world.bodyCount(), bodies - kStep);

    Runtime::Frame();
    EXPECT_EQ(world.parkedCount(), 0);
    // Of kCount circles, three still have a body: 0, kStep + 1 and kStep + 2. The others gave
    // theirs back, one by being destroyed and the rest over two steps.
    EXPECT_EQ(world.bodyCount(), bodies - (kCount - 3));
    std::array<Collider2D*, 2> found{};
    for (int i : {0, kStep + 1, kStep + 2}) {
        ASSERT_EQ(Physics2D::defaultPhysicsScene().OverlapCircle({0, 2.0f * i}, 0.1f, found), 1) << i;
        EXPECT_EQ(found[0], circles[i]);
    }
    // Circle 3 stood at y 6 and went with the first step.
    EXPECT_EQ(Physics2D::defaultPhysicsScene().OverlapCircle({0, 6}, 0.1f, found), 0);
}

TEST_F(PhysicsFixture, ASwitchedOffColliderTakenIntoAnotherPhysicsSceneIsSwitchedOnThere) {
    auto [board, game] = LoadBoardAndGameScenes();
    ASSERT_TRUE(board && game);
    PhysicsScene2D boardScene = Physics2D::GetPhysicsScene(board);
    PhysicsScene2D shared = Physics2D::GetPhysicsScene(game);
    Runtime::Frame();
    PhysicsWorld& boardWorld = *PhysicsWorld::ById(boardScene.id());
    const int boardBodies = boardWorld.bodyCount();

    GameObject* moved = board->FindRoot("BoardBubble");
    auto* collider = moved->GetComponent<CircleCollider2D>();
    moved->SetActive(false);
    moved->transform().SetParent(&game->FindRoot("GameBubble")->transform());
    // While switched off, the collider already answers with the scene of its new parent, although
    // its parked body belongs to the board's world.
    EXPECT_EQ(collider->physicsScene(), shared);
    moved->SetActive(true);
    // Switching on in another world cannot reuse the parked body, so the board's world gives it up
    // at once, without waiting for a step, and the collider gets one in the shared world.
    EXPECT_EQ(boardWorld.parkedCount(), 0);
    EXPECT_EQ(boardWorld.bodyCount(), boardBodies - 1);
    std::array<RaycastHit2D, 4> hits{};
    EXPECT_EQ(boardScene.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 0);
    ASSERT_EQ(shared.CircleCast({0, 0}, 0.5f, {0, 1}, 20.0f, hits), 2);
    EXPECT_EQ(hits[0].collider, collider);
    EXPECT_EQ(collider->physicsScene(), shared);
    SceneManager::ClearRegistry();
}
