#pragma once
// Components that want contact and trigger callbacks derive from this beside Component.
#include "engine/physics/Collision2D.h"

namespace Engine {

/// Receives the contacts of the colliders on its object (and of the colliders attached to its rigid body).
/// Called after the fixed step that found the contact.
class CollisionReceiver {
public:
    virtual ~CollisionReceiver() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

}  // namespace Engine
