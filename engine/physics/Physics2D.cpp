/*
 * Keeps one process-wide set of 2D physics settings and passes on the changes that existing worlds
 * must hear of. Gravity goes to the worlds at once, a change to the collision matrix only marks
 * them for refiltering at their next step, and the other switches are read by the worlds when they
 * step or run a query.
 */
#include "engine/physics/Physics2D.h"

#include <array>
#include <set>

#include "engine/kernel/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {
constexpr uint32_t kAllLayers = 0xffffffffu;

struct Settings {
    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    Physics2D::SimulationMode simulationMode = Physics2D::SimulationMode::FixedUpdate;
    bool autoSyncTransforms = true;
    bool freeFlight = true;
    // Bit j of row i says whether layers i and j collide. Both halves are kept equal, because the
    // contact filter looks up only one of them.
    std::array<uint32_t, LayerMask::kLayerCount> collides;
    std::set<std::string, std::less<>> physicsScenes;
    Settings() { collides.fill(kAllLayers); }
};
Settings& S() {
    static Settings s;
    return s;
}
bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
}  // namespace

bool Physics2D::freeFlight() { return S().freeFlight; }
void Physics2D::setFreeFlight(bool on) { S().freeFlight = on; }

Vector2 Physics2D::gravity() { return S().gravity; }
void Physics2D::setGravity(Vector2 gravity) {
    S().gravity = gravity;
    PhysicsWorld::SetGravityAll(gravity);
}

Physics2D::SimulationMode Physics2D::simulationMode() { return S().simulationMode; }
void Physics2D::setSimulationMode(SimulationMode mode) { S().simulationMode = mode; }
bool Physics2D::autoSyncTransforms() { return S().autoSyncTransforms; }
void Physics2D::setAutoSyncTransforms(bool sync) { S().autoSyncTransforms = sync; }
void Physics2D::SyncTransforms() { PhysicsWorld::SyncAll(); }

bool Physics2D::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    auto& m = S().collides;
    if (ignore) {
        // For layers 2 and 5, bit 5 leaves row 2 and bit 2 leaves row 5.
        m[layerA] &= ~(1u << layerB);
        m[layerB] &= ~(1u << layerA);
    } else {
        m[layerA] |= 1u << layerB;
        m[layerB] |= 1u << layerA;
    }
    PhysicsWorld::RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer out of range counts as not ignored, whereas its collision mask below is 0.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (S().collides[layerA] & (1u << layerB)) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
    // A full row comes back as -1.
    return ValidLayer(layer) ? static_cast<int>(S().collides[layer]) : 0;
}

void Physics2D::ResetCollisionMatrix() {
    S().collides.fill(kAllLayers);
    PhysicsWorld::RefilterAll();
}

void Physics2D::RegisterPhysicsScene(const std::string& sceneName) { S().physicsScenes.insert(sceneName); }

bool Physics2D::IsPhysicsScene(const std::string& sceneName) { return S().physicsScenes.contains(sceneName); }

PhysicsScene2D Physics2D::GetPhysicsScene(const Scene* scene) {
    // ForScene makes the world if there is none yet, so asking for a handle can create one.
    return PhysicsScene2D(PhysicsWorld::ForScene(scene)->id());
}

PhysicsScene2D Physics2D::defaultPhysicsScene() { return PhysicsScene2D(PhysicsWorld::ForScene(nullptr)->id()); }

}  // namespace Engine
