/*
 * Intersects a ray with a turned box by moving the ray into the box's own axes and clipping it
 * against one pair of parallel sides at a time.
 */
#include "engine/physics/Intersection2D.h"

#include <cmath>
#include <limits>

namespace Engine {

int Intersection2D::RayOrientedBox(Vector2 origin, Vector2 direction, Vector2 center, Vector2 halfExtents, float angle,
                                   Vector2 points[2]) {
    // With a unit direction, the t values below are distances; a zero direction counts as a miss.
    Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return 0;
    float rad = angle * kDeg2Rad;
    Vector2 axisX{std::cos(rad), std::sin(rad)};
    Vector2 axisY{-axisX.y, axisX.x};
    Vector2 rel = origin - center;
    const float o[2] = {Vector2::Dot(rel, axisX), Vector2::Dot(rel, axisY)};
    const float d[2] = {Vector2::Dot(dir, axisX), Vector2::Dot(dir, axisY)};
    const float h[2] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 2; ++i) {
        // Parallel to these sides, the ray can only miss by starting outside them, and dividing by
        // d[i] would be meaningless.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < -h[i] || o[i] > h[i]) return 0;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only while inside both pairs, so the latest entry and earliest
        // exit count. From (-5, 0) along +x, an unturned box at the origin with half extents 1
        // gives 4 and 6, hence points (-1, 0) and (1, 0).
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return 0;
    }
    // The whole box lies behind the origin.
    if (tExit < 0.0f) return 0;
    if (tEnter <= 0.0f) {
        points[0] = origin + dir * tExit;
        return 1;
    }
    points[0] = origin + dir * tEnter;
    points[1] = origin + dir * tExit;
    return 2;
}

}  // namespace Engine
