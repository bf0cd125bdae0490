#pragma once
// Forward declarations of the 2D physics types.

namespace Engine {
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class CollisionReceiver;
class Physics2D;
class PhysicsScene2D;
class PhysicsWorld;
class Rigidbody2D;
struct Collision2D;
struct ContactFilter2D;
struct LayerMask;
struct RaycastHit2D;
}  // namespace Engine
