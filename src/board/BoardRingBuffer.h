#pragma once
// The fixed-size store of the board's cells.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LinkedList.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Morvu::BubbleGameNS {

/// The cells of a board by offset point: columns m_minX to m_maxX, rows wrapped modulo m_height so that every
/// row, negative ones included, has a slot and the storage never moves. Each row slot also keeps a list of
/// the cells it holds. The buffer owns its arrays and lists but not the cells; the board keeps the slots and
/// the row lists in step.
template <typename T>
class BoardRingBuffer {
public:
    using RowList = Engine::LinkedList<T*>;

    /// An empty buffer; InitWith must be called before use.
    BoardRingBuffer() = default;
    BoardRingBuffer(const BoardRingBuffer&) = delete;
    BoardRingBuffer& operator=(const BoardRingBuffer&) = delete;

    /// Sets the columns and the row count, emptying every slot and row list. The arrays are reused when they
    /// are large enough. A height below 1 or maxX below minX is refused with an error.
    void InitWith(int minX, int maxX, int height) {
        if (height < 1 || maxX < minX) {
            Engine::Log::Error("BoardRingBuffer: cannot hold columns " + std::to_string(minX) + " to " +
                               std::to_string(maxX) + " in " + std::to_string(height) + " rows");
            return;
        }
        m_minX = minX;
        m_maxX = maxX;
        m_height = height;
        m_width = maxX - minX + 1;
        const size_t cellCount = static_cast<size_t>(m_width) * static_cast<size_t>(height);
        if (m_cells.size() >= cellCount) {
            std::fill(m_cells.begin(), m_cells.end(), nullptr);
        } else {
            m_cells = std::vector<T*>(cellCount, nullptr);
        }
        if (m_rowCellsLength >= height) {
            for (int i = 0; i < m_rowCellsLength; ++i) m_rowCells[i].Clear();
        } else {
            m_rowCells = std::make_unique<RowList[]>(static_cast<size_t>(height));
            m_rowCellsLength = height;
        }
    }

    /// The slot of row y, in 0 .. m_height - 1.
    int WrapY(int y) const {
        // Most rows lie within one turn of the store either side of row 0: no division for them.
        if (static_cast<unsigned>(y) < static_cast<unsigned>(m_height)) return y;
        if (y < 0 && y >= -m_height) return y + m_height;
        const int slot = y % m_height;
        return slot < 0 ? slot + m_height : slot;
    }

    int GridPositionToBufferIndex(Engine::Vector2Int point) const { return GridPositionToBubbleIndex(point.x, point.y); }
    int GridPositionToBubbleIndex(int x, int y) const { return x + WrapY(y) * m_width - m_minX; }

    /// The cell at a buffer index, or null; an index outside the buffer is logged and gives null.
    T* GetCell(int index) const {
        if (!IsIndexInBuffer(index)) return nullptr;
        return m_cells[static_cast<size_t>(index)];
    }
    /// The cell of a point whose column lies within the buffer (IsValidOffsetPoint), or null; needs no bounds
    /// check, since such a point always has a slot.
    T* GetCellOfPoint(Engine::Vector2Int point) const {
        return m_cells[static_cast<size_t>(point.x - m_minX + WrapY(point.y) * m_width)];
    }
    /// Stores a cell (or null) at a buffer index; an index outside the buffer is logged and ignored.
    void SetCell(int index, T* cell) {
        if (!IsIndexInBuffer(index)) return;
        m_cells[static_cast<size_t>(index)] = cell;
    }

    RowList& GetRow(int y) { return m_rowCells[WrapY(y)]; }
    const RowList& GetRow(int y) const { return m_rowCells[WrapY(y)]; }

    /// True when the column lies within the buffer; any row is accepted.
    bool IsValidOffsetPoint(Engine::Vector2Int point) const { return point.x >= m_minX && point.x <= m_maxX; }

    /// The number of cells in all row lists.
    int GetCount() const {
        int count = 0;
        for (int i = 0; i < m_rowCellsLength; ++i) count += m_rowCells[i].Count();
        return count;
    }

    int minX() const { return m_minX; }
    int maxX() const { return m_maxX; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    bool IsIndexInBuffer(int index) const {
        if (index >= 0 && index < m_width * m_height) return true;
        LogOutside(index);
        return false;
    }
    [[gnu::cold, gnu::noinline]] void LogOutside(int index) const {
        Engine::Log::Error("BoardRingBuffer: index " + std::to_string(index) + " is outside the buffer of " +
                           std::to_string(m_width * m_height) + " cells");
    }

    int m_minX = 0;
    int m_maxX = 0;
    int m_height = 0;
    int m_width = 0;
    /// m_width × m_height entries, or more after a re-initialisation for a smaller board.
    std::vector<T*> m_cells;
    /// At least m_height lists.
    std::unique_ptr<RowList[]> m_rowCells;
    int m_rowCellsLength = 0;
};

}  // namespace Morvu::BubbleGameNS
