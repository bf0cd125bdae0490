/*
 * Converts between hexagonal cells and positions, lists cells by range or ring, and builds the
 * neighbour tables. Cube points are stored as x and y only, the third coordinate being -x - y.
 * Distances are worked out on cube points, while the tables hold offset points, whose neighbours
 * depend on whether the row is even or odd. The tables are therefore made once per parity, by
 * converting to cube points, stepping, converting back and subtracting the origin.
 */
#include "board/HexGrid.h"

#include <algorithm>
#include <cmath>

namespace Morvu::BubbleGameNS {

using Engine::Vector2;
using Engine::Vector2Int;

namespace {

// For hex size 1, a cube x step goes √3 to the right and a y step goes half of that to the right
// and 1.5 up: cube (1, 2) lands at about (3.46, 3).
constexpr HexGrid::Matrix2x2 kCubeToPixel{{1.7320508f, 0.0f}, {0.8660254f, 1.5f}};
// The inverse of the matrix above, so the two must change together: (3.46, 3) gives back (1, 2).
constexpr HexGrid::Matrix2x2 kPixelToCube{{0.57735026f, -0.0f}, {-0.33333334f, 0.6666667f}};

template <typename Visit>
constexpr void ForEachInRange(Vector2Int centre, int range, Visit visit) {
    for (int i = -range; i <= range; ++i) {
        // The bounds on j keep i + j within the range too, which cuts the square down to a
        // hexagon. For range 2 the columns hold 3, 4, 5, 4 and 3 cells, 19 in all.
        const int jEnd = std::min(range, range - i);
        for (int j = std::max(-range, -range - i); j <= jEnd; ++j) visit(Vector2Int{centre.x + i, centre.y + j});
    }
}

// The row whose cells stand for all rows of a parity when the tables are built.
constexpr Vector2Int ParityOrigin(int parity) { return {0, parity}; }

constexpr std::array<Vector2Int, 6> OneCellNeighbours(int parity) {
    const Vector2Int origin = ParityOrigin(parity);
    const Vector2Int cube = HexGridExtension::OffsetPointToCubePoint(origin);
    std::array<Vector2Int, 6> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = HexGridExtension::CubePointToOffsetPoint(cube + HexGrid::MainDirections[i]) - origin;
    return table;
}

constexpr std::array<std::array<Vector2Int, 6>, 2> kOneCellNeighbours = {OneCellNeighbours(0), OneCellNeighbours(1)};

constexpr std::array<Vector2Int, HexGrid::kRange2PointCount> Range2Points(int parity) {
    const Vector2Int origin = ParityOrigin(parity);
    std::array<Vector2Int, HexGrid::kRange2PointCount> table{};
    size_t count = 0;
    ForEachInRange(HexGridExtension::OffsetPointToCubePoint(origin), 2, [&](Vector2Int cube) {
        table[count++] = HexGridExtension::CubePointToOffsetPoint(cube) - origin;
    });
    return table;
}

// The cells next to any of the pattern's cells, in first-seen order, without the pattern's own cells.
constexpr std::array<Vector2Int, HexGrid::kFlat3NeighbourCount> Flat3Neighbours(int parity, int rotation) {
    const auto& cells = BubblePattern::s_horizontal3_offsetPoints[parity][rotation];
    auto contains = [](const auto& list, size_t count, Vector2Int p) {
        for (size_t i = 0; i < count; ++i)
            if (list[i] == p) return true;
        return false;
    };
    std::array<Vector2Int, 3 * 6> seen{};
    size_t seenCount = 0;
    for (const Vector2Int cell : cells) {
        // A pattern cell may lie on another row than the anchor, so the neighbour table is chosen
        // by the cell's own parity: an odd anchor with a cell at y -1 uses the even table.
        for (const Vector2Int step : kOneCellNeighbours[(cell.y + parity) & 1]) {
            const Vector2Int p = cell + step;
            if (!contains(seen, seenCount, p)) seen[seenCount++] = p;
        }
    }
    std::array<Vector2Int, HexGrid::kFlat3NeighbourCount> table{};
    size_t count = 0;
    for (size_t i = 0; i < seenCount; ++i) {
        if (contains(cells, cells.size(), seen[i])) continue;
        // The tables are evaluated at compile time, where reaching a throw is an error, so a wrong
        // kFlat3NeighbourCount stops the build.
        if (count == table.size()) throw "a Flat3 bubble has more neighbours than its table holds";
        table[count++] = seen[i];
    }
    if (count != table.size()) throw "a Flat3 bubble has fewer neighbours than its table holds";
    return table;
}

}  // namespace

constexpr std::array<std::array<Vector2Int, 6>, 2> HexGrid::s_oneCell_offsetNeighbors = kOneCellNeighbours;

constexpr std::array<std::array<Vector2Int, HexGrid::kRange2PointCount>, 2> HexGrid::s_radius2_offsetPoints = {
    Range2Points(0), Range2Points(1)};

constexpr std::array<std::array<std::array<Vector2Int, HexGrid::kFlat3NeighbourCount>,
                                BubblePattern::kFlat3RotationCount>,
                     2>
    HexGrid::s_horizontal3_offsetNeighbors = {{
        {{Flat3Neighbours(0, 0), Flat3Neighbours(0, 1), Flat3Neighbours(0, 2)}},
        {{Flat3Neighbours(1, 0), Flat3Neighbours(1, 1), Flat3Neighbours(1, 2)}},
    }};

// The matrices are for hex size 1; the conversions multiply or divide by the cell size, which must
// therefore not be zero.
HexGrid::HexGrid(float hexSize)
    : m_cellSize(hexSize), m_cubeToPixelMatrix(kCubeToPixel), m_pixelToCubeMatrix(kPixelToCube) {}

Engine::Vector3 HexGrid::CubeToPixel(Vector2Int cube) const {
    const Vector2 pixel = m_cubeToPixelMatrix.Multiply(Vector2{static_cast<float>(cube.x), static_cast<float>(cube.y)});
    return {pixel.x * m_cellSize, pixel.y * m_cellSize, 0.0f};
}

Vector2Int HexGrid::PixelToCube(Vector2 position) const {
    return CubeRound(m_pixelToCubeMatrix.Multiply(position) / m_cellSize);
}

// Rounding the three coordinates separately can break their zero sum, so the one with the largest
// error is recomputed from the other two. For (0.4, 0.3) the third is -0.7 and the rounded values
// 0, 0, -1 sum to -1; x has the largest error, so the result is (1, 0).
Vector2Int HexGrid::CubeRound(Vector2 fractionalCube) {
    const float fx = fractionalCube.x;
    const float fy = fractionalCube.y;
    const float fz = 0.0f - fx - fy;
    const int rx = Engine::Mathf::RoundToInt(fx);
    const int ry = Engine::Mathf::RoundToInt(fy);
    const int rz = Engine::Mathf::RoundToInt(fz);
    const float dx = std::fabs(static_cast<float>(rx) - fx);
    const float dy = std::fabs(static_cast<float>(ry) - fy);
    const float dz = std::fabs(static_cast<float>(rz) - fz);
    if (dx > dy && dx > dz) return {-ry - rz, ry};
    if (dy > dz) return {rx, -rx - rz};
    // The third coordinate has the largest error or ties for it; it is not stored, so x and y
    // stand as rounded.
    return {rx, ry};
}

void HexGrid::GetRange(Vector2Int centre, int range, std::vector<Vector2Int>& points) {
    ForEachInRange(centre, range, [&points](Vector2Int p) { points.push_back(p); });
}

void HexGrid::GetRing(Vector2Int centre, int radius, std::vector<Vector2Int>& points) {
    if (radius <= 0) return;
    const Vector2Int corner = MainDirections[4];
    Vector2Int p{centre.x + corner.x * radius, centre.y + corner.y * radius};
    // Starting at the north-west corner, each direction in turn walks one side of the ring, so
    // this relies on the order of MainDirections. Radius 1 around (0, 0) gives (-1, 1), (0, 1),
    // (1, 0), (1, -1), (0, -1), (-1, 0).
    for (const Vector2Int direction : MainDirections) {
        for (int step = 0; step < radius; ++step) {
            // Adding the point before stepping leaves out the last step, which returns to the
            // first corner, so no cell appears twice.
            points.push_back(p);
            p = p + direction;
        }
    }
}

std::span<const Vector2Int> HexGrid::GetNeighbourOffsetPoints(Vector2Int offset, BubblePattern::Type pattern,
                                                              int rotation) {
    // The bit test also gives 1 for negative odd rows, where a remainder would give -1 and index
    // outside the table.
    const int parity = offset.y & 1;
    switch (pattern) {
        case BubblePattern::Type::One: return s_oneCell_offsetNeighbors[parity];
        case BubblePattern::Type::Flat3:
            if (rotation < 0 || rotation >= BubblePattern::kFlat3RotationCount) return {};
            return s_horizontal3_offsetNeighbors[parity][rotation];
        case BubblePattern::Type::Triangle:
        case BubblePattern::Type::Seven: return {};
    }
    return {};
}

}  // namespace Morvu::BubbleGameNS
