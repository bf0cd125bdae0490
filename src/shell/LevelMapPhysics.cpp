/*
 * Gives the level map's colliders a 2D physics world of their own, apart from the scene the map is
 * drawn in. Registration names the layers first and then records a factory, which builds the root
 * and its collider parent when the scene loads. The component then publishes itself for other code
 * to find.
 */
#include "shell/LevelMapPhysics.h"

#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "shell/LevelSceneManager.h"

namespace Morvu::LevelMapNS {

void LevelMapPhysics::ApplyLayers() {
    for (const char* name : {kPointLayer, kBackgroundLayer, kDecorationLayer}) {
        if (Engine::LayerMask::NameToLayer(name) >= 0) continue;
        // The search runs from the top layer down and stops at 8, so layers 0 to 7 are never
        // renamed. A name that finds no free layer is logged and skipped, and the remaining names
        // still get their turn.
        int layer = Engine::LayerMask::kLayerCount - 1;
        while (layer >= 8 && !Engine::LayerMask::LayerToName(layer).empty()) --layer;
        if (layer < 8) {
            Engine::Log::Error(std::string("No free physics layer for ") + name);
            continue;
        }
        Engine::LayerMask::SetLayerName(layer, name);
    }
}

void LevelMapPhysics::RegisterScene() {
    ApplyLayers();
    Engine::Physics2D::RegisterPhysicsScene(kSceneName);
    Engine::SceneManager::Register(kSceneName, [](Engine::Scene&) {
        Engine::GameObject* root = Engine::GameObject::Create(kSceneName);
        auto* physics = root->AddComponent<LevelMapPhysics>();
        physics->rootTransform = &Engine::GameObject::Create("Colliders", &root->transform())->transform();
    });
}

void LevelMapPhysics::Awake() {
    physicsScene = Engine::Physics2D::GetPhysicsScene(gameObject()->scene());
    LevelSceneManager::levelMapPhysics = this;
}

void LevelMapPhysics::OnDestroy() {
    // The pointer is cleared only while it still names this object, so a newer instance that has
    // replaced it stays published.
    if (LevelSceneManager::levelMapPhysics == this) LevelSceneManager::levelMapPhysics = nullptr;
}

}  // namespace Morvu::LevelMapNS
