#pragma once
// What a collision callback is told about the contact and the other party.
#include "engine/core/Math.h"
#include "engine/physics/fwd.h"

namespace Engine {

class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point{};
    /// Points from the other collider towards the one receiving the callback.
    Vector2 normal{};
};

struct Collision2D {
    /// The other collider.
    Collider2D* collider = nullptr;
    /// The collider of the object receiving the callback.
    Collider2D* otherCollider = nullptr;
    /// The other collider's rigid body, if any.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of the other party relative to the receiving one.
    Vector2 relativeVelocity{};
    int contactCount = 0;
    ContactPoint2D contacts[2];

    /// The other party's object: its rigid body's object, else its collider's.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace Engine
