/*
 * Stateless conversions between integer and float vectors; going from three dimensions to two
 * drops z, going from two to three fills it with 0.
 */
#pragma once
// Conversions between the vector and point types.
#include "engine/core/Math.h"
#include "engine/core/Vector3Int.h"

namespace Morvu {

class VectorExtension {
public:
    static constexpr Engine::Vector2Int ToVector2(Engine::Vector3Int v) { return {v.x, v.y}; }
    static constexpr Engine::Vector3Int ToVector3Int(Engine::Vector2Int v) { return {v.x, v.y, 0}; }
    /// Each coordinate truncated toward zero.
    static constexpr Engine::Vector3Int ToVector3Int(Engine::Vector3 v) {
        // For example (1.9, -1.9, 0.5) becomes (1, -1, 0); a coordinate outside the range of int
        // has no defined result.
        return {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z)};
    }
    static constexpr Engine::Vector3 ClearZ(Engine::Vector3 v) { return {v.x, v.y, 0.0f}; }
    static constexpr Engine::Vector3 ToVector3(Engine::Vector2 v) { return {v.x, v.y, 0.0f}; }
};

}  // namespace Morvu
