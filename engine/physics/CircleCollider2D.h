#pragma once
// A circle collider; its radius scales with the larger of the object's x and y scales.
#include "engine/physics/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_radius; }
    void setRadius(float radius);

    ColliderGeometry ShapeIn(const Affine2D& toFrame) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace Engine
