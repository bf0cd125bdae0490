#pragma once
// Exact shape tests behind the physics queries: a swept circle against a shape, and overlaps.
#include "engine/physics/Collider2D.h"

namespace Engine {

/// Where a swept circle first touches a shape.
struct CastContact {
    float distance = 0.0f;
    Vector2 centroid{};
    Vector2 point{};
    Vector2 normal{};
};

class ShapeQueries {
public:
    /// A circle of `radius` moving from `origin` along the unit vector `dir` for at most `maxDistance`,
    /// against `target` (world space). Touching at the origin already is a contact at distance 0.
    static bool CircleCast(const ColliderGeometry& target, Vector2 origin, float radius, Vector2 dir, float maxDistance,
                           CastContact& out);
    /// True when the circle overlaps or touches `target`.
    static bool OverlapsCircle(const ColliderGeometry& target, Vector2 center, float radius);
    /// True when the convex polygon overlaps or touches `target`.
    static bool OverlapsPolygon(const ColliderGeometry& target, const Vector2* vertices, int count);
};

}  // namespace Engine
