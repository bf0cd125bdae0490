#pragma once
// The level map's own physics scene "LevelMapPhysics": the colliders that stand for the map's entries and pages.
#include "engine/kernel/Component.h"
#include "engine/physics/PhysicsScene2D.h"

namespace Morvu::LevelMapNS {

/// Lives at the root of the "LevelMapPhysics" scene, which has a 2D physics world of its own; every map
/// collider is a child of `rootTransform`. Registers itself as `LevelSceneManager::levelMapPhysics`.
class LevelMapPhysics : public Engine::Component {
public:
    static constexpr const char* kSceneName = "LevelMapPhysics";
    /// The layers of the map's colliders: entries, background pages and decorations.
    static constexpr const char* kPointLayer = "LevelMapPoint";
    static constexpr const char* kBackgroundLayer = "LevelMapBackground";
    static constexpr const char* kDecorationLayer = "LevelMapDecoration";

    /// Registers the scene so that it loads by name, and names the map's layers where no layer carries
    /// those names yet (each takes the highest free layer).
    static void RegisterScene();
    /// Names the map's layers (see RegisterScene); safe to call more than once.
    static void ApplyLayers();

    Engine::PhysicsScene2D physicsScene;
    Engine::Transform* rootTransform = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Morvu::LevelMapNS
