#include "board/BoardPhysicsScene.h"

#include "engine/kernel/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "shell/BubbleSceneManager.h"

namespace Morvu::BubbleGameNS {

BoardPhysicsScene* BoardPhysicsScene::Instance() {
    return dynamic_cast<BoardPhysicsScene*>(BubbleSceneManager::boardPhysicsScene);
}

void BoardPhysicsScene::Awake() {
    BubbleSceneManager::boardPhysicsScene = this;
    physicsScene = Engine::Physics2D::GetPhysicsScene(gameObject()->scene());
}

void BoardPhysicsScene::OnDestroy() {
    if (BubbleSceneManager::boardPhysicsScene == this) BubbleSceneManager::boardPhysicsScene = nullptr;
}

}  // namespace Morvu::BubbleGameNS
