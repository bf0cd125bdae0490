/*
 * Describes a box collider as a four-cornered polygon in a requested frame, and reports size
 * changes so the physics world can rebuild it.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

namespace Engine {

void BoxCollider2D::setSize(Vector2 size) {
    m_size = size;
    MarkShapeChanged();
}

ColliderGeometry BoxCollider2D::ShapeIn(const Affine2D& toFrame) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Polygon;
    g.count = 4;
    Vector2 h = m_size * 0.5f;
    Vector2 o = offset();
    // Counterclockwise for a positive size. A negative width or height flips the order as
    // mirroring does, hence h.x * h.y in the test below.
    g.vertices[0] = toFrame.Apply({o.x - h.x, o.y - h.y});
    g.vertices[1] = toFrame.Apply({o.x + h.x, o.y - h.y});
    g.vertices[2] = toFrame.Apply({o.x + h.x, o.y + h.y});
    g.vertices[3] = toFrame.Apply({o.x - h.x, o.y + h.y});
    // Keep the corners counterclockwise when the placement mirrors the box.
    if ((toFrame.a * toFrame.d - toFrame.b * toFrame.c) * (h.x * h.y) < 0.0f) std::reverse(g.vertices, g.vertices + 4);
    return g;
}

}  // namespace Engine
