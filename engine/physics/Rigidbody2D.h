#pragma once
// A 2D rigid body: moves its object and the colliders on it and below it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/physics/fwd.h"

class b2Body;

namespace Engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return m_bodyType; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }

    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale);
    /// The body's mass in kilograms (1 unless set); the colliders' shapes spread it.
    float mass() const { return m_mass; }
    void setMass(float mass);
    float drag() const { return m_drag; }
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return m_freezeRotation; }
    void setFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetectionMode() const { return m_collisionDetection; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);

    /// Units per second.
    Vector2 velocity() const;
    void setVelocity(Vector2 velocity);
    /// Degrees per second, counterclockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// World position and z rotation (degrees) of the body.
    Vector2 position() const;
    float rotation() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Counterclockwise torque (N·m), or an angular impulse with ForceMode2D::Impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;
    /// Whether the world moves the body itself for now, nothing it could meet being near (see Physics2D).
    bool inFreeFlight() const { return m_link.freeIndex >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// The body's place in the physics world (a copied body starts without one). What a step of free flight
    /// reads and writes stands in the world's own record of the body (its flight), not here.
    struct Link {
        b2Body* body = nullptr;
        std::vector<Collider2D*> colliders;  // the colliders whose fixtures sit on this body
        // Hierarchy change stamp of the object when physics last placed it; while the world's flight record of the
        // body holds a later one (and its colliders' with it), that one stands.
        uint64_t stamp = 0;
        int freeIndex = -1;  // place in the world's bodies in free flight, or -1 while Box2D steps it
        bool pushed = false;  // a force or torque waits for the next step
        PhysicsWorld* world = nullptr;
        int index = -1;      // place in the world's bodies (and in its flight records)
        int pending = -1;    // place in the world's list of bodies to bring up to date
        int massPending = -1;
        bool massDirty = true;
    };
    /// The Box2D body, brought up to date with the transforms first; null while the body is not in a world.
    b2Body* LiveBody() const;
    /// Tells the Box2D body where free flight has taken it, before anything reads or changes it.
    void Settle() const;
    void ApplySettings();
    void ApplyMass();
    /// A setting of the Box2D body changed: the next step of free flight reads the body again.
    void ForgetFreeKick();

    Link m_link;
    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    CollisionDetectionMode2D m_collisionDetection = CollisionDetectionMode2D::Discrete;
    float m_gravityScale = 1.0f;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_freezeRotation = false;
};

}  // namespace Engine
