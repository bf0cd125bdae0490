/*
 * Gives each test a running engine with four named layers, then shuts it down and resets layer
 * names and collision matrix, so that one test's settings do not reach the next. Static helpers
 * build an object, place it and add a collider to it; being static, they also serve inside scene
 * loaders that capture nothing. A component added to an object records the callbacks it receives,
 * for a test to compare after running frames.
 */
#pragma once
// A fresh runtime with named layers for every physics test, and helpers to place colliders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace PhysicsTest {

// Layers are bit positions in query masks: 1 << kBubbleLayer is 256. The numbers must stay
// distinct, or filtering by layer could not tell the shapes apart.
constexpr int kBubbleLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kFloorLayer = 10;
constexpr int kTestLayer = 11;

class PhysicsFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this calls it first, since the helpers create objects in
    // the running runtime.
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::LayerMask::SetLayerName(kBubbleLayer, "Bubble");
        Engine::LayerMask::SetLayerName(kWallLayer, "Wall");
        Engine::LayerMask::SetLayerName(kFloorLayer, "Floor");
        Engine::LayerMask::SetLayerName(kTestLayer, "CollisionTest");
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::LayerMask::ResetLayerNames();
        Engine::Physics2D::ResetCollisionMatrix();
    }

    // The position is in world space even under a parent: at (1, 3) below an unturned, unscaled
    // parent at (0, 3), the circle gets the local offset (1, 0).
    static Engine::CircleCollider2D* Circle(const std::string& name, Engine::Vector2 at, float radius,
                                            int layer = kBubbleLayer, Engine::Transform* parent = nullptr) {
        auto* object = Engine::GameObject::Create(name, parent);
        object->setLayer(layer);
        object->transform().setPosition(at);
        auto* c = object->AddComponent<Engine::CircleCollider2D>();
        c->setRadius(radius);
        return c;
    }
    // The size is the full width and height, so {10, 1} at the origin has its top at 0.5; the
    // angle is in degrees.
    static Engine::BoxCollider2D* Box(const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                                      float angle = 0.0f, int layer = kWallLayer) {
        auto* object = Engine::GameObject::Create(name);
        object->setLayer(layer);
        object->transform().setPosition(at);
        object->transform().setRotationZ(angle);
        auto* b = object->AddComponent<Engine::BoxCollider2D>();
        b->setSize(size);
        return b;
    }
    /// Loads a physics scene "BoardPhysics" with a circle "BoardBubble" at (0, 5) and a plain scene "Game" with
    /// a circle "GameBubble" at (0, 8); the first and the second.
    static std::pair<Engine::Scene*, Engine::Scene*> LoadBoardAndGameScenes() {
        // This registration sets the board apart: "Game" has none and shares the default physics
        // world.
        Engine::Physics2D::RegisterPhysicsScene("BoardPhysics");
        Engine::SceneManager::Register("BoardPhysics", [](Engine::Scene&) { Circle("BoardBubble", {0, 5}, 0.5f); });
        Engine::SceneManager::Register("Game", [](Engine::Scene&) { Circle("GameBubble", {0, 8}, 0.5f); });
        Engine::Scene* board = Engine::SceneManager::LoadSceneImmediate("BoardPhysics");
        return {board, Engine::SceneManager::LoadSceneImmediate("Game")};
    }
};

/// Writes down every contact and trigger callback its object receives.
class ContactLog : public Engine::Component, public Engine::CollisionReceiver {
public:
    std::vector<std::string> events;
    // Filled on enter only, so its indices match the enter events, not the whole event list.
    std::vector<Engine::Collision2D> collisions;
    int enterFrame = -1;

    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        events.push_back("enter " + c.gameObject()->name());
        collisions.push_back(c);
        // Keeps the frame of the first contact; later ones leave it alone, and -1 means there was
        // none.
        if (enterFrame < 0) enterFrame = Engine::Time::frameCount();
    }
    void OnCollisionExit2D(const Engine::Collision2D& c) override { events.push_back("exit " + c.gameObject()->name()); }
    void OnTriggerEnter2D(Engine::Collider2D* other) override {
        events.push_back("trigger enter " + other->gameObject()->name());
    }
    void OnTriggerExit2D(Engine::Collider2D* other) override {
        events.push_back("trigger exit " + other->gameObject()->name());
    }
};

}  // namespace PhysicsTest
