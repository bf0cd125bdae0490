#pragma once
// The 2D physics settings and the physics worlds: one per registered physics scene, one shared by the rest.
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsScene2D.h"

namespace Engine {

class Scene;

class Physics2D {
public:
    /// Who steps the physics worlds: the fixed step of every frame, or the game's own code.
    enum class SimulationMode { FixedUpdate, Script };

    static SimulationMode simulationMode();
    /// In Script mode the fixed steps leave the worlds where they are.
    static void setSimulationMode(SimulationMode mode);
    /// Whether queries first bring the worlds up to date with moved transforms (true by default).
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool sync);
    /// Brings every world up to date with moved transforms now.
    static void SyncTransforms();

    /// Whether the worlds move a falling body themselves while nothing it could meet is near it (on by default).
    /// Off, Box2D steps every body; either way every body takes the same path, bit for bit.
    static bool freeFlight();
    static void setFreeFlight(bool on);

    static Vector2 gravity();
    static void setGravity(Vector2 gravity);
    /// Whether casts report trigger colliders (true by default).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    /// The collision matrix: whether bodies on two layers pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layers that collide with `layer`.
    static int GetLayerCollisionMask(int layer);
    /// Every layer collides with every layer again.
    static void ResetCollisionMatrix();

    /// Scenes of this name get a physics world of their own when loaded.
    static void RegisterPhysicsScene(const std::string& sceneName);
    static bool IsPhysicsScene(const std::string& sceneName);
    /// The world the objects of `scene` live in: its own for a physics scene, else the shared one.
    static PhysicsScene2D GetPhysicsScene(const Scene* scene);
    static PhysicsScene2D defaultPhysicsScene();

    // Box2D solver iterations per fixed step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
};

}  // namespace Engine
