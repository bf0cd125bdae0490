#include <gtest/gtest.h>

#include <array>

#include "PhysicsTestSupport.h"
#include "engine/core/Time.h"
#include "engine/kernel/Scene.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
class FallTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor = Box("Floor", {0, 0}, {10, 1}, 0.0f, kFloorLayer);
        floorLog = floor->gameObject()->AddComponent<ContactLog>();
        ball = Circle("Ball", {0, 5}, 0.5f);
        ballLog = ball->gameObject()->AddComponent<ContactLog>();
        body = ball->gameObject()->AddComponent<Rigidbody2D>();
    }
    BoxCollider2D* floor = nullptr;
    ContactLog* floorLog = nullptr;
    CircleCollider2D* ball = nullptr;
    ContactLog* ballLog = nullptr;
    Rigidbody2D* body = nullptr;
};
}  // namespace

TEST_F(FallTest, ADynamicBodyFallsOntoAStaticFloorAndBothHearOfTheContact) {
    EXPECT_EQ(ball->attachedRigidbody(), body);
    EXPECT_EQ(floor->attachedRigidbody(), nullptr);
    Runtime::RunFrames(30);
    // Half a second of free fall: y = 5 - g t^2 / 2.
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_TRUE(floorLog->events.empty());

    Runtime::RunFrames(60);
    ASSERT_EQ(floorLog->events, std::vector<std::string>{"enter Ball"});
    ASSERT_EQ(ballLog->events, std::vector<std::string>{"enter Floor"});
    // Touching down takes sqrt(2 * 4 / g) = 0.90 s: frame 55 or so.
    EXPECT_GE(floorLog->enterFrame, 52);
    EXPECT_LE(floorLog->enterFrame, 57);
    const Collision2D& c = floorLog->collisions[0];
    EXPECT_EQ(c.collider, ball);
    EXPECT_EQ(c.otherCollider, floor);
    EXPECT_EQ(c.rigidbody, body);
    EXPECT_EQ(c.otherRigidbody, nullptr);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].normal.y, -1.0f, 1e-3f);  // from the ball towards the floor
    EXPECT_LT(c.relativeVelocity.y, -8.0f);
    EXPECT_NEAR(ballLog->collisions[0].contacts[0].normal.y, 1.0f, 1e-3f);

    // At rest on the floor (its top at 0.5), within Box2D's skin.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(FallTest, TheCollisionMatrixAndGravityScaleDecideTheFall) {
    Physics2D::IgnoreLayerCollision(kBubbleLayer, kFloorLayer);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kFloorLayer, kBubbleLayer));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(kFloorLayer) & (1 << kBubbleLayer), 0);
    Runtime::RunFrames(90);
    EXPECT_TRUE(floorLog->events.empty());
    EXPECT_LT(ball->transform().position().y, -1.0f);

    body->transform().setPosition({0, 5});
    body->setVelocity({0, 0});
    body->setGravityScale(0.0f);
    Runtime::RunFrames(30);
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-4f);

    // Put back on a colliding layer, the body lands after all.
    Physics2D::IgnoreLayerCollision(kBubbleLayer, kFloorLayer, false);
    body->setGravityScale(2.0f);
    Runtime::RunFrames(60);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"enter Ball"});
}

TEST_F(FallTest, TimeScaleZeroHoldsTheWorld) {
    Time::setTimeScale(0.0f);
    Runtime::RunFrames(30);
    EXPECT_EQ(ball->transform().position().y, 5.0f);
    Time::setTimeScale(1.0f);
}

TEST_F(FallTest, ImpulsesAndTorqueChangeTheVelocities) {
    body->setGravityScale(0.0f);
    body->AddForce({0, 4}, ForceMode2D::Impulse);  // mass 1
    EXPECT_NEAR(body->velocity().y, 4.0f, 1e-5f);
    body->AddTorque(-2.0f, ForceMode2D::Impulse);
    EXPECT_LT(body->angularVelocity(), 0.0f);
    Runtime::RunFrames(60);
    EXPECT_NEAR(ball->transform().position().y, 9.0f, 0.01f);
    EXPECT_LT(ball->transform().rotationZ(), -10.0f);
}

TEST_F(FallTest, FreezingTheRotationKeepsTheBodysMass) {
    body->setGravityScale(0.0f);
    body->setMass(2.0f);
    Runtime::RunFrames(1);
    body->setFreezeRotation(true);
    body->AddForce({0, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(body->velocity().y, 2.0f, 1e-5f);
    body->AddTorque(5.0f, ForceMode2D::Impulse);
    EXPECT_EQ(body->angularVelocity(), 0.0f);
}

TEST_F(FallTest, AKinematicBodyIgnoresGravityAndFollowsItsTransform) {
    body->setBodyType(RigidbodyType2D::Kinematic);
    Runtime::RunFrames(10);
    EXPECT_EQ(ball->transform().position().y, 5.0f);
    ball->transform().setPosition({2, 3});
    std::array<Collider2D*, 2> found{};
    EXPECT_EQ(Physics2D::defaultPhysicsScene().OverlapCircle({2, 3}, 0.1f, found), 1);
    EXPECT_NEAR(body->position().x, 2.0f, 1e-5f);
}

// A falling body's own placement comes from the step; a collider below it that the game moves meanwhile still
// takes its new place on the body, and queries find both where they are.
TEST_F(FallTest, AColliderMovedOnAFallingBodyTakesItsNewPlace) {
    Runtime::RunFrames(10);
    CircleCollider2D* bumper = Circle("Bumper", {1, ball->transform().position().y}, 0.2f, kWallLayer, &ball->transform());
    EXPECT_EQ(bumper->attachedRigidbody(), body);
    std::array<Collider2D*, 2> found{};
    auto bumperNear = [&](float dx) {
        const Vector3 at = ball->transform().position();
        const int n = Physics2D::defaultPhysicsScene().OverlapCircle({at.x + dx, at.y}, 0.05f, found, LayerMask(1 << kWallLayer));
        return n == 1 && found[0] == bumper;
    };
    for (int frame = 0; frame < 10; ++frame) {
        Runtime::Frame();
        EXPECT_TRUE(bumperNear(1.0f)) << frame;
    }
    bumper->transform().setLocalPosition({-1, 0, 0});
    Runtime::Frame();
    EXPECT_TRUE(bumperNear(-1.0f));
    EXPECT_FALSE(bumperNear(1.0f));
    const Vector3 at = ball->transform().position();
    ASSERT_LT(at.y, 4.6f);
    EXPECT_EQ(Physics2D::defaultPhysicsScene().OverlapCircle(at.xy(), 0.05f, found, LayerMask(1 << kBubbleLayer)), 1);
    EXPECT_EQ(found[0], ball);
}

TEST_F(PhysicsFixture, TriggersReportEnterAndExitToBothSides) {
    auto* sensor = Box("Sensor", {0, 2}, {4, 1}, 0.0f, kWallLayer);
    sensor->setTrigger(true);
    auto* sensorLog = sensor->gameObject()->AddComponent<ContactLog>();
    auto* ball = Circle("Ball", {0, 5}, 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    ball->gameObject()->AddComponent<Rigidbody2D>();
    Runtime::RunFrames(90);
    EXPECT_EQ(sensorLog->events, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"trigger enter Sensor", "trigger exit Sensor"}));
}

TEST_F(PhysicsFixture, ACollidersMovedUnderANewBodyFallsInItsNewWorld) {
    // A board collider in its own physics scene; the bubble's view lives in the game scene with the floor.
    Physics2D::RegisterPhysicsScene("BoardPhysics");
    SceneManager::Register("BoardPhysics", [](Scene&) { Circle("Collider", {1, 4}, 0.5f); });
    SceneManager::Register("Game", [](Scene&) {
        GameObject::Create("View")->transform().setPosition({1, 4});
        auto* floor = Box("Floor", {0, 0}, {20, 1}, 0.0f, kFloorLayer);
        floor->gameObject()->AddComponent<ContactLog>();
    });
    Scene* board = SceneManager::LoadSceneImmediate("BoardPhysics");
    Scene* game = SceneManager::LoadSceneImmediate("Game");
    GameObject* collider = board->FindRoot("Collider");
    GameObject* view = game->FindRoot("View");
    auto* floorLog = game->FindRoot("Floor")->GetComponent<ContactLog>();

    collider->transform().SetParent(&view->transform());
    collider->transform().setLocalPosition({0, 0, 0});
    auto* body = view->AddComponent<Rigidbody2D>();
    body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    body->setGravityScale(1.7f);
    body->AddForce(Vector2(0.0f, 3.0f).Normalized() * 4.0f + Vector2(0, 0.6f), ForceMode2D::Impulse);
    EXPECT_NEAR(body->velocity().y, 4.6f, 1e-4f);
    EXPECT_EQ(collider->GetComponent<CircleCollider2D>()->attachedRigidbody(), body);

    std::array<RaycastHit2D, 2> hits{};
    EXPECT_EQ(Physics2D::GetPhysicsScene(board).CircleCast({1, 0}, 0.1f, {0, 1}, 10.0f, hits), 0);
    Runtime::RunFrames(120);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"enter View"});
    EXPECT_NEAR(view->transform().position().y, 1.0f, 0.05f);

    // Taking the body away leaves a static collider where the view lies.
    Destroy(body);
    Runtime::Frame();
    EXPECT_EQ(collider->GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::GetPhysicsScene(game).CircleCast({1, 5}, 0.1f, {0, -1}, 10.0f, hits), 2);
    SceneManager::ClearRegistry();
}

TEST_F(PhysicsFixture, AnInstantiatedTemplateGetsColliderAndBodyOfItsOwn) {
    auto* original = Circle("Template", {0, 5}, 0.5f);
    original->gameObject()->AddComponent<Rigidbody2D>()->setGravityScale(0.0f);
    original->gameObject()->SetActive(false);
    GameObject* copy = GameObject::Instantiate(*original->gameObject());
    copy->SetActive(true);
    copy->transform().setPosition({3, 5});
    std::array<Collider2D*, 4> found{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    EXPECT_EQ(scene.OverlapCircle({0, 5}, 1.0f, found), 0);
    ASSERT_EQ(scene.OverlapCircle({3, 5}, 1.0f, found), 1);
    EXPECT_EQ(found[0]->gameObject(), copy);
    EXPECT_NEAR(static_cast<CircleCollider2D*>(found[0])->radius(), 0.5f, 0.0f);
    EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
}

TEST_F(FallTest, AStaticColliderMovedByItsTransformIsWhereTheBodyLands) {
    floor->transform().setPosition({0, -3});
    Runtime::RunFrames(120);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"enter Ball"});
    EXPECT_NEAR(ball->transform().position().y, -2.0f, 0.02f);
}

TEST_F(PhysicsFixture, ABodyAddedAboveStaticCollidersCarriesThemAndLeavesThemWhereItTakesThem) {
    auto* holder = GameObject::Create("Holder");
    holder->transform().setPosition({0, 5});
    auto* a = Circle("A", {0, 5}, 0.5f, kBubbleLayer, &holder->transform());
    auto* b = Circle("B", {2, 5}, 0.5f, kBubbleLayer, &holder->transform());
    EXPECT_EQ(a->attachedRigidbody(), nullptr);
    auto* body = holder->AddComponent<Rigidbody2D>();
    EXPECT_EQ(a->attachedRigidbody(), body);
    EXPECT_EQ(b->attachedRigidbody(), body);
    Runtime::RunFrames(30);
    const float y = holder->transform().position().y;
    EXPECT_LT(y, 4.0f);
    // The falling body's colliders are found where it is, not where they started.
    std::array<Collider2D*, 4> found{};
    PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    EXPECT_EQ(scene.OverlapCircle({0, 5}, 0.2f, found), 0);
    EXPECT_EQ(scene.OverlapCircle({2, y}, 0.2f, found), 1);
    EXPECT_EQ(found[0], b);
    // A collider moved on the body while it falls is moved on it.
    b->transform().setLocalPosition({-2, 0, 0});
    EXPECT_EQ(scene.OverlapCircle({-2, holder->transform().position().y}, 0.2f, found), 1);

    Destroy(body);
    Runtime::Frame();
    EXPECT_EQ(a->attachedRigidbody(), nullptr);
    const float rest = holder->transform().position().y;
    Runtime::RunFrames(10);
    EXPECT_EQ(holder->transform().position().y, rest);
    EXPECT_EQ(scene.OverlapCircle({0, rest}, 0.2f, found), 1);
    EXPECT_EQ(found[0], a);
}

TEST_F(FallTest, ABodyAsleepOnTheFloorStaysPutUntilWokenThenFallsThroughTheGap) {
    Runtime::RunFrames(180);
    ASSERT_FALSE(body->IsAwake());
    // Asleep, the world is still; moving the floor away under it does not wake it (as Box2D has it).
    floor->transform().setPosition({20, 0, 0});
    Runtime::RunFrames(30);
    EXPECT_FALSE(body->IsAwake());
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    // Woken, it leaves the floor it no longer stands on and falls.
    body->AddForce({0, 0.1f}, ForceMode2D::Impulse);
    EXPECT_TRUE(body->IsAwake());
    Runtime::RunFrames(30);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

// A fast body Box2D steps (a trigger around its path keeps it out of free flight) stops at a thin wall it would
// cross within one step, also when the wall comes, or comes onto a layer the body meets, only after steps in which
// nothing solid was there to meet; a wall on a layer it does not meet it passes.
TEST_F(PhysicsFixture, AFastBodyStopsAtAThinWallItMeetsWhereverTheWallCameFrom) {
    enum class Wall { There, ComesLater, Relayered, OnAnIgnoredLayer };
    for (const Wall wall : {Wall::There, Wall::ComesLater, Wall::Relayered, Wall::OnAnIgnoredLayer}) {
        Runtime::Shutdown();
        Physics2D::ResetCollisionMatrix();
        Runtime::Init();
        Physics2D::IgnoreLayerCollision(kBubbleLayer, kTestLayer);
        Box("Trigger", {3.0f, 0.0f}, {20.0f, 2.0f}, 0.0f, kFloorLayer)->setTrigger(true);
        const bool meets = wall == Wall::There || wall == Wall::ComesLater;
        BoxCollider2D* thin = Box("Wall", {5.5f, 0.0f}, {0.1f, 4.0f}, 0.0f, meets ? kWallLayer : kTestLayer);
        if (wall == Wall::ComesLater) thin->gameObject()->SetActive(false);
        CircleCollider2D* ball = Circle("Ball", {0.0f, 0.0f}, 0.1f);
        auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
        body->setGravityScale(0.0f);
        body->setVelocity({60.0f, 0.0f});  // a unit a step: from 5 to 6 it would jump the wall
        Runtime::RunFrames(2);
        if (wall == Wall::ComesLater) thin->gameObject()->SetActive(true);
        if (wall == Wall::Relayered) thin->gameObject()->setLayer(kWallLayer);
        Runtime::RunFrames(18);
        const float x = ball->transform().position().x;
        if (wall == Wall::OnAnIgnoredLayer) {
            EXPECT_GT(x, 7.0f);
        } else {
            EXPECT_LT(x, 5.5f) << static_cast<int>(wall);
            EXPECT_GT(x, 5.0f) << static_cast<int>(wall);
        }
    }
}
