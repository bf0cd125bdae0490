#pragma once
// Keeps a top bar at least a minimum padding, and at least the unsafe top band, below the top of its anchors.
namespace Morvu {

class SafeArea_TopPadding2 {
public:
    /// The top padding in canvas units: the unsafe band's share of `rootCanvasHeight` when there is a band,
    /// never less than `minPadding`.
    static float GetTopPadding(float rootCanvasHeight, float minPadding);
};

}  // namespace Morvu
