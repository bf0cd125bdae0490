#pragma once
// Classic two-dimensional gradient noise.

namespace Engine {

/// Smooth pseudo-random noise over the plane: the same point always gives the same value, neighbouring
/// points give close values, and every whole-numbered lattice point reads exactly 0.5.
class Perlin {
public:
    /// Noise at (x, y) in 0..1.
    static float Noise(float x, float y);
};

}  // namespace Engine
