#pragma once
// Setters of one coordinate of a transform's world or local position.
#include "engine/kernel/GameObject.h"

namespace Morvu {

class TransformExtension {
public:
    static void SetWorldX(Engine::Transform& transform, float x);
    static void SetWorldY(Engine::Transform& transform, float y);
    static void SetWorldZ(Engine::Transform& transform, float z);
    static void SetLocalX(Engine::Transform& transform, float x);
    static void SetLocalY(Engine::Transform& transform, float y);
    static void SetLocalZ(Engine::Transform& transform, float z);
};

}  // namespace Morvu
