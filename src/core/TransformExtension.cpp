/*
 * Changes one coordinate of a position and leaves the other two as they were. The six public
 * setters pick an axis through a pointer to a vector member, and two helpers do the work, one for
 * world and one for local space.
 */
#include "core/TransformExtension.h"

namespace Morvu {
namespace {
using Axis = float Engine::Vector3::*;

void SetWorldAxis(Engine::Transform& transform, Axis axis, float value) {
    Engine::Vector3 p = transform.position();
    p.*axis = value;
    transform.setPosition(p);
}

// Local values are relative to the parent: under an unrotated, unscaled parent at x = 10, a local
// x of 3 lies at world x 13.
void SetLocalAxis(Engine::Transform& transform, Axis axis, float value) {
    Engine::Vector3 p = transform.localPosition();
    p.*axis = value;
    transform.setLocalPosition(p);
}
}  // namespace

void TransformExtension::SetWorldX(Engine::Transform& transform, float x) { SetWorldAxis(transform, &Engine::Vector3::x, x); }
void TransformExtension::SetWorldY(Engine::Transform& transform, float y) { SetWorldAxis(transform, &Engine::Vector3::y, y); }
void TransformExtension::SetWorldZ(Engine::Transform& transform, float z) { SetWorldAxis(transform, &Engine::Vector3::z, z); }
void TransformExtension::SetLocalX(Engine::Transform& transform, float x) { SetLocalAxis(transform, &Engine::Vector3::x, x); }
void TransformExtension::SetLocalY(Engine::Transform& transform, float y) { SetLocalAxis(transform, &Engine::Vector3::y, y); }
void TransformExtension::SetLocalZ(Engine::Transform& transform, float z) { SetLocalAxis(transform, &Engine::Vector3::z, z); }

}  // namespace Morvu
