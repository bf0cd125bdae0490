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

/// Distance from a point to a polygon, with the nearest point on the polygon (0 inside).
float PointPolygonDistance(Vector2 p, const b2DistanceProxy& polygon, b2SimplexCache& cache, Vector2& nearest) {
    b2Vec2 point = ToB2(p);
    b2DistanceProxy pointProxy;
    pointProxy.Set(&point, 1, 0.0f);
    b2DistanceInput input;
    input.proxyA = pointProxy;
    input.proxyB = polygon;
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    nearest = FromB2(output.pointB);
    return output.distance;
}

bool CastAgainstCircle(Vector2 c, float targetRadius, Vector2 origin, float radius, Vector2 dir, float maxDistance,
                       CastContact& out) {
    const float reach = radius + targetRadius;
    Vector2 m = origin - c;
    float cc = Vector2::Dot(m, m) - reach * reach;
    if (cc <= 0.0f) {
        float d = m.Magnitude();
        out.distance = 0.0f;
        out.centroid = origin;
        out.normal = d > 1e-6f ? m / d : -dir;
        out.point = c + out.normal * targetRadius;
        return true;
    }
    float b = Vector2::Dot(m, dir);
    if (b >= 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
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
    b2Vec2 vertices[4];
    for (int i = 0; i < g.count; ++i) vertices[i] = ToB2(g.vertices[i]);
    b2DistanceProxy polygon;
    polygon.Set(vertices, g.count, 0.0f);
    b2SimplexCache cache;
    cache.count = 0;

    Vector2 nearest;
    float t = 0.0f;
    Vector2 p = origin;
    float d = PointPolygonDistance(p, polygon, cache, nearest);
    if (d <= radius) {
        out.distance = 0.0f;
        out.centroid = origin;
        out.normal = d > 1e-6f ? (origin - nearest) / d : -dir;
        out.point = nearest;
        return true;
    }
    for (int i = 0; i < kMaxCastIterations; ++i) {
        Vector2 n = (p - nearest) / d;
        float slope = Vector2::Dot(dir, n);
        if (slope > -kMinApproach) return false;
        t += (d - radius) / -slope;
        if (t > maxDistance) return false;
        p = origin + dir * t;
        d = PointPolygonDistance(p, polygon, cache, nearest);
        if (d - radius <= kContactTolerance) break;
    }
    if (d - radius > kContactTolerance) return false;
    out.distance = t;
    out.centroid = p;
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
    return false;
}

bool ShapeQueries::OverlapsCircle(const ColliderGeometry& target, Vector2 center, float radius) {
    switch (target.kind) {
        case ColliderGeometry::Kind::Circle: {
            float reach = radius + target.radius;
            return (center - target.center).SqrMagnitude() <= reach * reach;
        }
        case ColliderGeometry::Kind::Polygon: {
            b2Vec2 vertices[4];
            for (int i = 0; i < target.count; ++i) vertices[i] = ToB2(target.vertices[i]);
            b2DistanceProxy polygon;
            polygon.Set(vertices, target.count, 0.0f);
            b2SimplexCache cache;
            cache.count = 0;
            Vector2 nearest;
            return PointPolygonDistance(center, polygon, cache, nearest) <= radius;
        }
        case ColliderGeometry::Kind::None: break;
    }
    return false;
}

bool ShapeQueries::OverlapsPolygon(const ColliderGeometry& target, const Vector2* vertices, int count) {
    b2Vec2 mine[4];
    for (int i = 0; i < count; ++i) mine[i] = ToB2(vertices[i]);
    b2DistanceProxy polygon;
    polygon.Set(mine, count, 0.0f);

    b2Vec2 theirs[4];
    b2DistanceProxy other;
    float reach = 0.0f;
    if (target.kind == ColliderGeometry::Kind::Circle) {
        theirs[0] = ToB2(target.center);
        other.Set(theirs, 1, 0.0f);
        reach = target.radius;
    } else if (target.kind == ColliderGeometry::Kind::Polygon) {
        for (int i = 0; i < target.count; ++i) theirs[i] = ToB2(target.vertices[i]);
        other.Set(theirs, target.count, 0.0f);
    } else {
        return false;
    }
    b2DistanceInput input;
    input.proxyA = polygon;
    input.proxyB = other;
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= reach + 10.0f * b2_epsilon;
}

}  // namespace Engine
