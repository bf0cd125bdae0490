#pragma once
// Plain 2D intersection tests that need no physics world.
#include "engine/core/Math.h"

namespace Engine {

class Intersection2D {
public:
    /// Where the ray from `origin` along `direction` crosses the boundary of a box (centre, half extents,
    /// turned by `angle` degrees). Returns 0 (missed), 1 (the origin lies inside or on the box: the exit point)
    /// or 2 (entry then exit), writing the points into `points` in the order the ray meets them.
    static int RayOrientedBox(Vector2 origin, Vector2 direction, Vector2 center, Vector2 halfExtents, float angle,
                              Vector2 points[2]);
};

}  // namespace Engine
