/*
 * Picks the offset table for a bubble's shape by row parity and, for Flat3, rotation, returning a
 * view of static data that callers need not free.
 */
#include "board/BubblePattern.h"

namespace Morvu::BubbleGameNS {

std::span<const Engine::Vector2Int> BubblePattern::GetOffsetPoints(Engine::Vector2Int anchor, Type pattern,
                                                                   int rotation) {
    // Negative rows work too: -3 gives 1, the odd table.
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
