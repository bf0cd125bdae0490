#include "board/BubblePattern.h"

#include "board/HexGridExtension.h"

namespace Morvu::BubbleGameNS {

using Engine::Vector2Int;

namespace {

// The line west, anchor, east turned counterclockwise by `rotation` × 60 degrees, as offsets from an anchor
// on a row of the given parity; the anchor first, then the turned west cell, then the turned east cell.
constexpr std::array<Vector2Int, 3> Flat3Cells(int parity, int rotation) {
    const Vector2Int anchorOffset{0, parity};
    const Vector2Int anchorCube = HexGridExtension::OffsetPointToCubePoint(anchorOffset);
    Vector2Int west{-1, 0};
    Vector2Int east{1, 0};
    for (int i = 0; i < rotation; ++i) {
        west = HexGridExtension::HexPointRotate60(west);
        east = HexGridExtension::HexPointRotate60(east);
    }
    auto toOffset = [&](Vector2Int cubeStep) {
        return HexGridExtension::CubePointToOffsetPoint(anchorCube + cubeStep) - anchorOffset;
    };
    return {Vector2Int{0, 0}, toOffset(west), toOffset(east)};
}

}  // namespace

constexpr std::array<std::array<Vector2Int, 1>, 2> BubblePattern::s_one_offsetPoints = {{
    {{{0, 0}}},
    {{{0, 0}}},
}};

constexpr std::array<std::array<Vector2Int, 3>, 2> BubblePattern::s_triangle_offsetPoints = {{
    {{{0, 0}, {-1, -1}, {0, -1}}},
    {{{0, 0}, {0, -1}, {1, -1}}},
}};

constexpr std::array<std::array<Vector2Int, 7>, 2> BubblePattern::s_block7_offsetPoints = {{
    {{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}}},
    {{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}}},
}};

constexpr std::array<std::array<std::array<Vector2Int, 3>, BubblePattern::kFlat3RotationCount>, 2>
    BubblePattern::s_horizontal3_offsetPoints = {{
        {{Flat3Cells(0, 0), Flat3Cells(0, 1), Flat3Cells(0, 2)}},
        {{Flat3Cells(1, 0), Flat3Cells(1, 1), Flat3Cells(1, 2)}},
    }};

std::span<const Vector2Int> BubblePattern::GetOffsetPoints(Vector2Int anchor, Type pattern, int rotation) {
    const int parity = anchor.y & 1;
    switch (pattern) {
        case Type::One: return s_one_offsetPoints[parity];
        case Type::Triangle: return s_triangle_offsetPoints[parity];
        case Type::Seven: return s_block7_offsetPoints[parity];
        case Type::Flat3:
            if (rotation < 0 || rotation >= kFlat3RotationCount) return {};
            return s_horizontal3_offsetPoints[parity][rotation];
    }
    return {};
}

}  // namespace Morvu::BubbleGameNS
