#pragma once
// Base of the 2D collider shapes: a shape on its object's layer, in the physics world of its object's scene.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/physics/fwd.h"

class b2Body;
class b2Fixture;

namespace Engine {

class Scene;

/// A collider's shape in some frame: a circle, or a convex polygon of up to four corners.
struct ColliderGeometry {
    enum class Kind { None, Circle, Polygon };
    Kind kind = Kind::None;
    Vector2 center{};
    float radius = 0.0f;
    Vector2 vertices[4];
    int count = 0;

    bool operator==(const ColliderGeometry& o) const;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    /// Shift of the shape's centre in the object's local space.
    Vector2 offset() const { return m_offset; }
    void setOffset(Vector2 offset);

    /// The rigid body the collider moves with (on its object or a parent), or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// The world-space box around the shape.
    Rect bounds() const;
    /// The shape in world space, as the physics world sees it after its last update.
    ColliderGeometry worldGeometry() const;
    /// The physics scene the collider lives in.
    PhysicsScene2D physicsScene() const;

    /// A hint for switching the collider off a step or two from now: stage 0 fetches its link to the physics
    /// world, stage 1 (a step later, the link in the cache) what parking it touches there: its fixture, its
    /// static body and its slot in the world's list. Changes nothing.
    void PrefetchSwitchOff(int stage) const;

    /// The shape mapped through `toFrame` (object-local space into a body's frame).
    virtual ColliderGeometry ShapeIn(const Affine2D& toFrame) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this when their shape settings change.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    /// The world the collider takes part in now: none while it is switched off.
    PhysicsWorld* liveWorld() const { return m_link.parked ? nullptr : m_link.world; }

    /// The collider's place in the physics world (a copied collider starts without one).
    // What a falling body's step and a switch-off read comes first, together: a few lines rather than the
    // whole link.
    struct Link {
        PhysicsWorld* world = nullptr;
        b2Fixture* fixture = nullptr;
        uint64_t stamp = 0;            // hierarchy change stamp when last brought up to date
        bool dirty = true;
        // Switched off, its static body and fixture kept for when it is switched on again; no query, contact
        // or event sees it meanwhile.
        bool parked = false;
        bool revived = false;          // switched on again, its kept fixture not yet back in the broad phase
        int layer = -1;                // layer the contact filter last saw
        int index = -1;                // place in the world's colliders
        int pending = -1;              // place in the world's list of colliders to bring up to date
        uint64_t parkSlot = 0;         // while parked: its place in the world's queue of parked colliders
        b2Body* ownBody = nullptr;     // the static body of a collider without a rigid body
        Rigidbody2D* body = nullptr;   // the rigid body it is attached to
        const Scene* scene = nullptr;  // the scene its object was in when last brought up to date
        ColliderGeometry geometry;     // in the frame of the body it sits on
        uint32_t queryMark = 0;
        uint64_t order = 0;            // registration order, for stable answers
    };
    Link m_link;
    Vector2 m_offset{};
    bool m_isTrigger = false;
};

}  // namespace Engine
