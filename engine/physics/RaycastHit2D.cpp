/*
 * Looks up the transform and the attached body through the hit collider; a miss has no collider
 * and gives null.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/kernel/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace Engine
