/*
 * Resolves the other party of a contact to its object and transform. The rigid body comes first
 * because the collider may sit on a child object; with neither set, both give null.
 */
#include "engine/physics/Collision2D.h"

#include "engine/kernel/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

GameObject* Collision2D::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    GameObject* object = gameObject();
    return object ? &object->transform() : nullptr;
}

}  // namespace Engine
