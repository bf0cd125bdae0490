// Bodies in open space are moved by the world itself: the same drops with and without that take the same paths,
// bit for bit, land on the same frames and answer the same queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/RaycastHit2D.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

std::string Bits(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(f));
    return text;
}

/// The floor trigger: writes down who lands when, and takes the body off the lander, as the game does.
class Lander : public Component, public CollisionReceiver {
public:
    std::vector<std::string>* trace = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override {
        trace->push_back("frame " + std::to_string(Time::frameCount()) + " lands " + other->gameObject()->name());
        if (Rigidbody2D* body = other->attachedRigidbody()) Destroy(body);
    }
};

/// Writes down the walls' contacts.
class WallLog : public Component, public CollisionReceiver {
public:
    std::vector<std::string>* trace = nullptr;
    int* count = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++*count;
        trace->push_back("frame " + std::to_string(Time::frameCount()) + " " + gameObject()->name() + " meets " +
                         c.gameObject()->name());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        trace->push_back("frame " + std::to_string(Time::frameCount()) + " " + gameObject()->name() + " leaves " +
                         c.gameObject()->name());
    }
};

struct DropRun {
    std::vector<std::string> trace;
    int freeBodyFrames = 0;
    int bodyFrames = 0;
    int wallContacts = 0;
    int landed = 0;
};

class FreeFlightTest : public PhysicsFixture {
protected:
    const Vector2 kGravity = Physics2D::gravity();

    void TearDown() override {
        Physics2D::setFreeFlight(true);
        Physics2D::setGravity(kGravity);
        PhysicsFixture::TearDown();
    }

    /// A board of static bubbles between two side walls and under a top wall, a floor trigger far below, and rows
    /// of bubbles cut off from the board, dropped row by row with the game's kind of impulse and spin, some hard
    /// at the walls or the top wall. Meanwhile a few are pushed, sped up or moved from outside, or have their
    /// settings changed (two glide without gravity at the side walls for a while, and one of the walls moves to
    /// meet one of them), and the world's gravity changes.
    std::vector<std::string> DropWithChildColliders(bool freeFlight, int* freeBodyFrames);
    std::vector<std::string> LandingMovesAColliderOfTheNextWorld(bool freeFlight, int* freeBodyFrames);

    DropRun Drop(bool freeFlight) {
        Runtime::Init();
        Physics2D::setFreeFlight(freeFlight);
        Physics2D::setGravity(kGravity);
        Physics2D::IgnoreLayerCollision(kBubbleLayer, kBubbleLayer);
        DropRun run;
        auto wall = [&](const char* name, Vector2 at, Vector2 size) {
            BoxCollider2D* box = Box(name, at, size);
            auto* log = box->gameObject()->AddComponent<WallLog>();
            log->trace = &run.trace;
            log->count = &run.wallContacts;
            return box;
        };
        wall("LeftWall", {-6.5f, 0.0f}, {1.0f, 40.0f});
        BoxCollider2D* rightWall = wall("RightWall", {6.5f, 0.0f}, {1.0f, 40.0f});
        wall("TopWall", {0.0f, 12.5f}, {14.0f, 1.0f});
        BoxCollider2D* floor = Box("Floor", {0.0f, -9.5f}, {40.0f, 1.0f}, 0.0f, kFloorLayer);
        floor->setTrigger(true);
        floor->gameObject()->AddComponent<Lander>()->trace = &run.trace;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 11; ++col)
                Circle("Board", {-5.0f + static_cast<float>(col) + 0.5f * static_cast<float>(row & 1),
                                 7.0f + 0.87f * static_cast<float>(row)},
                       0.5f);

        // A few of them are boxes, whose frames the queries turn.
        std::vector<Collider2D*> bubbles;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 11; ++col) {
                const float x = -5.0f + static_cast<float>(col) + (row & 1 ? 0.45f : 0.0f);
                const Vector2 at{x, 6.13f - 0.87f * static_cast<float>(row)};
                const std::string name = "Bubble" + std::to_string(bubbles.size());
                if ((row * 11 + col) % 9 == 4) bubbles.push_back(Box(name, at, {0.8f, 0.6f}, 15.0f, kBubbleLayer));
                else bubbles.push_back(Circle(name, at, 0.5f));
            }
        std::mt19937 random(7);
        std::vector<Ref<Rigidbody2D>> bodies(bubbles.size());
        auto dropRow = [&](int row) {
            for (int col = 0; col < 11; ++col) {
                const size_t i = static_cast<size_t>(row * 11 + col);
                auto* body = bubbles[i]->gameObject()->AddComponent<Rigidbody2D>();
                body->setCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
                body->setGravityScale(1.7f);
                const float sideways = static_cast<float>(static_cast<int>(random() % 5) - 2);
                Vector2 impulse = Vector2(sideways, 3.0f).Normalized() * 4.0f + Vector2(0.0f, 0.6f);
                if (col == 0 || col == 10) impulse.x *= 4.0f;     // hard at the side walls
                if (row == 1 && col == 5) impulse = {0.3f, 16.0f};  // up to the top wall
                body->AddForce(impulse, ForceMode2D::Impulse);
                body->AddTorque(static_cast<float>(static_cast<int>(random() % 25) - 12), ForceMode2D::Impulse);
                bodies[i] = body;
            }
        };

        RaycastHit2D hits[6];
        std::vector<Collider2D*> overlaps;
        ContactFilter2D bubblesOnly;
        bubblesOnly.SetLayerMask(1 << kBubbleLayer);
        const PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
        for (int frame = 0; frame < 150; ++frame) {
            if (frame % 3 == 0 && frame / 3 < 6) dropRow(frame / 3);
            // From outside, between steps: a force, a torque, a new velocity, a move.
            if (frame == 24 && bodies[14]) bodies[14]->AddForce({-40.0f, 0.0f});
            if (frame == 27 && bodies[25]) bodies[25]->AddTorque(30.0f);
            if (frame == 30 && bodies[36]) bodies[36]->setVelocity({2.0f, 5.0f});
            if (frame == 33 && bodies[47]) bodies[47]->transform().setPosition({1.0f, 2.0f});
            // Settings changed in mid-fall, and the world's gravity.
            if (frame == 36 && bodies[50]) bodies[50]->setGravityScale(0.4f);
            if (frame == 38 && bodies[51]) bodies[51]->setDrag(1.5f);
            if (frame == 40 && bodies[52]) bodies[52]->setAngularDrag(3.0f);
            if (frame == 42 && bodies[53]) bodies[53]->setMass(4.0f);
            if (frame == 44 && bodies[54]) bodies[54]->setFreezeRotation(true);
            if (frame == 46 && bodies[60]) bodies[60]->setBodyType(RigidbodyType2D::Kinematic);
            if (frame == 48 && bodies[60]) bodies[60]->setBodyType(RigidbodyType2D::Dynamic);
            if (frame == 50) Physics2D::setGravity({0.5f, -12.0f});
            // Gliding without gravity, straight at a side wall.
            if (frame == 20 && bodies[30]) {
                bodies[30]->setGravityScale(0.0f);
                bodies[30]->setVelocity({6.0f, 0.0f});
            }
            if (frame == 21 && bodies[19]) {
                bodies[19]->setGravityScale(0.0f);
                bodies[19]->setVelocity({-7.0f, 0.3f});
            }
            if (frame == 54 && bodies[30]) bodies[30]->setGravityScale(1.7f);
            // The wall it glides at comes to meet it.
            if (frame == 40) rightWall->transform().setPosition({5.7f, 0.0f});
            if (frame == 45 && bodies[19]) bodies[19]->setGravityScale(1.7f);
            Runtime::Frame();
            std::string line = "frame " + std::to_string(frame);
            for (size_t i = 0; i < bodies.size(); ++i) {
                Rigidbody2D* body = bodies[i].get();
                if (!body || !body->isActiveAndEnabled()) continue;
                ++run.bodyFrames;
                run.freeBodyFrames += body->inFreeFlight();
                const Transform& t = bubbles[i]->transform();
                line += " | " + std::to_string(i) + " " + Bits(t.position().x) + " " + Bits(t.position().y) + " " +
                        Bits(t.rotationZ());
                // Now and then the bodies are asked, and so told where free flight took them.
                if (frame % 5 == 0)
                    line += " " + Bits(body->velocity().x) + " " + Bits(body->velocity().y) + " " +
                            Bits(body->angularVelocity()) + " " + Bits(body->position().x) + " " +
                            Bits(body->rotation());
            }
            run.trace.push_back(line);
            // The queries see the bodies in free flight as they see those Box2D steps.
            std::string queries = "casts";
            const int count = scene.CircleCast({0.0f, -8.0f}, 0.3f, {0.1f, 1.0f}, 18.0f, hits, 1 << kBubbleLayer);
            for (int h = 0; h < count; ++h)
                queries += " " + hits[h].collider->gameObject()->name() + "@" + Bits(hits[h].distance);
            scene.OverlapCircle({0.0f, -3.0f}, 2.5f, bubblesOnly, overlaps);
            for (Collider2D* c : overlaps) queries += " " + c->gameObject()->name();
            run.trace.push_back(queries);
        }
        for (const std::string& line : run.trace) run.landed += line.find(" lands ") != std::string::npos;
        Runtime::Shutdown();
        return run;
    }
};

}  // namespace

TEST_F(FreeFlightTest, TheSameDropsTakeTheSamePathsLandOnTheSameFramesAndAnswerTheSameQueries) {
    const DropRun boxed = Drop(false);
    const DropRun flown = Drop(true);
    // The scene does what it is for: every bubble lands, walls are met, and most of the falling is free flight.
    EXPECT_EQ(boxed.freeBodyFrames, 0);
    EXPECT_EQ(boxed.landed, 66);
    EXPECT_GE(boxed.wallContacts, 12);
    EXPECT_GT(flown.freeBodyFrames * 2, flown.bodyFrames);
    ASSERT_EQ(boxed.trace.size(), flown.trace.size());
    for (size_t i = 0; i < boxed.trace.size(); ++i) ASSERT_EQ(boxed.trace[i], flown.trace[i]) << "line " << i;
}

namespace {

/// Bodies whose colliders sit on child objects (as a falling bubble's view carries its collider), falling through
/// open space while, from outside, a child collider is moved, one body gains a collider and another loses one,
/// one collider changes its size and one is switched off and on again. What the queries see of them each frame and
/// where the bodies go.
std::vector<std::string> FreeFlightTest::DropWithChildColliders(bool freeFlight, int* freeBodyFrames) {
    Runtime::Init();
    Physics2D::setFreeFlight(freeFlight);
    Physics2D::IgnoreLayerCollision(kBubbleLayer, kBubbleLayer);
    std::vector<Rigidbody2D*> bodies;
    std::vector<CircleCollider2D*> colliders;
    for (int i = 0; i < 6; ++i) {
        GameObject* view = GameObject::Create("View" + std::to_string(i));
        view->transform().setPosition({-5.0f + 2.0f * static_cast<float>(i), 4.0f});
        colliders.push_back(Circle("Collider" + std::to_string(i), {-5.0f + 2.0f * static_cast<float>(i), 4.0f},
                                                   0.5f, kBubbleLayer, &view->transform()));
        auto* body = view->AddComponent<Rigidbody2D>();
        body->setGravityScale(0.6f);
        body->AddForce({0.5f * static_cast<float>(i - 3), 2.0f}, ForceMode2D::Impulse);
        body->AddTorque(static_cast<float>(i), ForceMode2D::Impulse);
        bodies.push_back(body);
    }
    ContactFilter2D bubblesOnly;
    bubblesOnly.SetLayerMask(1 << kBubbleLayer);
    const PhysicsScene2D scene = Physics2D::defaultPhysicsScene();
    RaycastHit2D hits[8];
    std::vector<Collider2D*> overlaps;
    std::vector<std::string> trace;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 10) colliders[1]->transform().setLocalPosition({0.6f, 0.0f, 0.0f});
        if (frame == 14) {
            GameObject* extra = GameObject::Create("Extra", &bodies[2]->transform());
            extra->setLayer(kBubbleLayer);
            extra->transform().setLocalPosition({0.0f, 0.7f, 0.0f});
            extra->AddComponent<CircleCollider2D>()->setRadius(0.3f);
        }
        if (frame == 18) Destroy(colliders[3]);
        if (frame == 22) colliders[4]->setRadius(0.9f);
        if (frame == 26) colliders[5]->gameObject()->SetActive(false);
        if (frame == 30) colliders[5]->gameObject()->SetActive(true);
        Runtime::Frame();
        std::string line = "frame " + std::to_string(frame);
        for (Rigidbody2D* body : bodies) {
            *freeBodyFrames += body->inFreeFlight();
            const Transform& t = body->transform();
            line += " | " + Bits(t.position().x) + " " + Bits(t.position().y) + " " + Bits(t.rotationZ());
        }
        // Across the row of falling bodies, and around two of them.
        const float y = bodies[0]->transform().position().y;
        const int count = scene.CircleCast({-8.0f, y + 0.55f}, 0.1f, {1.0f, 0.0f}, 16.0f, hits, 1 << kBubbleLayer);
        line += " casts";
        for (int h = 0; h < count; ++h)
            line += " " + hits[h].collider->gameObject()->name() + "@" + Bits(hits[h].distance);
        for (int i : {2, 4}) {
            scene.OverlapCircle(bodies[static_cast<size_t>(i)]->transform().position().xy() + Vector2(0.0f, 0.8f), 0.25f,
                                bubblesOnly, overlaps);
            line += " near" + std::to_string(i);
            for (Collider2D* c : overlaps) line += " " + c->gameObject()->name();
        }
        trace.push_back(line);
    }
    Runtime::Shutdown();
    return trace;
}

}  // namespace

namespace {

/// Runs a scene without free flight and with it, each run counting the body frames it spent in free flight: the
/// first spends none, the second more than `leastFree`, and their traces agree line by line. The second's trace.
std::vector<std::string> SameWithAndWithoutFreeFlight(const std::function<std::vector<std::string>(bool, int*)>& run,
                                                      int leastFree) {
    int boxedFree = 0, flownFree = 0;
    const std::vector<std::string> boxed = run(false, &boxedFree);
    const std::vector<std::string> flown = run(true, &flownFree);
    EXPECT_EQ(boxedFree, 0);
    EXPECT_GT(flownFree, leastFree);
    EXPECT_EQ(boxed.size(), flown.size());
    for (size_t i = 0; i < std::min(boxed.size(), flown.size()); ++i) {
        EXPECT_EQ(boxed[i], flown[i]) << "line " << i;
        if (boxed[i] != flown[i]) break;
    }
    return flown;
}

}  // namespace

TEST_F(FreeFlightTest, CollidersOnChildObjectsChangedInMidFallAreSeenAsWithoutFreeFlight) {
    const std::vector<std::string> flown = SameWithAndWithoutFreeFlight(
        [&](bool freeFlight, int* freeBodyFrames) { return DropWithChildColliders(freeFlight, freeBodyFrames); },
        6 * 60 / 2);
    // The changes show: the added collider is found above its body, and the grown one reaches above its own.
    auto seen = [&](const std::string& what) {
        for (const std::string& line : flown)
            if (line.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(seen("near2 Extra"));
    EXPECT_TRUE(seen("near4 Collider4"));
}

namespace {

/// Moves a collider when its object lands on a trigger.
class MoveOnLanding : public Component, public CollisionReceiver {
public:
    Transform* target = nullptr;
    bool moved = false;
    void OnTriggerEnter2D(Collider2D*) override {
        target->setLocalPosition({0.8f, 0.0f, 0.0f});
        moved = true;
    }
};

/// A board's physics scene, in a world stepped first, with a floor trigger and a bubble falling onto it; the game
/// scene, in the world stepped next, with a body falling through open space whose collider sits on a child
/// object. The landing in the first world moves the child collider between the two worlds' steps. Where the
/// body goes, frame by frame, and from the landing on what a query at the collider's new place finds (a query
/// before it would tell the body where it is, and so have the world look at it afresh).
std::vector<std::string> FreeFlightTest::LandingMovesAColliderOfTheNextWorld(bool freeFlight, int* freeBodyFrames) {
    Runtime::Init();
    Physics2D::setFreeFlight(freeFlight);
    Physics2D::RegisterPhysicsScene("BoardPhysics");
    SceneManager::Register("BoardPhysics", [](Scene&) {});
    SceneManager::Register("Game", [](Scene&) {});
    Scene* board = SceneManager::LoadSceneImmediate("BoardPhysics");
    Scene* game = SceneManager::LoadSceneImmediate("Game");
    SceneManager::SetActiveScene(game);
    BoxCollider2D* floor = Box("Floor", {0.0f, 0.0f}, {20.0f, 1.0f}, 0.0f, kFloorLayer);
    floor->setTrigger(true);
    // The bubble hears of its landing last, after the floor: nothing syncs the world after it.
    CircleCollider2D* dropper = Circle("Dropper", {0.0f, 2.0f}, 0.5f);
    dropper->gameObject()->AddComponent<Rigidbody2D>();
    auto* mover = dropper->gameObject()->AddComponent<MoveOnLanding>();
    SceneManager::SetActiveScene(board);
    GameObject* view = GameObject::Create("View");
    view->transform().setPosition({30.0f, 10.0f});
    CircleCollider2D* child = Circle("Child", {30.0f, 10.0f}, 0.5f, kBubbleLayer, &view->transform());
    mover->target = &child->transform();
    auto* body = view->AddComponent<Rigidbody2D>();
    body->setGravityScale(0.2f);
    body->AddForce({0.0f, 1.0f}, ForceMode2D::Impulse);
    ContactFilter2D bubblesOnly;
    bubblesOnly.SetLayerMask(1 << kBubbleLayer);
    std::vector<Collider2D*> overlaps;
    std::vector<std::string> trace;
    for (int frame = 0; frame < 40; ++frame) {
        Runtime::Frame();
        *freeBodyFrames += body->inFreeFlight();
        const Vector3 at = view->transform().position();
        std::string line = "frame " + std::to_string(frame) + " " + Bits(at.x) + " " + Bits(at.y) + " found";
        if (mover->moved) {
            Physics2D::GetPhysicsScene(board).OverlapCircle(at.xy() + Vector2(0.8f, 0.0f), 0.1f, bubblesOnly, overlaps);
            for (Collider2D* c : overlaps) line += " " + c->gameObject()->name();
        }
        trace.push_back(line);
    }
    SceneManager::ClearRegistry();
    Runtime::Shutdown();
    return trace;
}

}  // namespace

TEST_F(FreeFlightTest, AColliderMovedBetweenTwoWorldsStepsIsFoundAtItsNewPlaceAsWithoutFreeFlight) {
    const std::vector<std::string> flown = SameWithAndWithoutFreeFlight(
        [&](bool freeFlight, int* freeBodyFrames) {
            return LandingMovesAColliderOfTheNextWorld(freeFlight, freeBodyFrames);
        },
        20);
    ASSERT_FALSE(flown.empty());
    EXPECT_EQ(flown.back().substr(flown.back().find(" found")), " found Child") << "the landing moved it there";
}
