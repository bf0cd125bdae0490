/*
 * Describes a circle collider in a requested frame and reports radius changes to the physics
 * world.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace Engine {

void CircleCollider2D::setRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

ColliderGeometry CircleCollider2D::ShapeIn(const Affine2D& toFrame) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Circle;
    g.center = toFrame.Apply(offset());
    // A circle cannot become an ellipse, so axis scales 3 and 2 turn radius 0.5 into 1.5.
    float scale = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
    g.radius = std::fabs(m_radius) * scale;
    return g;
}

}  // namespace Engine
