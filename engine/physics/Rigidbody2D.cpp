/*
 * Keeps a body's settings in the component, where they outlast the Box2D body, and passes them on
 * while there is one. Motion can stand in two places: in the Box2D body, or in the world's flight
 * record while the body is in free flight and unsettled. LiveBody joins the two, syncing the world
 * and then settling the record into Box2D before it hands the body out. Mass takes a slower path
 * through the world's queue, because it is worked out from the shapes.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/kernel/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached by a value outside the enum, which then counts as dynamic.
    return b2_dynamicBody;
}
}  // namespace

// `m_link` is left out on purpose of the list and takes its defaults: two components must not
// claim one b2Body or one place in the world's lists.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      m_bodyType(other.m_bodyType),
      m_collisionDetection(other.m_collisionDetection),
      m_gravityScale(other.m_gravityScale),
      m_mass(other.m_mass),
      m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag),
      m_freezeRotation(other.m_freezeRotation) {}

Rigidbody2D::~Rigidbody2D() {
    // A body destroyed while still registered has to leave the world, which would otherwise keep a
    // dangling pointer.
    if (m_link.world) m_link.world->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::ForScene(gameObject()->scene())->AddBody(this); }

void Rigidbody2D::OnDisable() {
    // Uses the world remembered in the link instead of asking the scene again, so the removal
    // reaches the world that holds the body.
    if (m_link.world) m_link.world->RemoveBody(this);
}

// The order matters: Sync may change the link, so the body pointer is read after it, and Settle
// comes last so that the caller sees the motion of free flight.
b2Body* Rigidbody2D::LiveBody() const {
    if (!m_link.world) return nullptr;
    m_link.world->Sync();
    Settle();
    return m_link.body;
}

// Const because it changes the world's record and the Box2D body, not the component. The flag
// makes it cheap to repeat: once settled, further calls return before touching Box2D.
void Rigidbody2D::Settle() const {
    if (m_link.freeIndex < 0) return;
    auto& flight = m_link.world->FlightOf(this);
    if (!flight.unsettled) return;
    flight.unsettled = false;
    // As Box2D's step would leave it. A velocity that is not zero wakes the body, which also starts its sleep clock
    // again, as Box2D's step does for a body as fast as one in free flight.
    const auto& f = flight.free;
    m_link.body->SetTransform({f.x, f.y}, f.angle);
    m_link.body->SetLinearVelocity({f.vx, f.vy});
    m_link.body->SetAngularVelocity(f.angularVelocity);
}

void Rigidbody2D::ForgetFreeKick() {
    // The flight record is found by the body's place in the world, so a link without an index has
    // nothing to reset.
    if (m_link.world && m_link.index >= 0) m_link.world->FlightOf(this).freeEpoch = 0;
}

void Rigidbody2D::ApplySettings() {
    b2Body* b = m_link.body;
    if (!b) return;
    // Settling comes before the changes: SetType can clear velocities and recompute mass, and
    // flight values written afterwards would undo that.
    Settle();
    ForgetFreeKick();
    b->SetType(ToB2(m_bodyType));
    b->SetGravityScale(m_gravityScale);
    b->SetLinearDamping(m_drag);
    b->SetAngularDamping(m_angularDrag);
    b->SetFixedRotation(m_freezeRotation);
    b->SetBullet(m_collisionDetection == CollisionDetectionMode2D::Continuous);
    // A sleeping body is not stepped, so it is woken to respond to its new settings; a static one
    // has no motion to wake for.
    b->SetAwake(m_bodyType != RigidbodyType2D::Static);
    m_link.massDirty = true;
    if (m_link.world) m_link.world->QueueMass(this);
}

// Recomputes mass and inertia from the shapes, then scales both to `m_mass`. The dirty mark is
// cleared even when there is no dynamic body to work on.
void Rigidbody2D::ApplyMass() {
    b2Body* b = m_link.body;
    m_link.massDirty = false;
    Settle();
    ForgetFreeKick();
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    // Without positive mass on both sides there is no usable ratio, so Box2D's own figures stay.
    if (data.mass <= 0.0f || m_mass <= 0.0f) return;
    // Keep the shapes' spread of mass but scale it to the body's mass.
    float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    float ratio = m_mass / data.mass;
    data.I = centreInertia * ratio + m_mass * b2Dot(data.center, data.center);
    data.mass = m_mass;
    b->SetMassData(&data);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    m_bodyType = type;
    ApplySettings();
    if (m_link.world) m_link.world->QueueMass(this);
}

void Rigidbody2D::setGravityScale(float scale) {
    m_gravityScale = scale;
    ForgetFreeKick();
    if (m_link.body) {
        m_link.body->SetGravityScale(scale);
        // A body asleep would otherwise hang where it is under the new gravity.
        m_link.body->SetAwake(true);
    }
}

void Rigidbody2D::setMass(float mass) {
    m_mass = mass;
    m_link.massDirty = true;
    if (m_link.world) m_link.world->QueueMass(this);
}

void Rigidbody2D::setDrag(float drag) {
    m_drag = drag;
    ForgetFreeKick();
    if (m_link.body) m_link.body->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    m_angularDrag = drag;
    ForgetFreeKick();
    if (m_link.body) m_link.body->SetAngularDamping(drag);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    ForgetFreeKick();
    if (m_link.body) {
        // SetFixedRotation stops the spin when the setting changes; settling after it would put
        // the old spin back.
        Settle();
        // Box2D works the mass out again from the shapes: the body's own mass goes back on at the next sync.
        m_link.body->SetFixedRotation(freeze);
        if (m_link.world) m_link.world->QueueMass(this);
    }
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    m_collisionDetection = mode;
    if (m_link.body) m_link.body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::velocity() const {
    // Reads the flight record directly, which spares a sync and a settle for a mere look at the
    // velocity.
    if (m_link.freeIndex >= 0) {
        const auto& flight = m_link.world->FlightOf(this);
        if (flight.unsettled) return {flight.free.vx, flight.free.vy};
    }
    b2Body* b = m_link.body;
    return b ? Vector2(b->GetLinearVelocity().x, b->GetLinearVelocity().y) : Vector2();
}

void Rigidbody2D::setVelocity(Vector2 v) {
    if (b2Body* b = LiveBody()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (m_link.freeIndex >= 0) {
        const auto& flight = m_link.world->FlightOf(this);
        // The record holds radians per second, as Box2D does; degrees exist only at this class's
        // interface.
        if (flight.unsettled) return flight.free.angularVelocity * kRad2Deg;
    }
    return m_link.body ? m_link.body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = LiveBody()) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = LiveBody()) return {b->GetPosition().x, b->GetPosition().y};
    // Outside a world the transform is the sole source of the position.
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = LiveBody()) return b->GetAngle() * kRad2Deg;
    return transform().rotationZ();
}

// An impulse changes the velocity at once, while a force acts over the coming step. On a mass of
// 2, an impulse of 6 adds 3 units per second; a force of 6 over a step of 0.02 s adds 0.06.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = LiveBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse) {
        b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
        return;
    }
    // Box2D keeps the force to itself until the step: a body in free flight hands that step back to it.
    b->ApplyForceToCenter({force.x, force.y}, true);
    m_link.pushed = true;
    m_link.world->m_forcesApplied = true;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = LiveBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse) {
        b->ApplyAngularImpulse(torque, true);
        return;
    }
    b->ApplyTorque(torque, true);
    m_link.pushed = true;
    m_link.world->m_forcesApplied = true;
}

// Asks Box2D's flag as it stands, without a sync; false when there is no body.
bool Rigidbody2D::IsAwake() const { return m_link.body && m_link.body->IsAwake(); }

}  // namespace Engine
