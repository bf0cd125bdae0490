#pragma once
// One answer of a cast query.
#include "engine/core/Math.h"
#include "engine/physics/fwd.h"

namespace Engine {

class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The centre of the moving circle at the moment of contact (the origin when it touched there already).
    Vector2 centroid{};
    /// The contact point on the collider's surface.
    Vector2 point{};
    /// The surface normal at the contact, pointing out of the collider towards the moving circle.
    Vector2 normal{};
    /// How far the circle travelled along the direction before it touched; 0 when touching at the origin.
    float distance = 0.0f;
    /// `distance` as a share of the cast's length.
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
};

}  // namespace Engine
