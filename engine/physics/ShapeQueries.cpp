/*
 * Answers casts and overlaps by comparing distances with radii. Circle against circle is solved in
 * closed form; whatever involves a polygon goes through Box2D's b2Distance, on corners already in
 * world space and with no skin radius. The polygon cast repeats that distance query while it moves
 * the circle forward, handing the same simplex cache from step to step. A cast that misses leaves
 * the caller's contact unwritten.
 */
#include "engine/physics/ShapeQueries.h"

#include <box2d/b2_distance.h>

#include <cmath>

namespace Engine {
namespace {
// Newton steps of a cast against a polygon; the distance function along the ray is convex, so the steps
// approach the contact from before it and never pass it.
constexpr int kMaxCastIterations = 32;
// How close (world units) the swept circle must come to the surface to count as touching.
constexpr float kContactTolerance = 1e-5f;
// Below this slope (per unit travelled) the circle no longer approaches the shape.
constexpr float kMinApproach = 1e-7f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

/// Polygon corners in the form b2Distance reads, without Box2D's skin radius.
struct PolygonProxy {
    // Copies the corners before Set, because the proxy keeps a pointer to them. There is room for
    // four, so `count` must not exceed that.
    PolygonProxy(const Vector2* corners, int count) {
        for (int i = 0; i < count; ++i) vertices[i] = ToB2(corners[i]);
        proxy.Set(vertices, count, 0.0f);
    }
    PolygonProxy(const PolygonProxy&) = delete;  // the proxy points into `vertices`
    PolygonProxy& operator=(const PolygonProxy&) = delete;
    b2Vec2 vertices[4];
    b2DistanceProxy proxy;
};

/// Distance from a point to a polygon, with the nearest point on the polygon (0 inside).
float PointPolygonDistance(Vector2 p, const b2DistanceProxy& polygon, b2SimplexCache& cache, Vector2& nearest) {
    b2Vec2 point = ToB2(p);
    b2DistanceProxy pointProxy;
    pointProxy.Set(&point, 1, 0.0f);
    b2DistanceInput input;
    input.proxyA = pointProxy;
    input.proxyB = polygon;
    // Both shapes are in world space, so identity transforms make `pointB` a world point too.
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    nearest = FromB2(output.pointB);
    return output.distance;
}

// Shrinks the moving circle to a point and grows the target by its radius, then solves a quadratic
// for the ray. From (-5, 0) along (1, 0) with radius 0.5 against a unit circle at the origin:
// reach 1.5, cc = 22.75, b = -5, disc = 2.25, so t = 5 - 1.5 = 3.5, the centroid is (-1.5, 0) and
// the point (-1, 0).
bool CastAgainstCircle(Vector2 c, float targetRadius, Vector2 origin, float radius, Vector2 dir, float maxDistance,
                       CastContact& out) {
    const float reach = radius + targetRadius;
    Vector2 m = origin - c;
    float cc = Vector2::Dot(m, m) - reach * reach;
    if (cc <= 0.0f) {
        float d = m.Magnitude();
        out.distance = 0.0f;
        out.centroid = origin;
        // With the centres nearly coincident there is no direction to normalise, so the normal
        // faces back along the cast.
        out.normal = d > 1e-6f ? m / d : -dir;
        out.point = c + out.normal * targetRadius;
        return true;
    }
    float b = Vector2::Dot(m, dir);
    // Starting outside and moving away or sideways can't lead to a contact.
    if (b >= 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry into the grown circle; the larger one is the way out. The
    // formula relies on `dir` having unit length.
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    out.distance = std::max(t, 0.0f);
    out.centroid = origin + dir * out.distance;
    out.normal = (out.centroid - c).Normalized();
    out.point = c + out.normal * targetRadius;
    return true;
}

bool CastAgainstPolygon(const ColliderGeometry& g, Vector2 origin, float radius, Vector2 dir, float maxDistance,
                        CastContact& out) {
    PolygonProxy polygon(g.vertices, g.count);
    b2SimplexCache cache;
    cache.count = 0;

    Vector2 nearest;
    float t = 0.0f;
    Vector2 p = origin;
    float d = PointPolygonDistance(p, polygon.proxy, cache, nearest);
    if (d <= radius) {
        out.distance = 0.0f;
        out.centroid = origin;
        out.normal = d > 1e-6f ? (origin - nearest) / d : -dir;
        out.point = nearest;
        return true;
    }
    for (int i = 0; i < kMaxCastIterations; ++i) {
        // Here `d` is greater than the radius, so the division holds for any radius that is not
        // negative.
        Vector2 n = (p - nearest) / d;
        float slope = Vector2::Dot(dir, n);
        // The distance is convex along the ray: once it stops falling it won't fall again, so this
        // is a miss.
        if (slope > -kMinApproach) return false;
        // Travels as far as the gap would take to close at the present slope. With d = 5, radius
        // 0.5 and a slope of -0.6 against a flat face, the step is 4.5 / 0.6 = 7.5 and lands on
        // the contact.
        t += (d - radius) / -slope;
        if (t > maxDistance) return false;
        p = origin + dir * t;
        d = PointPolygonDistance(p, polygon.proxy, cache, nearest);
        if (d - radius <= kContactTolerance) break;
    }
    // The loop can also end by running out of steps; a circle still short of the surface then
    // counts as a miss.
    if (d - radius > kContactTolerance) return false;
    out.distance = t;
    out.centroid = p;
    // A cast with radius 0 ends practically on the surface, where `p - nearest` is too short to
    // give a direction.
    out.normal = d > 1e-6f ? (p - nearest) / d : -dir;
    out.point = nearest;
    return true;
}
}  // namespace

bool ShapeQueries::CircleCast(const ColliderGeometry& target, Vector2 origin, float radius, Vector2 dir,
                              float maxDistance, CastContact& out) {
    switch (target.kind) {
        case ColliderGeometry::Kind::Circle:
            return CastAgainstCircle(target.center, target.radius, origin, radius, dir, maxDistance, out);
        case ColliderGeometry::Kind::Polygon:
            return CastAgainstPolygon(target, origin, radius, dir, maxDistance, out);
        case ColliderGeometry::Kind::None: break;
    }
    // A collider without geometry can't be hit.
    return false;
}

bool ShapeQueries::OverlapsCircle(const ColliderGeometry& target, Vector2 center, float radius) {
    switch (target.kind) {
        case ColliderGeometry::Kind::Circle: {
            float reach = radius + target.radius;
            // Comparing squares spares a root, and equality counts as touching: radii 1 and 2 with
            // centres 3 apart give 9 <= 9.
            return (center - target.center).SqrMagnitude() <= reach * reach;
        }
        case ColliderGeometry::Kind::Polygon: {
            PolygonProxy polygon(target.vertices, target.count);
            b2SimplexCache cache;
            cache.count = 0;
            Vector2 nearest;
            return PointPolygonDistance(center, polygon.proxy, cache, nearest) <= radius;
        }
        case ColliderGeometry::Kind::None: break;
    }
    return false;
}

bool ShapeQueries::OverlapsPolygon(const ColliderGeometry& target, const Vector2* vertices, int count) {
    PolygonProxy mine(vertices, count);
    // The roles swap here: the target's centre is measured against the caller's polygon. A centre
    // inside it has distance 0 and so overlaps.
    if (target.kind == ColliderGeometry::Kind::Circle) {
        b2SimplexCache cache;
        cache.count = 0;
        Vector2 nearest;
        return PointPolygonDistance(target.center, mine.proxy, cache, nearest) <= target.radius;
    }
    if (target.kind != ColliderGeometry::Kind::Polygon) return false;
    PolygonProxy theirs(target.vertices, target.count);
    b2DistanceInput input;
    input.proxyA = mine.proxy;
    input.proxyB = theirs.proxy;
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Overlapping polygons have distance 0; the small margin lets touching edges pass despite
    // rounding.
    return output.distance <= 10.0f * b2_epsilon;
}

}  // namespace Engine
