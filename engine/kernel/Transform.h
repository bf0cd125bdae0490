#pragma once
// Position, z rotation and scale of a scene object within the tree of its parents.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/OwnedObjects.h"

namespace Engine {

class GameObject;

/// A 2D affine transform (z passes through as a sorting depth).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // | a c |
    float tx = 0, ty = 0;              // | b d |
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s);
};

class Transform {
public:
    explicit Transform(GameObject* owner) : m_gameObject(owner) { Touch(); }
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_gameObject; }

    Transform* parent() const { return m_parent; }
    /// Moves this object under `parent` (null: to the root of its scene).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Does what SetParent(parent, worldPositionStays) on each of `children` in turn does, to the same placements,
    /// order of children and refusals, for many children at once: the frames of the parents they leave and of
    /// the one they join are worked out once for all that share them, and each parent left gives up its
    /// children in one pass over its list.
    static void SetParentOfEach(std::span<Transform* const> children, Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// A child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vector3 p) {
        m_localPosition = p;
        Touch();
    }
    float localRotationZ() const { return m_localRotationZ; }
    void setLocalRotationZ(float degrees) {
        m_localRotationZ = degrees;
        Touch();
    }
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(Vector3 s) {
        m_localScale = s;
        Touch();
    }

    Vector3 position() const;
    void setPosition(Vector3 world);
    /// World z rotation in degrees (sum of the tree's rotations).
    float rotationZ() const;
    void setRotationZ(float degrees);
    /// World scale (product of the tree's scales).
    Vector3 lossyScale() const;

    Affine2D localToWorld() const;
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformVector(Vector2 local) const;
    Vector2 InverseTransformVector(Vector2 world) const;
    /// The local "up" axis in world space, normalised.
    Vector2 up() const;
    Vector2 right() const;

    const OwnedObjects& children() const { return m_children; }

    /// Grows whenever this transform's placement, parent or scene changes.
    uint64_t changeStamp() const { return m_changeStamp; }
    /// The largest change stamp along the chain of parents: grows whenever the world placement may have changed.
    uint64_t hierarchyChangeStamp() const;
    /// The stamp of the latest change to any transform.
    static uint64_t latestChangeStamp() { return s_latestStamp; }

    /// Grows whenever an object at or below this one is added, taken away, renamed or reordered, or gains or
    /// loses a component: what was found below it by path or by type may have changed since.
    uint64_t structureStamp() const { return m_structureStamp; }
    /// Raises the structure stamp of `from` and of every parent above it (null: nothing).
    static void NoteStructureChange(Transform* from);

    /// Colliders and rigid bodies in a physics world on this object and below it (the physics keeps the count).
    int physicsCount() const { return m_physicsCount; }
    /// Adds `delta` to the count of this transform and of every parent above it.
    void AdjustPhysicsCount(int delta);
    /// Hands over the transforms with physics on or below them that changed since the last call (null where
    /// one has been freed since), oldest first, and starts a new list. `out` is cleared first.
    static void TakeMoved(std::vector<Transform*>& out);
    /// Whether a change to this transform waits in the moved list.
    bool movedPending() const { return m_movedIndex >= 0; }
    /// Takes this transform off the moved list: for a placement the physics itself wrote back, which its
    /// colliders and bodies already match.
    void ForgetMoved();
    /// Sets the local position and z rotation the physics worked out for a body whose colliders and bodies already
    /// match them and whose transform has no move of its own waiting: the change stamp grows as with the setters,
    /// but nothing goes on the moved list.
    void SetPlacementUnlisted(Vector3 localPosition, float localRotationZ) {
        m_localPosition = localPosition;
        m_localRotationZ = localRotationZ;
        m_changeStamp = ++s_latestStamp;
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    void Touch() {
        m_changeStamp = ++s_latestStamp;
        if (m_physicsCount > 0 && m_movedIndex < 0) NoteMoved();
    }
    void NoteMoved();
    /// The world z (the sum of the tree's local z), worked out with the world placement.
    float worldZ() const {
        localToWorld();
        return m_worldZ;
    }

    inline static uint64_t s_latestStamp = 0;
    inline static std::vector<Transform*> s_moved;
    inline static uint64_t s_latestStructureStamp = 0;
    // What a move or a change of placement reads and writes (the parent, the local placement, the physics
    // count and moved place each change looks at, the stamp it raises) stands together at the front.
    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    Vector3 m_localPosition{};
    float m_localRotationZ = 0.0f;
    Vector3 m_localScale{1, 1, 1};
    int m_physicsCount = 0;
    uint64_t m_changeStamp = 0;
    int m_movedIndex = -1;  // place in the moved list, or -1
    uint64_t m_structureStamp = 0;
    OwnedObjects m_children;
    // The world placement and z as last worked out, and the hierarchy stamp they were worked out at.
    mutable Affine2D m_world;
    mutable float m_worldZ = 0.0f;
    mutable uint64_t m_worldStamp = 0;
};

}  // namespace Engine
