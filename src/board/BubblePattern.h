#pragma once
// The cells a bubble covers.
#include <array>
#include <cstdint>
#include <span>

#include "board/HexGridExtension.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

namespace Detail {
// The line west, anchor, east turned counterclockwise by `rotation` × 60 degrees, as offsets from an anchor
// on a row of the given parity: the anchor first, then the turned west cell, then the turned east cell.
constexpr std::array<Engine::Vector2Int, 3> Flat3Cells(int parity, int rotation) {
    const Engine::Vector2Int anchorOffset{0, parity};
    const Engine::Vector2Int anchorCube = HexGridExtension::OffsetPointToCubePoint(anchorOffset);
    Engine::Vector2Int west{-1, 0};
    Engine::Vector2Int east{1, 0};
    for (int i = 0; i < rotation; ++i) {
        west = HexGridExtension::HexPointRotate60(west);
        east = HexGridExtension::HexPointRotate60(east);
    }
    auto toOffset = [&](Engine::Vector2Int cubeStep) {
        return HexGridExtension::CubePointToOffsetPoint(anchorCube + cubeStep) - anchorOffset;
    };
    return {Engine::Vector2Int{0, 0}, toOffset(west), toOffset(east)};
}
}  // namespace Detail

/// The shapes of the cells a bubble covers, with their cell tables (offsets from the anchor cell, by the
/// anchor row's parity, even first). The tables are shared and never change.
class BubblePattern {
public:
    enum class Type : uint8_t { One = 0, Triangle = 1, Seven = 2, Flat3 = 3 };

    /// Rotations a Flat3 bubble can take: the line west-east, turned by 0, 60 or 120 degrees.
    static constexpr int kFlat3RotationCount = 3;

    static constexpr std::array<std::array<Engine::Vector2Int, 1>, 2> s_one_offsetPoints = {{
        {{{0, 0}}},
        {{{0, 0}}},
    }};
    /// The anchor with the two cells below it.
    static constexpr std::array<std::array<Engine::Vector2Int, 3>, 2> s_triangle_offsetPoints = {{
        {{{0, 0}, {-1, -1}, {0, -1}}},
        {{{0, 0}, {0, -1}, {1, -1}}},
    }};
    /// The anchor with its six neighbours.
    static constexpr std::array<std::array<Engine::Vector2Int, 7>, 2> s_block7_offsetPoints = {{
        {{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}}},
        {{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}}},
    }};
    /// Three cells in a line, by parity and then rotation.
    static constexpr std::array<std::array<std::array<Engine::Vector2Int, 3>, kFlat3RotationCount>, 2>
        s_horizontal3_offsetPoints = {{
            {{Detail::Flat3Cells(0, 0), Detail::Flat3Cells(0, 1), Detail::Flat3Cells(0, 2)}},
            {{Detail::Flat3Cells(1, 0), Detail::Flat3Cells(1, 1), Detail::Flat3Cells(1, 2)}},
        }};

    /// The pattern's cells for an anchor at `anchor` (only its row parity counts); empty for a value outside
    /// the patterns and for a Flat3 rotation outside 0..2.
    static std::span<const Engine::Vector2Int> GetOffsetPoints(Engine::Vector2Int anchor, Type pattern,
                                                               int rotation);
};

}  // namespace Morvu::BubbleGameNS
