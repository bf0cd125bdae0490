#pragma once
// A handle on one 2D physics world, through which its queries run.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class PhysicsScene2D {
public:
    PhysicsScene2D() = default;
    explicit PhysicsScene2D(int worldId) : m_id(worldId) {}

    /// False for the empty handle and once the world is gone (its scene unloaded).
    bool IsValid() const;
    int id() const { return m_id; }
    bool operator==(const PhysicsScene2D&) const = default;

    /// Sweeps a circle from `origin` along `direction` for `distance` units. Writes the hits nearest first,
    /// at most `results.size()`, and returns how many. A collider the circle already touches at the origin
    /// is hit at distance 0.
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                   LayerMask layerMask = LayerMask::Everything()) const;

    /// Colliders overlapping (or touching) the circle, at most `results.size()`, in the order they were enabled.
    int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter, std::span<Collider2D*> results) const;
    int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results,
                      LayerMask layerMask = LayerMask::Everything()) const;
    /// Every overlapping collider, appended to `results` after clearing it.
    int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

    /// Colliders overlapping a box of `size` centred at `point`, turned by `angle` degrees.
    int OverlapBox(Vector2 point, Vector2 size, float angle, const ContactFilter2D& filter,
                   std::span<Collider2D*> results) const;
    int OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                   LayerMask layerMask = LayerMask::Everything()) const;
    int OverlapBox(Vector2 point, Vector2 size, float angle, const ContactFilter2D& filter,
                   std::vector<Collider2D*>& results) const;

private:
    int m_id = 0;
};

}  // namespace Engine
