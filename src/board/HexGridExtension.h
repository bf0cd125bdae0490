#pragma once
// Conversions, distances and rotations of hex grid points.
#include <cstdlib>

#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// Point operations of the hex grid: an offset point is (column, row), a cube point is the axial form
/// (x, y) with the implied z = -x - y. Odd rows sit half a cell to the right of even rows.
class HexGridExtension {
public:
    static constexpr Engine::Vector2Int OffsetPointToCubePoint(Engine::Vector2Int offset) {
        return {offset.x - (offset.y >> 1), offset.y};
    }
    static constexpr Engine::Vector2Int CubePointToOffsetPoint(Engine::Vector2Int cube) {
        return {cube.x + (cube.y >> 1), cube.y};
    }

    /// The number of steps between two cells given as cube points.
    static constexpr int CubePointDistance(Engine::Vector2Int a, Engine::Vector2Int b) {
        const int dx = Abs(a.x - b.x);
        const int dy = Abs(a.y - b.y);
        const int dz = Abs((-a.x - a.y) - (-b.x - b.y));
        return dx > dy ? (dx > dz ? dx : dz) : (dy > dz ? dy : dz);
    }

    /// Even rows are the long rows.
    static constexpr bool IsLongRow(int row) { return (row & 1) == 0; }

    // Counterclockwise turns of a cube point about the origin.
    static constexpr Engine::Vector2Int HexPointRotate60(Engine::Vector2Int p) { return {-p.y, p.x + p.y}; }
    static constexpr Engine::Vector2Int HexPointRotate120(Engine::Vector2Int p) { return {-p.x - p.y, p.x}; }
    static constexpr Engine::Vector2Int HexPointRotate180(Engine::Vector2Int p) { return {-p.x, -p.y}; }
    static constexpr Engine::Vector2Int HexPointRotate240(Engine::Vector2Int p) { return {p.y, -p.x - p.y}; }
    static constexpr Engine::Vector2Int HexPointRotate300(Engine::Vector2Int p) { return {p.x + p.y, -p.x}; }

private:
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
};

}  // namespace Morvu::BubbleGameNS
