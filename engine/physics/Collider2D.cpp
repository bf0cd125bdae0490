/*
 * Ties a collider's lifetime and settings to the physics world of its object's scene. Enabling
 * adds or unparks it, disabling parks or removes it, and m_link records its place there
 * throughout. Setting changes are only queued, so the getters that depend on them call Sync on the
 * world before reading.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_fixture.h>

#include "engine/kernel/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

// m_link is left at its defaults, because sharing the source's fixture or body would give them two
// owners.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), m_offset(other.m_offset), m_isTrigger(other.m_isTrigger) {}

// Tests m_link.world rather than liveWorld(), so a parked collider, which still has a kept body or
// fixture there, is removed too.
Collider2D::~Collider2D() {
    if (m_link.world) m_link.world->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::ForScene(gameObject()->scene());
    if (m_link.parked) {
        if (m_link.world == world) {
            world->UnparkCollider(this);
            return;
        }
        // Must come before AddCollider, since m_link can describe a place in only one world.
        m_link.world->RemoveCollider(this);  // its object went to another scene meanwhile
    }
    world->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (!m_link.world) return;
    // A collider whose object goes for good gives its body back now; one only switched off keeps it.
    if (gameObject()->isDestroyPending()) m_link.world->RemoveCollider(this);
    else m_link.world->ParkCollider(this);
}

void Collider2D::PrefetchSwitchOff(int stage) const {
    if (stage <= 0) {
        PrefetchLines(&m_link, sizeof(m_link));
        return;
    }
    if (m_link.world != nullptr && !m_link.parked) m_link.world->PrefetchPark(*this);
}

// Without a world the flag alone records the change.
void Collider2D::MarkShapeChanged() {
    m_link.dirty = true;
    if (m_link.world) m_link.world->QueueCollider(this);
}

void Collider2D::setTrigger(bool trigger) {
    // An unchanged value returns early to avoid queueing a needless update.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    MarkShapeChanged();
}

void Collider2D::setOffset(Vector2 offset) {
    m_offset = offset;
    MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (m_link.parked) return nullptr;
    if (m_link.world) m_link.world->Sync();
    return m_link.body;
}

ColliderGeometry Collider2D::worldGeometry() const {
    // A parked collider reports an empty shape of kind None, which bounds() turns into an empty
    // Rect.
    if (m_link.parked) return {};
    if (m_link.world) m_link.world->Sync();
    return PhysicsWorld::WorldGeometry(*this);
}

Rect Collider2D::bounds() const {
    ColliderGeometry g = worldGeometry();
    if (g.kind == ColliderGeometry::Kind::Circle)
        return {g.center.x - g.radius, g.center.y - g.radius, 2 * g.radius, 2 * g.radius};
    if (g.kind != ColliderGeometry::Kind::Polygon || g.count == 0) return {};
    // Starts from the first corner rather than zero, so a shape far from the origin does not
    // stretch its box to include it.
    Vector2 lo = g.vertices[0], hi = g.vertices[0];
    for (int i = 1; i < g.count; ++i) {
        lo = {std::min(lo.x, g.vertices[i].x), std::min(lo.y, g.vertices[i].y)};
        hi = {std::max(hi.x, g.vertices[i].x), std::max(hi.y, g.vertices[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

PhysicsScene2D Collider2D::physicsScene() const {
    // A switched-off collider has no live world, so the answer then comes from its object's scene.
    if (PhysicsWorld* world = liveWorld()) return PhysicsScene2D(world->id());
    return gameObject() ? Physics2D::GetPhysicsScene(gameObject()->scene()) : PhysicsScene2D();
}

}  // namespace Engine
