/*
 * Runs shape queries on a physics world known only by its id, which is looked up again on each
 * call, so a handle that outlives its world finds nothing instead of following a stale pointer.
 * Overlap queries build a shape, let the world gather matches in its own list, then copy them out;
 * the copy must come before that world's next overlap query, which overwrites the list.
 */
#include "engine/physics/PhysicsScene2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {
ColliderGeometry Circle(Vector2 point, float radius) {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Circle;
    g.center = point;
    // A negative radius becomes 0, which makes the query a point test.
    g.radius = std::max(radius, 0.0f);
    return g;
}

ColliderGeometry Box(Vector2 point, Vector2 size, float angle) {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Polygon;
    g.count = 4;
    Affine2D frame = Affine2D::TRS(point, angle, {1, 1});
    // The size is applied here, so the frame has unit scale. A size of (-2, 4) gives half extents
    // (1, 2): without the absolute values, one negative side would reverse the counter-clockwise
    // order of the corners.
    Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    g.vertices[0] = frame.Apply({-h.x, -h.y});
    g.vertices[1] = frame.Apply({h.x, -h.y});
    g.vertices[2] = frame.Apply({h.x, h.y});
    g.vertices[3] = frame.Apply({-h.x, h.y});
    return g;
}

// The overlap path does not read Physics2D::queriesHitTriggers, so whether triggers count is up to
// this filter alone.
ContactFilter2D MaskFilter(LayerMask mask) {
    ContactFilter2D f = ContactFilter2D::NoFilter();
    f.SetLayerMask(mask);
    return f;
}

int CopyOut(const PhysicsWorld& world, std::span<Collider2D*> results) {
    const auto& found = world.overlaps();
    // With 5 found and room for 3, the 3 enabled earliest are written and 3 is returned, so a full
    // span may mean that more overlapped.
    size_t count = std::min(results.size(), found.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

int CopyOut(const PhysicsWorld& world, std::vector<Collider2D*>& results) {
    results.assign(world.overlaps().begin(), world.overlaps().end());
    return static_cast<int>(results.size());
}
}  // namespace

// Worlds are numbered from 1 and ids are not reused, so an old handle cannot come to name a newer
// world.
bool PhysicsScene2D::IsValid() const { return m_id != 0 && PhysicsWorld::ById(m_id) != nullptr; }

int PhysicsScene2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               std::span<RaycastHit2D> results, LayerMask layerMask) const {
    PhysicsWorld* world = PhysicsWorld::ById(m_id);
    return world ? world->CircleCast(origin, radius, direction, distance, results, layerMask) : 0;
}

int PhysicsScene2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                                  std::span<Collider2D*> results) const {
    PhysicsWorld* world = PhysicsWorld::ById(m_id);
    if (!world) return 0;
    world->Overlap(Circle(point, radius), filter);
    return CopyOut(*world, results);
}

int PhysicsScene2D::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results,
                                  LayerMask layerMask) const {
    return OverlapCircle(point, radius, MaskFilter(layerMask), results);
}

int PhysicsScene2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                                  std::vector<Collider2D*>& results) const {
    // Cleared before the lookup, so that a world that is gone leaves no colliders of an earlier
    // query behind.
    results.clear();
    PhysicsWorld* world = PhysicsWorld::ById(m_id);
    if (!world) return 0;
    world->Overlap(Circle(point, radius), filter);
    return CopyOut(*world, results);
}

int PhysicsScene2D::OverlapBox(Vector2 point, Vector2 size, float angle, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) const {
    PhysicsWorld* world = PhysicsWorld::ById(m_id);
    if (!world) return 0;
    // The world searches the upright box around the turned corners, then tests the real shape: a 2
    // by 2 box at 45 degrees is searched about 1.41 units each way from its centre.
    world->Overlap(Box(point, size, angle), filter);
    return CopyOut(*world, results);
}

int PhysicsScene2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                               LayerMask layerMask) const {
    return OverlapBox(point, size, angle, MaskFilter(layerMask), results);
}

int PhysicsScene2D::OverlapBox(Vector2 point, Vector2 size, float angle, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) const {
    results.clear();
    PhysicsWorld* world = PhysicsWorld::ById(m_id);
    if (!world) return 0;
    world->Overlap(Box(point, size, angle), filter);
    return CopyOut(*world, results);
}

}  // namespace Engine
