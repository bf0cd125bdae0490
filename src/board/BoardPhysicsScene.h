#pragma once
// The component of the board's own physics scene.
#include "engine/kernel/Component.h"
#include "engine/physics/PhysicsScene2D.h"

namespace Morvu::BubbleGameNS {

/// Lives in the "BoardPhysics" scene beside the game scene: the parents of the board's colliders and walls,
/// and the handle of that scene's own 2D physics world. Board-local coordinates are its world coordinates.
class BoardPhysicsScene : public Engine::Component {
public:
    static constexpr const char* kSceneName = "BoardPhysics";

    /// The registered one, or null.
    static BoardPhysicsScene* Instance();
    /// The component of the "BoardPhysics" scene while it exists; set and cleared by that component.
    static inline Engine::Component* s_sceneObject = nullptr;
    /// Registers the "BoardPhysics" scene (its own physics world, this component with the board and
    /// wall parents) so that it can be loaded by name.
    static void RegisterScene();

    /// Parent of the board bubbles' colliders.
    Engine::Transform* boardTransform = nullptr;
    Engine::Transform* wallTransform = nullptr;
    Engine::PhysicsScene2D physicsScene;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Morvu::BubbleGameNS
