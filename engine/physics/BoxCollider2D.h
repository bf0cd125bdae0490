#pragma once
// A rectangle collider of a size in the object's local space.
#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_size; }
    void setSize(Vector2 size);

    ColliderGeometry ShapeIn(const Affine2D& toFrame) const override;

private:
    Vector2 m_size{1.0f, 1.0f};
};

}  // namespace Engine
