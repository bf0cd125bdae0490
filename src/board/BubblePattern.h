#pragma once
// The cells a bubble covers.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// The shapes of the cells a bubble covers, with their cell tables (offsets from the anchor cell, by the
/// anchor row's parity, even first). The tables are shared and never change.
class BubblePattern {
public:
    enum class Type : uint8_t { One = 0, Triangle = 1, Seven = 2, Flat3 = 3 };

    /// Rotations a Flat3 bubble can take: the line west-east, turned by 0, 60 or 120 degrees.
    static constexpr int kFlat3RotationCount = 3;

    static const std::array<std::array<Engine::Vector2Int, 1>, 2> s_one_offsetPoints;
    static const std::array<std::array<Engine::Vector2Int, 3>, 2> s_triangle_offsetPoints;
    static const std::array<std::array<Engine::Vector2Int, 7>, 2> s_block7_offsetPoints;
    static const std::array<std::array<std::array<Engine::Vector2Int, 3>, kFlat3RotationCount>, 2>
        s_horizontal3_offsetPoints;

    /// The pattern's cells for an anchor at `anchor` (only its row parity counts); empty for a value outside
    /// the patterns and for a Flat3 rotation outside 0..2.
    static std::span<const Engine::Vector2Int> GetOffsetPoints(Engine::Vector2Int anchor, Type pattern,
                                                               int rotation);
};

}  // namespace Morvu::BubbleGameNS
