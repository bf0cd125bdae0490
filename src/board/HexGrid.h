#pragma once
// Geometry of the board's hexagonal grid.
#include <array>
#include <span>
#include <vector>

#include "board/BubblePattern.h"
#include "board/HexGridExtension.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// The hexagonal grid of pointy-top cells in horizontal rows, for one hex size: conversions between offset
/// points, cube points and board-local positions, plus the shared direction and neighbour tables. The tables
/// are built before first use, never change, and lookups hand out the tables themselves.
class HexGrid {
public:
    /// A 2×2 matrix given by its columns.
    struct Matrix2x2 {
        Engine::Vector2 column0;
        Engine::Vector2 column1;
        constexpr Engine::Vector2 Multiply(Engine::Vector2 v) const { return column0 * v.x + column1 * v.y; }
    };

    static constexpr Engine::Vector2Int East{1, 0};
    static constexpr Engine::Vector2Int NorthEast{0, 1};
    static constexpr Engine::Vector2Int NorthWest{-1, 1};
    static constexpr Engine::Vector2Int West{-1, 0};
    static constexpr Engine::Vector2Int SouthWest{0, -1};
    static constexpr Engine::Vector2Int SouthEast{1, -1};
    /// Clockwise on screen from east; the index is the rotation number of lasers and ring walks.
    static constexpr std::array<Engine::Vector2Int, 6> MainDirections = {East, SouthEast, SouthWest,
                                                                          West, NorthWest, NorthEast};

    static constexpr int kRange2PointCount = 19;
    static constexpr int kFlat3NeighbourCount = 10;

    /// The six neighbours of one cell, by row parity, in MainDirections order.
    static const std::array<std::array<Engine::Vector2Int, 6>, 2> s_oneCell_offsetNeighbors;
    /// The cells within distance 2 of a cell, the cell itself included, by row parity, in GetRange order.
    static const std::array<std::array<Engine::Vector2Int, kRange2PointCount>, 2> s_radius2_offsetPoints;
    /// The cells around a Flat3 bubble, by anchor row parity and then rotation.
    static const std::array<std::array<std::array<Engine::Vector2Int, kFlat3NeighbourCount>,
                                       BubblePattern::kFlat3RotationCount>,
                            2>
        s_horizontal3_offsetNeighbors;

    /// `hexSize`: the distance from a cell's centre to its corners, half the cell height.
    explicit HexGrid(float hexSize);

    float cellSize() const { return m_cellSize; }

    static constexpr float CellWidthToCellHeight(float cellWidth) { return cellWidth / 0.8660254f; }
    /// Three quarters of the cell height: the distance between two rows.
    static constexpr float GetRowHeight(float cellHeight) { return cellHeight * 3.0f * 0.25f; }

    /// The centre of a cell in board-local units (z 0).
    Engine::Vector3 CubeToPixel(Engine::Vector2Int cube) const;
    /// The cell that holds a board-local position.
    Engine::Vector2Int PixelToCube(Engine::Vector2 position) const;
    Engine::Vector2Int PixelToCube(float x, float y) const { return PixelToCube(Engine::Vector2{x, y}); }
    /// The cell of a fractional cube point. Halves round to even and equal errors go to the later branch, so
    /// a position on a border between cells always resolves the same way.
    static Engine::Vector2Int CubeRound(Engine::Vector2 fractionalCube);

    static constexpr Engine::Vector2Int CubePointToOffsetPoint(Engine::Vector2Int cube) {
        return HexGridExtension::CubePointToOffsetPoint(cube);
    }
    static constexpr void CubePointToOffsetPoint(int cubeX, int cubeY, int& offsetX, int& offsetY) {
        const Engine::Vector2Int offset = CubePointToOffsetPoint({cubeX, cubeY});
        offsetX = offset.x;
        offsetY = offset.y;
    }
    static constexpr Engine::Vector2Int OffsetPointToCubePoint(Engine::Vector2Int offset) {
        return HexGridExtension::OffsetPointToCubePoint(offset);
    }
    static constexpr void OffsetPointToCubePoint(int offsetX, int offsetY, int& cubeX, int& cubeY) {
        const Engine::Vector2Int cube = OffsetPointToCubePoint({offsetX, offsetY});
        cubeX = cube.x;
        cubeY = cube.y;
    }

    /// Appends the cube points within `range` of `centre` (x offset outer, y offset inner, both ascending);
    /// nothing for a negative range. The list is not cleared.
    static void GetRange(Engine::Vector2Int centre, int range, std::vector<Engine::Vector2Int>& points);
    /// Appends the 6 × `radius` cube points at exactly `radius` from `centre`, clockwise from the north-west
    /// corner; nothing for a radius of 0 or less. The list is not cleared.
    static void GetRing(Engine::Vector2Int centre, int radius, std::vector<Engine::Vector2Int>& points);

    /// The neighbour offsets of a bubble anchored at `offset`: the one-cell table for One, the Flat3 table of
    /// the rotation for Flat3; empty (no table) for Triangle, Seven and a Flat3 rotation outside 0..2.
    static std::span<const Engine::Vector2Int> GetNeighbourOffsetPoints(Engine::Vector2Int offset,
                                                                        BubblePattern::Type pattern, int rotation);
    /// The 19 offsets within distance 2 of a cell on row `y`.
    static std::span<const Engine::Vector2Int, kRange2PointCount> GetRange2_OffsetPoints(int y) {
        return s_radius2_offsetPoints[y & 1];
    }

private:
    float m_cellSize;
    Matrix2x2 m_cubeToPixelMatrix;
    Matrix2x2 m_pixelToCubeMatrix;
};

}  // namespace Morvu::BubbleGameNS
