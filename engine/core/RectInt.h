#pragma once
// An integer rectangle: position is the lower-left corner; width and height may be negative.
#include <algorithm>

namespace Engine {

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x_, int y_, int w_, int h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr int xMin() const { return std::min(x, x + width); }
    constexpr int xMax() const { return std::max(x, x + width); }
    constexpr int yMin() const { return std::min(y, y + height); }
    constexpr int yMax() const { return std::max(y, y + height); }
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace Engine
