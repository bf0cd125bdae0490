/*
 * Registers a scene whose builder creates the component and its two parent transforms, while Awake
 * publishes the component through the static pointer and fetches the physics world of its scene.
 */
#include "board/BoardPhysicsScene.h"

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/Physics2D.h"

namespace Morvu::BubbleGameNS {

BoardPhysicsScene* BoardPhysicsScene::Instance() {
    return dynamic_cast<BoardPhysicsScene*>(s_sceneObject);
}

void BoardPhysicsScene::RegisterScene() {
    Engine::Physics2D::RegisterPhysicsScene(kSceneName);
    Engine::SceneManager::Register(kSceneName, [](Engine::Scene&) {
        Engine::GameObject* root = Engine::GameObject::Create(kSceneName);
        auto* physics = root->AddComponent<BoardPhysicsScene>();
        physics->boardTransform = &Engine::GameObject::Create("Board", &root->transform())->transform();
        physics->wallTransform = &Engine::GameObject::Create("Wall", &root->transform())->transform();
    });
}

void BoardPhysicsScene::Awake() {
    s_sceneObject = this;
    physicsScene = Engine::Physics2D::GetPhysicsScene(gameObject()->scene());
}

void BoardPhysicsScene::OnDestroy() {
    // Clears the pointer only while it still names this component, so destroying an older one
    // cannot unregister its successor.
    if (s_sceneObject == this) s_sceneObject = nullptr;
}

}  // namespace Morvu::BubbleGameNS
